// The race settings in the menu scene: the control scheme and shadow choices are stored,
// applied at once, shown as chosen, and read back after a restart; tilt needs a sensor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/racing/GameOptions.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "racekit/MainMenuUI.h"
#include "racekit/RaceSettingsUI.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// The menu scene with its settings window open.
RaceSettingsUI* OpenSettings(World& world) {
    // Returns null when the scene, the menu or its settings button is missing, so callers assert
    // on the result. Three frames let the scene settle before the click, and thirty more, half a
    // second, let the window open.
    if (!world.OpenSceneNow("MainMenuScene")) return nullptr;
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    MainMenuUI* menu = world.FindFirst<MainMenuUI>(true);
    if (!menu || !menu->SettingsButton) return nullptr;
    menu->SettingsButton->Click();
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    return world.FindFirst<RaceSettingsUI>();
}

Color ColorOf(const Ref<Button>& b) {
    // The Image must sit on the button's own object, since the lookup is not checked.
    return b->FindComponent<Image>()->color;
}

TEST(RaceSettingsUITest, ChoicesAreStoredAppliedAndReadBackAfterARestart) {
    // The process id keeps parallel runs apart. Clearing the directory first makes the defaults
    // checked below real ones, not leftovers.
    fs::path dir =
        fs::temp_directory_path() / ("brisktide-race-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    GameOptions::SetHasAccelerometer(false);
    // A value other than 60, so the 60 expected later can only have been set after this point.
    Application::SetTargetFrameRate(-1);
    {
        // The first session. Its block ends before the directory is opened again, which stands for
        // the restart. The world is declared after the store and so is destroyed before it, while
        // the store it points to still exists.
        LogCapture log;
        auto store = PrefsStore::Open(dir);
        World world;
        world.SetStore(store.get());
        RaceSettingsUI* settings = OpenSettings(world);
        ASSERT_NE(settings, nullptr) << "no settings in the open settings window";
        EXPECT_EQ(Application::TargetFrameRate(), 60) << "the frame target was not applied";
        ASSERT_EQ(settings->ControlTypeButtons.size(), 3u);
        ASSERT_EQ(settings->ShadowQualityButtons.size(), 3u);
        EXPECT_FALSE(settings->ControlTypeButtons[2]->sceneObject().liveSelf())
            << "tilt without a sensor";
        EXPECT_EQ(ColorOf(settings->ControlTypeButtons[0]),
                  settings->ChosenColor);  // arrows by default
        EXPECT_EQ(ColorOf(settings->ShadowQualityButtons[2]),
                  settings->ChosenColor);  // high by default

        // Counts notifications while two buttons are clicked. Just one is expected, from the
        // shadow choice.
        int shadowNotes = 0;
        auto heard =
            GameOptions::OnShadowQualityChanged().Connect([&](ShadowQuality) { ++shadowNotes; });
        EXPECT_TRUE(settings->ControlTypeButtons[1]->Click());
        EXPECT_TRUE(settings->ShadowQualityButtons[0]->Click());
        heard.Reset();
        EXPECT_EQ(shadowNotes, 1);
        EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::SteerWheel);
        EXPECT_EQ(GameOptions::CurrentShadowQuality(), ShadowQuality::Off);
        EXPECT_EQ(ColorOf(settings->ControlTypeButtons[1]), settings->ChosenColor);
        EXPECT_EQ(ColorOf(settings->ControlTypeButtons[0]), settings->NormalColor);
        EXPECT_EQ(ColorOf(settings->ShadowQualityButtons[0]), settings->ChosenColor);
        // The choices are written out here, so that the second session finds them in the
        // directory.
        store->CommitNow();
        store->Flush();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    {
        auto store = PrefsStore::Open(dir);
        // Read before the scene opens, so these are the first session's values. The fallback of -1
        // matches neither expected value, so a missing key fails the test.
        EXPECT_EQ(store->GetInt("ControlType", -1), 1);
        EXPECT_EQ(store->GetInt("ShadowQuality", -1), 0);
        World world;
        world.SetStore(store.get());
        RaceSettingsUI* settings = OpenSettings(world);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::SteerWheel);
        EXPECT_EQ(ColorOf(settings->ControlTypeButtons[1]), settings->ChosenColor);
        EXPECT_EQ(ColorOf(settings->ShadowQualityButtons[0]), settings->ChosenColor);
    }
    fs::remove_all(dir);
}

TEST(RaceSettingsUITest, TiltIsOfferedAndKeptOnlyWithASensor) {
    World world;
    // Set before the scene opens, because the tilt button is shown or hidden according to it.
    GameOptions::SetHasAccelerometer(true);
    RaceSettingsUI* settings = OpenSettings(world);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->ControlTypeButtons[2]->sceneObject().liveSelf());
    settings->ControlTypeButtons[2]->Click();
    EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::Accelerometr);
    // Nothing is clicked and no frame runs between the two reads, so the fall back to arrows
    // happens when the option is read.
    GameOptions::SetHasAccelerometer(false);  // the same save on a device without one
    EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::Arrows);
}

}  // namespace
}  // namespace bt::test
