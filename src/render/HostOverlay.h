#pragma once
// What the window adds over the game: the simulated client's test advert while a full-screen
// advert shows (a dark panel, a countdown and a close control), and the sound settings (a
// button in the merge scene's corner opening a small window with music and sound-effect
// volumes). It takes the pointer only where it has a control.

#include <functional>
#include <string>

#include "platform/runtime/Math.h"

namespace bt {

class World;
class UiRenderer;

class HostOverlay {
  public:
    enum class Phase { Down, Move, Up };

    // --- settings shown in the sound window
    float musicVolume = 1;
    float effectsVolume = 1;
    std::function<void()> onVolumesChanged;  // while a slider moves
    std::function<void()> onSettingsClosed;  // when the window closes (save then)

    // The scene in which the settings button shows.
    std::string settingsScene = "Merge";

    void Draw(World& world, UiRenderer& ui, float pixelsPerUnit);
    // The pointer, before the game sees it; true: the overlay takes this press.
    bool Pointer(World& world, Vector2 logical, Phase phase);
    // Escape (the back key) closes the open sound window; true: the game does not see it.
    bool BackKey(bool down);

    [[nodiscard]] bool settingsOpen() const noexcept { return settingsOpen_; }
    void OpenSettings() { settingsOpen_ = true; }
    void CloseSettings() { settingsOpen_ = false; }

    // --- layout, logical pixels (tests and the console's clicks read them)
    static constexpr Rect kAdClose{1080 - 150, 1920 - 150, 110, 110};
    static constexpr Rect kSettingsButton{1080 - 120, 1920 - 120, 96, 96};
    static constexpr Rect kPanel{140, 660, 800, 600};
    static constexpr Rect kMusicSlider{220, 1000, 640, 40};
    static constexpr Rect kEffectsSlider{220, 820, 640, 40};
    static constexpr Rect kPanelClose{390, 690, 300, 90};

  private:
    [[nodiscard]] bool SettingsButtonShown(World& world) const;
    void SetSlider(int which, Vector2 at);

    bool settingsOpen_ = false;
    int dragging_ = 0;  // 1 music, 2 effects
    bool pressedClose_ = false;
    bool swallowBackUp_ = false;  // the release of the Escape that closed the window
};

}  // namespace bt
