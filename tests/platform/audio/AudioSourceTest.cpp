// Sources in a headless world: playing for the clip's length, pitch, loops, one-shots, the
// device calls, the mixer's volumes and its update hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Records what the sources ask of the device.
class RecordingDevice : public AudioDevice {
  public:
    // The audio system takes ownership of the device, so the log lives outside it and tests can
    // read it without reaching into the system.
    explicit RecordingDevice(std::vector<std::string>& calls) : calls_(calls) {}
    void Play(int, std::shared_ptr<const AudioClip> clip, const AudioVoice& v) override {
        // std::to_string writes six decimals. Tests that compare a whole entry have to build their
        // text the same way.
        calls_.push_back("Play " + clip->name + " " + std::to_string(v.volume));
    }
    void PlayClipOnce(int, std::shared_ptr<const AudioClip> clip, const AudioVoice&) override {
        calls_.push_back("OneShot " + clip->name);
    }
    void Stop(int) override { calls_.push_back("Stop"); }
    void Pause(int, bool paused) override { calls_.push_back(paused ? "Pause" : "UnPause"); }
    void SetParams(int, const AudioVoice& v) override {
        calls_.push_back("Params " + std::to_string(v.volume) + " " + std::to_string(v.pitch));
    }

  private:
    std::vector<std::string>& calls_;
};

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioClips::Clear();
        // Silent clips made in memory stand in for files; the tests depend on these lengths, 0.5 s
        // and 0.1 s.
        AudioClips::Register(AudioClip::Silence("half", 0.5f));
        AudioClips::Register(AudioClip::Silence("tick", 0.1f));
        world.Service<AudioSystem>().SetDevice(std::make_unique<RecordingDevice>(calls));
        source = world.CreateObject("Speaker")->AttachComponent<AudioSource>();
    }
    void TearDown() override { AudioClips::Clear(); }
    void StepSeconds(float seconds, float dt = 0.1f) {
        // The small margin absorbs rounding in the running sum: 0.4 s at 0.1 s a step must be four
        // steps, even if t ends up a hair below 0.4.
        for (float t = 0; t < seconds - 1e-4f; t += dt) world.Step(dt);
    }

    // Declared before the world so that it is destroyed after it: the device inside the world
    // holds a reference to this list and may still record a call while the world shuts down.
    std::vector<std::string> calls;
    World world;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForItsClipsLengthThenStopsPlaying) {
    EXPECT_FALSE(source->isPlaying()) << "no clip: play on awake plays nothing";
    source->clip = "half";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    // The fifth step brings the total to 0.5 s, the clip's full length.
    world.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(world.Service<AudioSystem>().PlayingCount(), 0);
    ASSERT_FALSE(calls.empty());
    // Matches the start of the entry, leaving the volume after the name open.
    EXPECT_EQ(calls.front().rfind("Play half", 0), 0u);
}

TEST_F(AudioSourceTest, PitchSetsTheSpeedAndClockRateDoesNot) {
    source->clip = "half";
    source->pitch = 2;
    source->Play();
    // The time scale is static and outlives this world, so it is set back to 1 at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach that line.
    Time::SetTimeScale(0);
    // Two steps at pitch 2 use up 0.4 s of the 0.5 s clip; the third goes past its end.
    StepSeconds(0.2f);
    EXPECT_TRUE(source->isPlaying()) << "sounds run on through a paused game";
    world.Step(0.1f);
    EXPECT_FALSE(source->isPlaying()) << "twice the speed, half the time";
    Time::SetTimeScale(1);
}

// Starts its sibling source from Update, once.
class Starter : public Component {
  public:
    // Without this guard Play would be called again in the second step and the sound would not be
    // seen to end.
    bool fired = false;
    void Update() override {
        if (fired) return;
        fired = true;
        FindComponent<AudioSource>()->Play();
    }
};
// Runs during static initialization, so the type is registered before the tests start.
[[maybe_unused]] const bool kStarterRegistered = Reflect<Starter>("AudioTestStarter").Register();

TEST_F(AudioSourceTest, ASoundStartedDuringAFrameRunsItsWholeLengthAfterwards) {
    // The clip is exactly one step long. If the starting frame counted, the sound would be over
    // before the first check.
    source->clip = "tick";
    source->sceneObject().AttachComponent<Starter>();
    world.Step(0.1f);  // Play happens in this frame's Update
    EXPECT_TRUE(source->isPlaying()) << "the frame it started in does not count";
    world.Step(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopsUntilStoppedAndDisablingStops) {
    source->clip = "tick";
    source->loop = true;
    source->Play();
    StepSeconds(1.0f);
    EXPECT_TRUE(source->isPlaying());
    // The position wraps at the clip's end: after 1 s it must lie inside the 0.1 s clip instead of
    // adding up.
    EXPECT_LT(source->time(), 0.1f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Disabling has to reach the device too, and with nothing recorded after it.
    EXPECT_EQ(calls.back(), "Stop");

    source->SetEnabled(true);
    source->playOnAwake = true;
    // The object is already live, so it has to go down first for the next call to be an
    // activation.
    source->sceneObject().SetLive(false);
    source->sceneObject().SetLive(true);
    EXPECT_TRUE(source->isPlaying()) << "play on awake replays on activation";
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndDoNotCountAsTheClip) {
    source->clip = "half";
    source->loop = true;
    source->Play();
    source->PlayClipOnce("tick");
    LogCapture log;
    source->PlayClipOnce("missing-sound");
    EXPECT_EQ(source->oneShotCount(), 1) << "a missing clip is ignored";
    // Two steps outlast the 0.1 s one-shot with room to spare, while the looping clip has no end
    // to reach.
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying()) << "the engine loop goes on under the backfire";
    // Searches the whole list, since calls for the looping clip are recorded around this one.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OneShot tick"), calls.end());
}

TEST_F(AudioSourceTest, SettingAnotherClipStopsTheCurrentOneAndTheSameClipDoesNot) {
    source->SetClip("half");
    source->Play();
    // Naming the clip already set must leave playback alone, so callers can repeat the call
    // without cutting the sound off.
    source->SetClip("half");
    EXPECT_TRUE(source->isPlaying());
    source->SetClip("tick");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip, "tick");
}

TEST_F(AudioSourceTest, VolumeFollowsMuteTheGroupAndTheMaster) {
    auto& mixer = world.Service<AudioMixer>();
    mixer.masterVolume = 0.5f;
    mixer.SetGroupVolume("UI", 0.5f);
    source->clip = "half";
    source->volume = 0.8f;
    source->outputAudioMixerGroup = "UI";
    // The factors multiply: 0.8 for the source * 0.5 for the group * 0.5 for the master = 0.2.
    EXPECT_FLOAT_EQ(source->Voice().volume, 0.2f);
    source->Play();
    // Written straight to the field after Play, with no call to announce it; the next step has to
    // pick it up and send it on.
    source->pitch = 1.5f;
    world.Step(0.1f);
    EXPECT_EQ(calls.back(), "Params " + std::to_string(0.2f) + " " + std::to_string(1.5f))
        << "changes reach the device within the frame";
    source->mute = true;
    EXPECT_FLOAT_EQ(source->Voice().volume, 0);
    EXPECT_FLOAT_EQ(mixer.GetGroupVolume("Music"), 1) << "unknown groups pass everything";
}

// Four engines at full volume whatever the distance drowned the race: a positional voice
// fades with its distance from the listener, as much as its blend says.
TEST_F(AudioSourceTest, APositionalVoiceFadesWithDistanceFromTheListener) {
    world.CreateObject("Ear")->AttachComponent<AudioListener>();
    source->volume = 0.8f;
    struct Case {
        float distance, blend, volume;
    };
    // Up to kFullVolumeDistance nothing is lost; beyond it the volume falls as that distance
    // divided by the real one. The blend weighs the faded volume against the full one, so at 20
    // with blend 0.5 half of the 0.8 stays whole and the other half is scaled. Blend 0 ignores
    // distance.
    for (Case c : {Case{0, 1, 0.8f}, Case{AudioSource::kFullVolumeDistance, 1, 0.8f},
                   Case{20, 1, 0.8f * AudioSource::kFullVolumeDistance / 20},
                   Case{20, 0.5f, 0.8f * (0.5f + 0.5f * AudioSource::kFullVolumeDistance / 20)},
                   Case{20, 0, 0.8f}}) {
        source->transform().SetPosition({0, 0, c.distance});
        source->spatialBlend = c.blend;
        EXPECT_NEAR(source->Voice().volume, c.volume, 1e-5f)
            << c.distance << " m, blend " << c.blend;
    }
}

TEST_F(AudioSourceTest, MixerHooksRunEveryFrameWithRealTimeAndOnRequest) {
    auto& mixer = world.Service<AudioMixer>();
    std::vector<float> seen;
    int id = mixer.AddUpdateHook([&](float dt) { seen.push_back(dt); });
    // A hook fed with scaled time would see 0 here instead of 0.25.
    Time::SetTimeScale(0);
    world.Step(0.25f);
    Time::SetTimeScale(1);
    // An update on request stands for no passing time, so the hook receives 0.
    mixer.Update();
    // The hook refers to the local vector while the mixer belongs to the fixture's world and
    // outlives it, so it has to go before the test returns. The step that follows proves that it
    // did: the count stays at two.
    mixer.RemoveUpdateHook(id);
    world.Step(0.25f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.25f);
    EXPECT_FLOAT_EQ(seen[1], 0);
}

TEST_F(AudioSourceTest, ACopyStartsSilentWithItsOwnId) {
    source->clip = "half";
    // Otherwise the copy could start by itself on waking, and the check for silence would say
    // nothing about copied playback state.
    source->playOnAwake = false;
    source->Play();
    SceneObject* copy = world.Instantiate(source->sceneObject());
    auto* other = copy->FindComponent<AudioSource>();
    EXPECT_FALSE(other->isPlaying());
    EXPECT_NE(other->sourceId(), source->sourceId());
    EXPECT_EQ(other->clip, "half");
}

TEST_F(AudioSourceTest, ASourceOnAnInactiveObjectDoesNotPlay) {
    source->clip = "half";
    source->sceneObject().SetLive(false);
    LogCapture log;
    // The source is still enabled, but its object is not live; Play treats that like a disabled
    // source, with a log message and no sound.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("disabled audio source"));
}

TEST_F(AudioSourceTest, TheActiveListenerIsTheFirstEnabledOne) {
    EXPECT_EQ(AudioListener::Active(world), nullptr);
    auto* a = world.CreateObject("Car A")->AttachComponent<AudioListener>();
    auto* b = world.CreateObject("Car B")->AttachComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Active(world), a);
    // Destroys the component, not the object it sits on. The step gives the removal a full frame,
    // so this test does not settle whether it shows any sooner.
    world.Destroy(a);
    world.Step(0.1f);
    EXPECT_EQ(AudioListener::Active(world), b);
}

}  // namespace
}  // namespace bt
