// The player's sound settings: clamped volumes, change notices, and the buzz of the actions
// a phone also feels.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/SoundEffects.h"
#include "platform/audio/SoundSettings.h"
#include "platform/runtime/World.h"

namespace bt::test {
namespace {

// Checks the sound settings service through the two callbacks it offers: onChanged, counted here,
// and vibrate, whose durations are collected in order. Set() takes music volume, effects volume
// and the haptics switch together, and SoundEffects::Play asks for a buzz according to that
// switch, whatever the volumes are.
TEST(SoundSettingsTest, VolumesAreClampedAndOnlyRealChangesAreHeard) {
    World world;
    auto& s = world.Service<SoundSettings>();
    int changes = 0;
    s.onChanged = [&] { ++changes; };
    s.Set(1, 1, true);
    EXPECT_EQ(changes, 0) << "the defaults again are no change";
    s.Set(2, -1, false);
    EXPECT_FLOAT_EQ(s.musicVolume(), 1);
    EXPECT_FLOAT_EQ(s.effectsVolume(), 0);
    EXPECT_FALSE(s.haptics());
    // NaN compares false with everything, so an ordinary range check can let it through.
    s.Set(std::nanf(""), 0.5f, false);
    EXPECT_FLOAT_EQ(s.musicVolume(), 1) << "a garbage volume reads full";
    EXPECT_FLOAT_EQ(s.effectsVolume(), 0.5f);
    EXPECT_EQ(changes, 2);
}

TEST(SoundSettingsTest, MergesFitsSlapsAndKnockoutsBuzzWhileTheSwitchIsOn) {
    World world;
    // SoundEffects::Play is given no world, so the one holding these settings must be current
    // first.
    world.MakeCurrent();
    auto& s = world.Service<SoundSettings>();
    std::vector<int> buzzes;
    s.vibrate = [&](int ms) { buzzes.push_back(ms); };
    for (const char* clip : {"tap", "merge", "buy", "fit", "slap_swing", "slap_hit", "knockout"})
        SoundEffects::Play(clip);
    // In order: merge 25, fit 35, slap_hit 40, knockout 150; tap, buy and slap_swing add nothing.
    EXPECT_EQ(buzzes, (std::vector<int>{25, 35, 40, 150}));
    buzzes.clear();
    s.Set(1, 1, false);
    SoundEffects::Play("knockout");
    EXPECT_TRUE(buzzes.empty()) << "the switch is off";
    s.Set(0, 0, true);
    SoundEffects::Play("merge");
    EXPECT_EQ(buzzes, (std::vector<int>{25})) << "silence does not stop the buzz";
}

}  // namespace
}  // namespace bt::test
