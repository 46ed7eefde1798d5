// The store when the disk lets it down: an unusable folder, a full disk, and a hard kill.

#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/services/Log.h"
#include "platform/store/StoreTestSupport.h"

namespace bt {
namespace {

using test::FileSizeLimit;
using test::QueryColumn;
using test::TempDir;
using test::WriteBytes;

// Plays a few frames that each change "coins" and force a commit; returns the last value.
int PlayCommittedFrames(PrefsStore& store, int from, int frames) {
    for (int i = 0; i < frames; ++i) {
        store.SetInt("coins", from + i);
        store.RequestCommit();
        store.EndFrame(1.0 / 60.0);
        store.Flush();
    }
    return from + frames - 1;
}

// Root writes into read-only folders, so the folder is made unusable by a regular file standing
// where one of its parents must be: every open and mkdir under it fails, for root too.
TEST(PrefsStoreFailure, UnusableFolderPlaysFromMemoryLogsOnceAndRecovers) {
    TempDir tmp;
    const auto blocker = tmp.Path() / "saves";
    WriteBytes(blocker, "a file, not a folder");
    const auto dir = blocker / "game";

    LogCapture log;
    auto store = PrefsStore::Open(dir);
    ASSERT_TRUE(store->IsFileBacked());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((dir / "save.db").string()));

    store->SetString("name", "ada");
    int last = PlayCommittedFrames(*store, 1, 5);
    EXPECT_EQ(store->GetInt("coins", 0), last) << "memory keeps every write";
    EXPECT_EQ(store->GetString("name", ""), "ada");
    EXPECT_TRUE(store->GetFigures().failing);
    EXPECT_EQ(store->GetFigures().failedWrites, 5u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "logged once, not at every retry";

    // The folder becomes usable: the next commit writes everything kept so far.
    std::filesystem::remove(blocker);
    last = PlayCommittedFrames(*store, last + 1, 1);
    EXPECT_FALSE(store->GetFigures().failing);
    EXPECT_TRUE(log.Contains("written again"));
    EXPECT_EQ(QueryColumn(dir / "save.db", "SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins=" + std::to_string(last), "name=ada"}));
}

TEST(PrefsStoreFailure, FullDiskKeepsPlayingLogsOnceAndRetriesAtTheNextCommit) {
    TempDir tmp;
    LogCapture log;
    auto store = PrefsStore::Open(tmp.Path());
    int last = PlayCommittedFrames(*store, 1, 2);
    ASSERT_FALSE(store->GetFigures().failing);
    {
        FileSizeLimit full(0);
        last = PlayCommittedFrames(*store, last + 1, 4);
        store->SetFloat("speed", 2.5f);
        store->CommitNow();
        store->Flush();
        EXPECT_TRUE(store->GetFigures().failing);
        EXPECT_EQ(store->GetFigures().failedWrites, 5u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(store->FilePath().string()));
    }
    EXPECT_EQ(QueryColumn(store->FilePath(), "SELECT value FROM prefs WHERE key = 'coins'"),
              std::vector<std::string>{"2"})
        << "the file still holds the last frame written before the disk filled";

    last = PlayCommittedFrames(*store, last + 1, 1);
    EXPECT_FALSE(store->GetFigures().failing);
    EXPECT_EQ(QueryColumn(store->FilePath(), "SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins=" + std::to_string(last), "speed=2.5"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// --- a hard kill at any moment leaves the file at the end of one frame

struct Progress {
    std::atomic<int> lastEnded{0};  // the child's last finished frame
    std::atomic<int> durable{0};    // the newest frame the writer reported as in the file
};

[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dir, Progress* progress) {
    alarm(20);  // never outlive a broken parent
    auto store = PrefsStore::Open(dir);
    std::vector<int>
        handedAt;  // commit n (from 1) took the state at the end of frame handedAt[n-1]
    for (int frame = 1;; ++frame) {
        // "check" sorts first and "frame" last: a torn transaction would show them apart
        store->SetInt("check", frame);
        for (int k = 0; k < 30; ++k) store->SetInt("pad" + std::to_string(k), frame * 31 + k);
        store->SetInt("frame", frame);
        if (frame % 3 == 0) store->RequestCommit();
        store->EndFrame(1.0 / 60.0);
        auto figures = store->GetFigures();
        if (figures.commits > handedAt.size()) handedAt.push_back(frame);
        if (figures.batchesWritten > 0) progress->durable = handedAt[figures.batchesWritten - 1];
        progress->lastEnded = frame;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST(PrefsStoreFailure, HardKillLeavesTheFileAtTheEndOfAFrame) {
    void* shared =
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    std::mt19937 random(12345);
    for (int run = 0; run < 10; ++run) {
        TempDir tmp;
        auto* progress = new (shared) Progress();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) PlayUntilKilled(tmp.Path(), progress);

        // let it commit a little, then kill it somewhere in the middle of its work
        for (int i = 0; i < 2000 && progress->durable.load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;
        const int durable = progress->durable.load();
        const int lastEnded = progress->lastEnded.load();
        ASSERT_GT(durable, 0) << "run " << run << ": the child never committed";

        LogCapture log;
        auto store = PrefsStore::Open(tmp.Path());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "run " << run;
        const int frame = store->GetInt("frame", -1);
        EXPECT_EQ(store->GetInt("check", -2), frame) << "run " << run << ": a frame was split";
        EXPECT_EQ(store->GetInt("pad29", -3), frame * 31 + 29) << "run " << run;
        EXPECT_GE(frame, durable) << "run " << run << ": a written commit was lost";
        EXPECT_LE(frame, lastEnded + 1) << "run " << run;
        progress->~Progress();
    }
    munmap(shared, sizeof(Progress));
}

}  // namespace
}  // namespace bt
