// Data assets and prefabs read from assets/ outside any scene, with errors that name the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/DataAssets.h"
#include "platform/data/Prefabs.h"
#include "platform/runtime/Assets.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Writes small JSON files under a temporary asset root and reads them back, as plain structs
// through ReadDataAsset and as object trees through Prefabs::Instantiate. This struct and the
// component below are the targets; both list their fields by name, and those names are the JSON
// keys. Asset root and both caches are process-wide, so the fixture replaces the root, empties the
// caches and undoes this afterwards. Failures are checked by the file and field they name, and by
// what they leave untouched.
struct FrameRate {
    using IsReflected = void;
    int m_TargetFPSStandalone = 60;
    int m_TargetFPSMobile = 30;
    std::vector<float> gears;
    // The strings are what the files and error messages use; the member pointers say where the
    // values go. A field left out here can't be filled from a file.
    template <class V>
    static void Reflect(V& v) {
        v("m_TargetFPSStandalone", &FrameRate::m_TargetFPSStandalone);
        v("m_TargetFPSMobile", &FrameRate::m_TargetFPSMobile);
        v("gears", &FrameRate::gears);
    }
};

class Beeper : public Component {
  public:
    // Shows whether a prefab's components were woken, and how often. It isn't registered as a
    // field, so a file can't set it.
    int awakes = 0;
    std::string sound;
    void Awake() override { ++awakes; }
};
// Prefab files name the component type by this string, so registration has to happen before the
// tests run.
[[maybe_unused]] const bool kRegistered =
    Reflect<Beeper>("DataTestBeeper").Field("sound", &Beeper::sound).Register();

class AssetFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Assets::Root();
        // Parameterized tests have a slash in their name, which makes this a nested path;
        // create_directories builds the levels in between.
        root_ = std::filesystem::temp_directory_path() /
                (std::string("bt_data_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "prefabs");
        Assets::SetRoot(root_);
        // Needed because a loaded asset is kept by name: several cases reuse "Settings" with
        // different contents.
        DataAssets::Clear();
        Prefabs::Clear();
    }
    void TearDown() override {
        Assets::SetRoot(saved_);
        DataAssets::Clear();
        Prefabs::Clear();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::filesystem::path saved_, root_;
};

TEST_F(AssetFiles, AStructIsReadByNameAndMissingFieldsKeepTheirDefaults) {
    Write("data/Graphics.json", R"({"m_TargetFPSMobile": 45, "gears": [3.5, 2, 1.2]})");
    FrameRate rate;
    std::string error;
    ASSERT_TRUE(ReadDataAsset("Graphics", rate, error)) << error;
    EXPECT_EQ(rate.m_TargetFPSMobile, 45);
    EXPECT_EQ(rate.m_TargetFPSStandalone, 60);
    ASSERT_EQ(rate.gears.size(), 3u);
    EXPECT_FLOAT_EQ(rate.gears[2], 1.2f);

    Write("data/Graphics.json", R"({"m_TargetFPSMobile": 10})");
    ASSERT_TRUE(ReadDataAsset("Graphics", rate, error));
    // The file now says 10, but the kept copy still answers 45. Edits on disk stay unseen until
    // the cache is cleared.
    EXPECT_EQ(rate.m_TargetFPSMobile, 45) << "loaded once and kept";
}

struct BadCase {
    const char* name;
    const char* file;  // null: no file at all
    const char* fragments[2];
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// AssetFiles is already a test class, so just the parameter interface is added; TestWithParam
// would bring in a second test base.
class BadDataAsset : public AssetFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDataAsset, NamesTheFileAndLeavesTheTargetAlone) {
    const auto& c = GetParam();
    // The null case writes nothing, so the read fails at opening the file.
    if (c.file) Write("data/Settings.json", c.file);
    FrameRate rate;
    // Differs from the default of 30, so a target that was reset shows up as well as one that was
    // overwritten.
    rate.m_TargetFPSMobile = 77;
    std::string error;
    EXPECT_FALSE(ReadDataAsset("Settings", rate, error));
    EXPECT_EQ(rate.m_TargetFPSMobile, 77);
    EXPECT_NE(error.find("data/Settings.json"), std::string::npos) << error;
    // Unused slots are null and skipped.
    for (const char* f : c.fragments) {
        if (f) {
            EXPECT_NE(error.find(f), std::string::npos) << error;
        }
    }
}

// WrongType puts a valid field ahead of the bad one, so reading gets under way before it fails.
// BadListEntry expects "[1]", the zero-based position of "x" in its list.
INSTANTIATE_TEST_SUITE_P(
    Files, BadDataAsset,
    ::testing::Values(BadCase{"Missing", nullptr, {"cannot read", nullptr}},
                      BadCase{"NotJson", "{\"m_TargetFPSMobile\": ", {"not valid JSON", nullptr}},
                      BadCase{"NotAnObject", "[1, 2]", {"expected an object", nullptr}},
                      BadCase{"WrongType",
                              R"({"m_TargetFPSStandalone": 60, "m_TargetFPSMobile": "fast"})",
                              {"m_TargetFPSMobile", "whole number"}},
                      BadCase{"BadListEntry", R"({"gears": [1, "x"]})", {"gears", "[1]"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetFiles, AnUnsafeNameIsRefused) {
    std::string error;
    // The path would lead back into the data folder, yet the name itself is refused. No file was
    // written, so the message checked below tells this apart from a failed read.
    EXPECT_EQ(DataAssets::Load("../data/Settings", error), nullptr);
    EXPECT_NE(error.find("not a valid asset name"), std::string::npos) << error;
}

TEST_F(AssetFiles, APrefabIsBuiltIntoTheWorldAwakeUnderItsParent) {
    Write("prefabs/SoundPlayer.json", R"({"objects": [
      {"id": 1, "name": "SoundPlayer", "components": [{"type": "DataTestBeeper"}]},
      {"id": 2, "name": "Source", "parent": 1,
       "components": [{"type": "DataTestBeeper", "fields": {"sound": "ui_click"}}]}]})");
    World world;
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* first = Prefabs::Instantiate(world, "SoundPlayer", &holder->transform());
    SceneObject* second = Prefabs::Instantiate(world, "SoundPlayer");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().parent(), &holder->transform());
    // Awake has already run when Instantiate returns, and ran once; no step is needed.
    EXPECT_EQ(first->FindComponent<Beeper>()->awakes, 1);
    Transform* child = first->transform().Find("Source");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->sceneObject().FindComponent<Beeper>()->sound, "ui_click");
    // Two copies with two components each make four, so the second call built its own objects.
    EXPECT_EQ(world.FindAll<Beeper>().size(), 4u);
}

TEST_F(AssetFiles, ABrokenOrMissingPrefabIsLoggedByFileAndBuildsNothing) {
    // The JSON is well formed and the type is known; the fault is a number where the field holds
    // text, found while filling the component.
    Write("prefabs/Broken.json", R"({"objects": [{"id": 1, "name": "A",
      "components": [{"type": "DataTestBeeper", "fields": {"sound": 5}}]}]})");
    World world;
    LogCapture log;
    EXPECT_EQ(Prefabs::Instantiate(world, "Broken"), nullptr);
    EXPECT_EQ(Prefabs::Instantiate(world, "Absent"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("prefabs/Broken.json")) << log.Lines().front().text;
    EXPECT_TRUE(log.Contains("sound"));
    EXPECT_TRUE(log.Contains("prefabs/Absent.json"));
    // The broken prefab fails after its object has been described, so this also checks that
    // nothing half-built stays in the world.
    EXPECT_EQ(world.objects().size(), 0u);
}

}  // namespace
}  // namespace bt
