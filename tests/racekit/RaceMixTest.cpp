// What the race sounds like, mixed as the window mixes it: within 4 dB of a fight's loudness,
// the race music audible over the engines, and the engines silent while the race is paused.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/racing/UserControl.h"
#include "platform/racing/WorldLoading.h"
#include "platform/services/Log.h"
#include "racekit/GameController.h"
#include "support/TestGameOptions.h"

namespace bt::test {
namespace {

constexpr int kRate = 44100;

class RaceMixTest : public ::testing::Test {
  protected:
    RaceMixTest() {
        Log::SetStderrEnabled(false);
        session = std::make_unique<GameSession>(TestGameOptions(1));
        console = std::make_unique<Console>(*session);
        auto device = std::make_unique<VoiceMixer>(kRate, 2);
        mixer = device.get();
        session->world().Service<AudioSystem>().SetDevice(std::move(device));
    }
    ~RaceMixTest() override {
        UserControl::SetAutopilot(false);
        WorldLoading::ClearLoadingParams();
        Log::SetStderrEnabled(true);
    }

    void Line(const std::string& line) {
        std::string error;
        ASSERT_TRUE(console->RunLine(line, error)) << line << ": " << error;
    }
    // RMS of the mix over `seconds` of frames, in dB of full scale; a line run before each.
    double Listen(double seconds, const std::string& eachSecond = "") {
        const int perFrame = kRate / 60;
        std::vector<std::int16_t> buffer(static_cast<size_t>(perFrame) * 2);
        double sum = 0;
        long long count = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (!eachSecond.empty() && f % 60 == 0) Line(eachSecond);
            Line("frames 1");
            std::fill(buffer.begin(), buffer.end(), 0);
            mixer->Mix(buffer.data(), perFrame);
            for (std::int16_t s : buffer) sum += static_cast<double>(s) * s;
            count += static_cast<long long>(buffer.size());
        }
        double rms = std::sqrt(sum / std::max(1LL, count)) / 32768;
        return 20 * std::log10(std::max(rms, 1e-9));
    }

    std::unique_ptr<GameSession> session;
    std::unique_ptr<Console> console;
    VoiceMixer* mixer = nullptr;
};

TEST_F(RaceMixTest, TheRaceSoundsAsLoudAsAFightWithItsMusicHeardAndSilentEnginesWhilePaused) {
    for (const char* line :
         {"store set int CurrentStep 20", "store set int IsTutorialCompleted 1",
          "store set int NumberOfRacesUserHasCompleted 1", "store set int PlayerHitPower 10",
          "store set int PlayerHealthValue 900", "store set int AiHitPower 10",
          "store set int AiHealthValue 900", "scene Match1"}) {
        Line(line);
    }
    double fight = Listen(8, "tap-free");  // a slap a second

    Line("race autopilot on");
    Line("race quick 3");
    Line("wait 4");  // the countdown
    double race = Listen(8);
    mixer->SetVolumes(1, 0);
    double music = Listen(4);
    mixer->SetVolumes(1, 1);
    EXPECT_NEAR(race, fight, 4) << "race " << race << " dB, fight " << fight << " dB";
    EXPECT_GT(music, race - 4) << "the race music is lost under the engines";

    Line("key Escape");  // the pause menu
    Line("frames 2");
    double paused = Listen(3);
    EXPECT_NEAR(paused, music, 1) << "the engines go on under the pause menu";
}

}  // namespace
}  // namespace bt::test
