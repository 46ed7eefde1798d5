// Every action sound of a fight stands at least 6 dB above the music bed it plays over: the
// clips' loudness (RMS) at the volumes they are played with, in both fight scenes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClips.h"
#include "support/TestPaths.h"

namespace bt::test {
namespace {

double RmsDb(const char* clip, double volume) {
    auto data = AudioClips::Load(clip);
    EXPECT_NE(data, nullptr) << clip;
    if (!data || data->samples.empty()) return -200;
    double sum = 0;
    for (std::int16_t s : data->samples) sum += static_cast<double>(s) * s;
    double rms = std::sqrt(sum / static_cast<double>(data->samples.size())) / 32768 * volume;
    return 20 * std::log10(std::max(rms, 1e-9));
}

// The volume the scene plays its fight music at.
double MusicVolume(const std::string& scene) {
    std::ifstream in(std::string(bt::test::AssetsDir()) + "/scenes/" + scene + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto root = nlohmann::json::parse(text.str());
    for (const auto& o : root.at("objects")) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            const auto& f = c.value("fields", nlohmann::json::object());
            if (c.value("type", "") == "AudioSource" && f.value("clip", "") == "music_fight")
                return f.value("volume", 1.0);
        }
    }
    ADD_FAILURE() << scene << " plays no fight music";
    return 1;
}

TEST(FightSoundLevelsTest, TheSlapsStandSixDecibelsAboveTheMusic) {
    for (const char* scene : {"Match1", "Match2"}) {
        SCOPED_TRACE(scene);
        double music = RmsDb("music_fight", MusicVolume(scene));
        // Both are played at full volume, at pitches close to 1.
        for (const char* action : {"slap_swing", "slap_hit", "knockout"}) {
            EXPECT_GE(RmsDb(action, 1), music + 6) << action;
        }
    }
}

}  // namespace
}  // namespace bt::test
