#pragma once
// The pause menu of a race scene: Escape (or controller button 7) or the pause button stops
// time and opens the menu on the window stack; continue or Escape again goes back and time
// runs again once the menu has gone. Restart and exit restore time before they leave. Escape
// is refused once the race has ended; the pause button is not. A rewarded video shown over the
// race pauses it the same way, and the race goes on when the video closes.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Button;
class Window;

class InGameMenu : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> BlockerImage;  // full-screen blocker while paused
    Ref<Button> SetNextCameraButton;
    Ref<Button> RestartCarButton;
    Ref<Button> PauseButton;
    Ref<Button> ContinueButton;
    Ref<Button> RestartButton;
    Ref<Button> SettingsButton;
    Ref<Button> ExitButton;
    Ref<Window> InGameMainMenu;
    Ref<Window> InGameSettings;

    // --- actions
    void Show();
    void RestartScene();
    void Exit();
    void SetTimeScale(float scale);
    void OnDisableMainMenu();
    [[nodiscard]] bool IsPaused() const;

    // --- lifecycle
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void UpdateMixer();
    void FollowRewardedVideo();
    bool subscribed_ = false;
    bool pausedForVideo_ = false;
};

}  // namespace bt
