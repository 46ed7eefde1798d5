// The interface sound player: made on demand from its prefab, one per game, and a pool of
// sources that grows only when every source is busy.

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/World.h"
#include "ui/SoundControllerInUI.h"

namespace bt {
namespace {

// Plays silent clips through the static calls of SoundControllerInUI, then looks at the shared
// Instance and its SourcePool. The clips are registered before each test and cleared after it.
// Their lengths, 0.2 s and 1 s, set against the time stepped, decide which sources are busy and so
// whether the pool grows or an idle source is used again.
class SoundControllerInUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioClips::Register(AudioClip::Silence("click", 0.2f));
        AudioClips::Register(AudioClip::Silence("long", 1.0f));
    }
    void TearDown() override { AudioClips::Clear(); }

    // Both helpers dereference Instance unchecked, so call them only once a sound or
    // CheckController has made the player.
    [[nodiscard]] static SoundControllerInUI& Player() { return *SoundControllerInUI::Instance; }
    [[nodiscard]] static AudioSource& Source(int i) {
        return *Player().SourcePool[static_cast<size_t>(i)];
    }

    World world;
};

TEST_F(SoundControllerInUITest, FirstSoundMakesThePlayerAndPlays) {
    ASSERT_FALSE(SoundControllerInUI::Instance);
    SoundControllerInUI::PlayAudioClip("click");
    ASSERT_TRUE(SoundControllerInUI::Instance);
    ASSERT_EQ(Player().PoolSize(), 1);
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_EQ(Source(0).clip, "click");
    EXPECT_EQ(Source(0).priority, 0);
    // A source's object is a child of the player's object.
    EXPECT_EQ(&Source(0).transform().parent()->sceneObject(), &Player().sceneObject());
    EXPECT_EQ(Player().sceneObject().sceneId(), -1);  // survives scene loads
}

TEST_F(SoundControllerInUITest, NoClipMakesNoPlayer) {
    SoundControllerInUI::PlayAudioClip("");
    EXPECT_FALSE(SoundControllerInUI::Instance);
}

TEST_F(SoundControllerInUITest, OverlappingSoundsGrowThePoolAndIdleSourcesAreReused) {
    SoundControllerInUI::PlayAudioClip("click");
    SoundControllerInUI::PlayAudioClip("click");
    ASSERT_EQ(Player().PoolSize(), 2);
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_TRUE(Source(1).isPlaying());
    // Priority goes up by 8 with the place in the pool: 0, 8, then 16 for the third source.
    EXPECT_EQ(Source(1).priority, 8);

    SoundControllerInUI::PlayAudioClip("long");  // both busy: a third source
    ASSERT_EQ(Player().PoolSize(), 3);
    EXPECT_EQ(Source(2).priority, 16);

    // 8 steps of 0.05 s make 0.4 s: past the 0.2 s clicks, well short of the 1 s clip.
    for (int i = 0; i < 8; ++i) world.Step(0.05f);  // the clicks end, the long one plays on
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_TRUE(Source(2).isPlaying());
    SoundControllerInUI::PlayAudioClip("click");
    EXPECT_EQ(Player().PoolSize(), 3);
    EXPECT_TRUE(Source(0).isPlaying());
    // Two sources were idle and only the first was taken, so the search runs from the front of the
    // pool.
    EXPECT_FALSE(Source(1).isPlaying());
}

TEST_F(SoundControllerInUITest, ASecondPlayerObjectIsDestroyed) {
    // Makes the player without playing a sound.
    SoundControllerInUI::CheckController();
    SoundControllerInUI* first = SoundControllerInUI::Instance.Get();
    SceneObject* other = world.CreateObject("Other");
    // Taken while the object is alive; afterwards the reference can tell that it is gone, which
    // the raw pointer cannot.
    Ref<SceneObject> otherRef(other);
    other->AttachComponent<SoundControllerInUI>();
    world.Step(0.05f);
    EXPECT_EQ(SoundControllerInUI::Instance.Get(), first);
    EXPECT_FALSE(otherRef);
}

}  // namespace
}  // namespace bt
