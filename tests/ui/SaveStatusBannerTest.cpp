// The player is told on every screen: a banner while the game cannot save, and a notice, once,
// naming where a damaged save was kept.

#include "ui/SaveStatusBanner.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

// Opens the game's scenes on a World with a PrefsStore attached and reads what the
// SaveStatusBanner found there shows. One path makes the store's folder impossible to create, then
// frees it, and follows the banner from shown to hidden. Another starts from a damaged save file
// and follows the notice until it is tapped away and a second scene is opened. The last asks for
// the banner's words directly, with no scene at all. The scene tests attach the store before they
// open a scene, and read the banner only after it has had a frame.
const char* const kScenes[] = {"Boot",   "Merge",       "MainMenuScene", "Match1",
                               "Match2", "Race_Regime", "RaceAttention"};

// Null means either that the scene did not open or that it holds no banner, so callers assert on
// the result before they use it.
SaveStatusBanner* BannerIn(World& world, const std::string& scene) {
    if (!world.OpenSceneNow(scene)) return nullptr;
    world.Step(1.0f / 60.0f);
    return world.FindFirst<SaveStatusBanner>();
}

// An empty reference counts as hidden, and so does an object whose parent is switched off.
bool Shown(const Ref<SceneObject>& object) {
    return object && object->liveInTree();
}

class SaveStatusBannerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveStatusBannerTest, StaysHiddenWhileSavingAndShowsWhileTheFolderCannotBeUsed) {
    test::TempDir folder;
    LogCapture log;
    // A plain file sits where the parent folder should be, so "saves/game" cannot be created
    // beneath it.
    const fs::path blocker = folder.Path() / "saves";
    std::ofstream(blocker) << "a file, not a folder";
    auto store = PrefsStore::Open(blocker / "game");
    World world;
    world.SetStore(store.get());
    SaveStatusBanner* banner = BannerIn(world, GetParam());
    ASSERT_NE(banner, nullptr) << "no save status on this screen";
    EXPECT_TRUE(Shown(banner->Banner));
    EXPECT_NE(banner->BannerText->GetText().find("not being saved"), std::string::npos);
    EXPECT_FALSE(Shown(banner->Notice));

    // The folder comes back: the next commit writes, and the banner goes.
    fs::remove(blocker);
    // The write has to be finished before the single step below, as the banner gets just that one
    // frame to notice the change.
    store->SetInt("coins", 1);
    store->CommitNow();
    store->Flush();
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(Shown(banner->Banner));
}

INSTANTIATE_TEST_SUITE_P(Screens, SaveStatusBannerTest, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param); });

TEST(SaveStatusBanner, ADamagedSaveIsNamedOnceAndTheNoticeGoesWhenTapped) {
    test::TempDir folder;
    std::ofstream(folder.Path() / "save.db") << "not a save at all";
    LogCapture log;
    auto store = PrefsStore::Open(folder.Path());
    // Fatal on purpose: the next line reads element 0.
    ASSERT_EQ(store->GetStatus().movedAside.size(), 1u);
    const std::string kept = store->GetStatus().movedAside[0];
    World world;
    world.SetStore(store.get());
    SaveStatusBanner* banner = BannerIn(world, "Boot");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(Shown(banner->Banner)) << "the new save is written";
    ASSERT_TRUE(Shown(banner->Notice));
    EXPECT_NE(banner->NoticeText->GetText().find(kept), std::string::npos)
        << banner->NoticeText->GetText();

    auto* ok = world.FindByPath("Canvas/SaveStatus/SaveNotice/SaveNoticeButton");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->FindComponent<Button>()->Click());
    // No step since the click, so the click itself has to hide the notice.
    EXPECT_FALSE(Shown(banner->Notice));
    // Told once: the next screen does not tell it again.
    banner = BannerIn(world, "Merge");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(Shown(banner->Notice));
}

TEST(SaveStatusBanner, EachStateHasWordsForThePlayer) {
    for (SaveState state : {SaveState::Retrying, SaveState::NeverSaves, SaveState::InUse}) {
        SaveStatus status;
        status.state = state;
        EXPECT_FALSE(SaveStatusBanner::BannerWords(status).empty()) << SaveStateName(state);
    }
    // MemoryOnly is silent like Saving: neither state puts words in front of the player.
    for (SaveState state : {SaveState::Saving, SaveState::MemoryOnly}) {
        SaveStatus status;
        status.state = state;
        EXPECT_TRUE(SaveStatusBanner::BannerWords(status).empty()) << SaveStateName(state);
    }
}

}  // namespace
}  // namespace bt
