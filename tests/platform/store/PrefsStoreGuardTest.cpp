// What the store guards: a save it could not read is never written over, one game per save
// folder, and the time of every commit.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StoreTestSupport.h"

namespace bt {
namespace {

using test::FileSizeLimit;
using test::QueryColumn;
using test::TempDir;
using test::WriteBytes;

std::vector<std::string> Rows(const std::filesystem::path& file) {
    return QueryColumn(file, "SELECT key || '=' || value FROM prefs ORDER BY key");
}

void Commit(PrefsStore& store) {
    store.RequestCommit();
    store.EndFrame(1.0 / 60.0);
    store.Flush();
}

// --- a save that could not be read at the start

TEST(PrefsStoreGuard, ASaveUnreadableAtTheStartIsNeverWrittenOver) {
    TempDir tmp;
    {
        auto store = PrefsStore::Open(tmp.Path());
        store->SetInt("IsTutorialCompleted", 1);
        store->SetInt("CurrentStep", 8);
        store->SetString("currentCash", "1234.5");
    }
    const auto file = tmp.Path() / "save.db";
    const auto saved = Rows(file);
    ASSERT_EQ(saved.size(), 3u);

    LogCapture log;
    std::unique_ptr<PrefsStore> store;
    {
        FileSizeLimit full(0);
        store = PrefsStore::Open(tmp.Path());
    }
    EXPECT_TRUE(store->GetFigures().neverWrites);
    EXPECT_TRUE(log.Contains("will not be saved"));
    // The disk has room again: the fresh game's values still stay out of the real save.
    store->SetInt("IsTutorialCompleted", 0);
    store->SetInt("CurrentStep", 4);
    Commit(*store);
    Commit(*store);
    EXPECT_TRUE(store->GetFigures().failing);
    EXPECT_EQ(store->GetInt("CurrentStep", -1), 4) << "the game plays on from memory";
    store.reset();
    EXPECT_EQ(Rows(file), saved);
}

// Root ignores permissions, so the folder is blocked by a file standing in for a parent.
TEST(PrefsStoreGuard, AFolderThatHeldNoSaveGetsThisGameOnceUsableButNotASaveThatAppeared) {
    TempDir tmp;
    const auto blocker = tmp.Path() / "saves";
    const auto dir = blocker / "game";
    for (bool saveAppears : {false, true}) {
        SCOPED_TRACE(saveAppears ? "a save appeared" : "the folder was empty");
        std::filesystem::remove_all(blocker);
        WriteBytes(blocker, "a file, not a folder");
        LogCapture log;
        auto store = PrefsStore::Open(dir);
        EXPECT_FALSE(store->GetFigures().neverWrites);
        store->SetInt("coins", 5);
        Commit(*store);
        EXPECT_TRUE(store->GetFigures().failing);

        std::filesystem::remove(blocker);
        if (saveAppears) {
            auto other = PrefsStore::Open(dir);
            other->SetInt("coins", 900);
        }
        store->SetInt("level", 2);
        Commit(*store);
        EXPECT_EQ(store->GetFigures().neverWrites, saveAppears);
        store.reset();
        const std::vector<std::string> expected =
            saveAppears ? std::vector<std::string>{"coins=900"}
                        : std::vector<std::string>{"coins=5", "level=2"};
        EXPECT_EQ(Rows(dir / "save.db"), expected);
    }
}

// --- one game per folder

TEST(PrefsStoreGuard, ASecondGameOnTheFolderIsRefusedWhileTheFirstPlaysOn) {
    TempDir tmp;
    auto first = PrefsStore::Open(tmp.Path());
    first->SetInt("coins", 1);
    Commit(*first);

    LogCapture log;
    auto second = PrefsStore::Open(tmp.Path());
    EXPECT_TRUE(second->FolderInUse());
    EXPECT_FALSE(second->IsFileBacked());
    EXPECT_TRUE(log.Contains("in use by another running game"));
    EXPECT_TRUE(log.Contains(tmp.Path().string()));
    second->SetInt("coins", 99);
    second.reset();

    first->SetInt("coins", 2);
    Commit(*first);
    EXPECT_EQ(Rows(first->FilePath()), std::vector<std::string>{"coins=2"});
    first.reset();

    // Another process too, and the lock goes with the first game, however it ends.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefsStore::Open(tmp.Path());
        _exit(store->FolderInUse() ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// --- the time of every commit

TEST(PrefsStoreGuard, StampedCommitsCarryTheirTimeInTheSameTransaction) {
    TempDir tmp;
    auto store = PrefsStore::Open(tmp.Path());
    store->SetInt("coins", 1);
    Commit(*store);
    EXPECT_FALSE(store->HasKey("LastCommitTime")) << "nothing is stamped before it is asked for";

    int tick = 0;
    store->StampCommits("LastCommitTime",
                        [&](std::string& into) { into = "t" + std::to_string(++tick); });
    Commit(*store);
    EXPECT_EQ(tick, 0) << "no change, no commit, no stamp";
    store->SetInt("coins", 2);
    Commit(*store);
    EXPECT_EQ(Rows(store->FilePath()), (std::vector<std::string>{"LastCommitTime=t1", "coins=2"}));
    EXPECT_EQ(store->GetFigures().transactions, 2u);
    EXPECT_EQ(store->GetString("LastCommitTime", ""), "t1");
}

}  // namespace
}  // namespace bt
