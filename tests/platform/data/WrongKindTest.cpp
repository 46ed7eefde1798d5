// Every file the game reads, with any one value swapped for another JSON kind (a null, a number,
// a text, a bool, an object, a list): the loader says what is wrong and where, never throws.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/AdsSettings.h"
#include "platform/animation/AnimatorController.h"
#include "platform/racing/Settings.h"
#include "platform/runtime/Assets.h"
#include "platform/runtime/FieldCodec.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

std::string ReadAsset(const std::string& relative) {
    std::ifstream in(Assets::Root() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every value of DOC (but the root), as a JSON pointer. A list holds records of one shape (the
// states, the keys of a pose track), so its first two and its last entries stand for the rest:
// the fighters' clips hold thousands of keys, and every one of them swapped for every kind
// takes minutes under the sanitizers while it reads no field the first ones do not.
void EachPointer(const Json& doc, const Json::json_pointer& at,
                 std::vector<Json::json_pointer>& out) {
    if (doc.is_object()) {
        for (const auto& [key, value] : doc.items()) {
            out.push_back(at / key);
            EachPointer(value, at / key, out);
        }
    } else if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) {
            if (i >= 2 && i + 1 < doc.size()) continue;
            out.push_back(at / i);
            EachPointer(doc[i], at / i, out);
        }
    }
}

// The loader's answer: true when it took the file; `error` when it did not.
using Loader = std::function<bool(const std::string& text, std::string& error)>;

struct FileCase {
    const char* name;
    const char* file;   // under assets/; or the file's text itself, when it starts with '{'
    const char* label;  // how the loader's errors name the file
    Loader load;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongKindTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(WrongKindTest, EveryValueOfAnyKindIsReportedNeverThrown) {
    const FileCase& c = GetParam();
    const std::string text = c.file[0] == '{' ? std::string(c.file) : ReadAsset(c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    Json doc = Json::parse(text);
    std::string error;
    ASSERT_TRUE(c.load(text, error)) << "the file as it stands must load: " << error;

    LogCapture quiet;
    std::vector<Json::json_pointer> pointers;
    EachPointer(doc, Json::json_pointer(), pointers);
    const Json kinds[] = {nullptr, 7, -1.5, "x", true, Json::object(), Json::array(), {1, 2}};
    int refused = 0;
    for (const auto& pointer : pointers) {
        for (const Json& kind : kinds) {
            Json bad = doc;
            bad[pointer] = kind;
            std::string why;
            bool took = false;
            try {
                took = c.load(bad.dump(), why);
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.file << " with " << pointer.to_string() << " = " << kind.dump()
                              << " threw: " << e.what();
                return;
            }
            if (took) continue;
            ++refused;
            EXPECT_NE(why.find(c.label), std::string::npos)
                << pointer.to_string() << " = " << kind.dump() << ": " << why;
            // In the loader's own words (which object, which field), not the JSON reader's.
            EXPECT_EQ(why.find("json.exception"), std::string::npos)
                << pointer.to_string() << " = " << kind.dump() << ": " << why;
        }
    }
    EXPECT_GT(refused, 0);
}

// A number no field can hold (1e308 is infinite as a float, and no whole number) is refused with
// the file named, in every place a number stands: NaN times once read past the end of key lists.
TEST_P(WrongKindTest, EveryNumberOutOfRangeIsRefused) {
    const FileCase& c = GetParam();
    const std::string text = c.file[0] == '{' ? std::string(c.file) : ReadAsset(c.file);
    Json doc = Json::parse(text);
    LogCapture quiet;
    std::vector<Json::json_pointer> pointers;
    EachPointer(doc, Json::json_pointer(), pointers);
    for (const auto& pointer : pointers) {
        if (!doc[pointer].is_number()) continue;
        for (double huge : {1e308, -1e308}) {
            Json bad = doc;
            bad[pointer] = huge;
            std::string why;
            EXPECT_FALSE(c.load(bad.dump(), why)) << pointer.to_string() << " = " << huge;
            EXPECT_NE(why.find(c.label), std::string::npos) << pointer.to_string() << ": " << why;
        }
    }
}

// Numbers of the right kind the race cannot take: the racing settings are refused with the
// place named (every number at -1 once turned the race's sums into NaN).
TEST(RacingSettingsRanges, NumbersTheRaceCannotTakeAreRefusedByTheirPlace) {
    const Json doc = Json::parse(ReadAsset("data/Settings.json"));
    struct Case {
        const char* pointer;
        Json value;
        const char* names;
    };
    const Case cases[] = {
        {"/GameSettings/Regimes/0/m_FrontWheelsConfig/radius", -1, "m_FrontWheelsConfig.radius"},
        {"/GameSettings/Regimes/0/m_RearWheelsConfig/spring", -1, "m_RearWheelsConfig.spring"},
        {"/GameSettings/Regimes/0/m_AiConfog/MinSpeed", -1, "m_AiConfog.MinSpeed"},
        {"/GameSettings/Tracks/0/LapsCount", 0, "Tracks[0].LapsCount"},
        {"/GameSettings/Cars/1/Price", -1, "Cars[1].Price"},
    };
    for (const Case& c : cases) {
        Json bad = doc;
        bad[Json::json_pointer(c.pointer)] = c.value;
        std::string why;
        EXPECT_FALSE(Settings::LoadFromJson(bad.dump(), "assets/data/Settings.json", why))
            << c.pointer;
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
        EXPECT_NE(why.find("data/Settings.json"), std::string::npos) << why;
    }
    // Every number at -1: refused, not raced.
    Json all = doc;
    std::vector<Json::json_pointer> pointers;
    EachPointer(all, Json::json_pointer(), pointers);
    for (const auto& pointer : pointers) {
        if (all[pointer].is_number()) all[pointer] = -1;
    }
    std::string why;
    EXPECT_FALSE(Settings::LoadFromJson(all.dump(), "assets/data/Settings.json", why));
}

bool OpenScene(const std::string& source, const std::string& text, std::string& error) {
    World world;
    std::vector<std::unique_ptr<SceneObject>> objects;
    return SceneLoader::Build(world, source, text, objects, error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WrongKindTest,
    ::testing::Values(
        FileCase{"BootScene", "scenes/Boot.json", "scenes/Boot.json",
                 [](const std::string& t, std::string& e) { return OpenScene("Boot", t, e); }},
        FileCase{"SoundPrefab", "prefabs/SoundControllerInUI.json",
                 "scenes/SoundControllerInUI.json",
                 [](const std::string& t, std::string& e) {
                     return OpenScene("SoundControllerInUI", t, e);
                 }},
        FileCase{"BoyAnimator", "animators/Boy.json", "animators/Boy.json",
                 [](const std::string& t, std::string& e) {
                     return AnimatorController::Parse(t, "animators/Boy.json", e) != nullptr;
                 }},
        FileCase{"FighterAnimator", "animators/Fighter.json", "animators/Fighter.json",
                 [](const std::string& t, std::string& e) {
                     return AnimatorController::Parse(t, "animators/Fighter.json", e) != nullptr;
                 }},
        FileCase{"WindowAnimator", "animators/Window.json", "animators/Window.json",
                 [](const std::string& t, std::string& e) {
                     return AnimatorController::Parse(t, "animators/Window.json", e) != nullptr;
                 }},
        FileCase{"RacingSettings", "data/Settings.json", "data/Settings.json",
                 [](const std::string& t, std::string& e) {
                     return Settings::LoadFromJson(t, "assets/data/Settings.json", e);
                 }},
        // The advert settings have no file in assets/: a full one.
        FileCase{"AdvertSettings",
                 R"({"init": "ok", "initDelay": 0.5, "loadDelay": 1, "showSeconds": 2,
                     "fill": {"banner": true, "rewarded": false}, "rewarded": "earn",
                     "rewardType": "coins", "rewardAmount": 5})",
                 "ads.json",
                 [](const std::string& t, std::string& e) {
                     return AdsSettings::FromJson(t, "ads.json", e).has_value();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
