/*
 * Connects the in-race buttons to their actions and stops the clock while the menu or a rewarded
 * video is up. Show opens the menu window and pauses; the window's disable callback lifts the
 * pause again. Update first follows the video and then looks for the key that opens the menu. The
 * clock rate is shared by both kinds of pause, and pausedForVideo_ records which one belongs to
 * the video.
 */
#include "racekit/InGameMenu.h"

#include "platform/ads/AdsClient.h"
#include "platform/audio/AudioMixer.h"
#include "platform/input/Input.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/Settings.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "racekit/CameraController.h"
#include "racekit/GameController.h"
#include "ui/Window.h"
#include "ui/WindowsController.h"

namespace bt {

namespace {
// The connection is handed to the owning component to keep, so callers need not store it. A button
// that is not set in the scene is skipped.
void Bind(Component& owner, const Ref<Button>& button, std::function<void()> action) {
    if (Button* b = button.Get()) owner.KeepConnection(b->AddListener(std::move(action)));
}
}  // namespace

void InGameMenu::Start() {
    if (SceneObject* blocker = BlockerImage.Get()) blocker->SetLive(false);
    Ref<InGameMenu> self(this);
    Bind(*this, SetNextCameraButton, [] {
        if (CameraController* camera = CameraController::Instance.Get()) camera->SetNextCamera();
    });
    Bind(*this, RestartCarButton, [] {
        if (Vehicle* car = GameController::PlayerCar()) car->ResetCar();
    });
    Bind(*this, PauseButton, [self] {
        if (self) self->Show();
    });
    Bind(*this, ContinueButton, [] {
        if (WindowsController* windows = WindowsController::Instance()) windows->OnBack(false);
    });
    Bind(*this, RestartButton, [self] {
        if (self) self->RestartScene();
    });
    Bind(*this, SettingsButton, [self] {
        WindowsController* windows = WindowsController::Instance();
        if (self && windows && self->InGameSettings)
            windows->OpenWindow(self->InGameSettings.Get());
    });
    Bind(*this, ExitButton, [self] {
        if (self) self->Exit();
    });
    if (Window* menu = InGameMainMenu.Get()) {
        // The window has room for one handler here, and assigning it replaces an earlier one.
        // subscribed_ remembers that this menu took the place, for OnDestroy to give it back.
        menu->OnDisableAction = [self] {
            if (self) self->OnDisableMainMenu();
        };
        subscribed_ = true;
    }
}

// The player loses nothing by watching: the race stands still while the video shows.
void InGameMenu::FollowRewardedVideo() {
    World& w = world();
    const AdsClient* ads = w.FindService<AdsClient>();
    bool video = ads && ads->ShowingFormat() == AdFormat::Rewarded;
    // The video takes the pause only if the clock is running and the race is still on. A pause
    // made by the menu is thus never marked as the video's, and the end of the video does not lift
    // it.
    if (video && !pausedForVideo_ && !IsPaused() && !GameController::RaceIsEnded()) {
        pausedForVideo_ = true;
        SetTimeScale(0);
    } else if (!video && pausedForVideo_) {
        pausedForVideo_ = false;
        Window* menu = InGameMainMenu.Get();
        if (!(menu && menu->sceneObject().liveSelf())) SetTimeScale(1);  // unless paused since
    }
}

void InGameMenu::Update() {
    // Comes before the early returns below, so the end of a video is noticed even while a window
    // is open.
    FollowRewardedVideo();
    if (pausedForVideo_) return;
    WindowsController* windows = WindowsController::Instance();
    // An open window keeps the key from opening the menu on top of it.
    if (windows && windows->Current()) return;
    Window* menu = InGameMainMenu.Get();
    if (menu && menu->sceneObject().liveSelf()) return;
    if (GameController::RaceIsEnded()) return;
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetJoystickButtonDown(7)) return;
    Show();
    // Only the key and joystick path selects a button; PauseButton calls Show alone.
    if (Button* resume = ContinueButton.Get()) resume->Select();
}

void InGameMenu::Show() {
    if (SceneObject* blocker = BlockerImage.Get()) blocker->SetLive(true);
    if (WindowsController* windows = WindowsController::Instance(); windows && InGameMainMenu) {
        windows->OpenWindow(InGameMainMenu.Get());
    }
    SetTimeScale(0);
}

void InGameMenu::OnDisableMainMenu() {
    // The settings window opened from the menu: still paused.
    if (WindowsController* windows = WindowsController::Instance();
        windows && windows->HasWindowsHistory()) {
        return;
    }
    if (SceneObject* blocker = BlockerImage.Get()) blocker->SetLive(false);
    SetTimeScale(1);
}

void InGameMenu::RestartScene() {
    // The clock rate is static and does not belong to this scene, so it is set back before
    // loading; otherwise the reloaded race could begin standing still.
    SetTimeScale(1);
    // A race started with loading parameters needs its track and its regime's scene together,
    // while a directly opened track is just the active scene again.
    if (WorldLoading::HasLoadingParams()) {
        auto regime = WorldLoading::RegimeSettingsInForce();
        LoadingScreen::LoadTrack(WorldLoading::Track().SceneName,
                                 regime ? regime->RegimeSceneName() : std::string());
    } else {
        LoadingScreen::OpenScene(world().activeSceneName());
    }
}

void InGameMenu::Exit() {
    SetTimeScale(1);
    LoadingScreen::OpenScene(Settings::Instance().GetGameSettings().MenuSceneName);
}

void InGameMenu::SetTimeScale(float scale) {
    // Pauses go through here and not straight to Time, so that the mixer is updated together with
    // the rate.
    Time::SetTimeScale(scale);
    UpdateMixer();
}

bool InGameMenu::IsPaused() const {
    // An exact comparison, unlike GameController::InPause: a very small rate above zero does not
    // count as paused here.
    return Time::clockRate() == 0;
}

void InGameMenu::UpdateMixer() {
    world().Service<AudioMixer>().Update();
}

void InGameMenu::OnDestroy() {
    StopAllRoutines();
    // The callback is cleared only if Start set it, since the handler on the window could
    // otherwise be someone else's.
    if (subscribed_) {
        if (Window* menu = InGameMainMenu.Get()) menu->OnDisableAction = nullptr;
    }
    subscribed_ = false;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<InGameMenu>("InGameMenu")
        .Field("BlockerImage", &InGameMenu::BlockerImage)
        .Field("SetNextCameraButton", &InGameMenu::SetNextCameraButton)
        .Field("RestartCarButton", &InGameMenu::RestartCarButton)
        .Field("PauseButton", &InGameMenu::PauseButton)
        .Field("ContinueButton", &InGameMenu::ContinueButton)
        .Field("RestartButton", &InGameMenu::RestartButton)
        .Field("SettingsButton", &InGameMenu::SettingsButton)
        .Field("ExitButton", &InGameMenu::ExitButton)
        .Field("InGameMainMenu", &InGameMenu::InGameMainMenu)
        .Field("InGameSettings", &InGameMenu::InGameSettings)
        .Method("Show", &InGameMenu::Show)
        .Method("RestartScene", &InGameMenu::RestartScene)
        .Method("Exit", &InGameMenu::Exit)
        .Method("SetTimeScale", &InGameMenu::SetTimeScale)
        .Property("IsPaused", &InGameMenu::IsPaused)
        .Register();
}  // namespace

}  // namespace bt
