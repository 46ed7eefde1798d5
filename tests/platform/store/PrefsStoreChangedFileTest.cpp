// The save file changing under a running game: replaced, copied over, cut short, deleted; a
// lock walked round; a save that was read-only at the start.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StoreTestSupport.h"

namespace bt {
namespace {

using test::QueryColumn;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

namespace fs = std::filesystem;

void Commit(PrefsStore& store) {
    store.RequestCommit();
    store.EndFrame(1.0 / 60.0);
    store.Flush();
}

std::vector<std::string> Rows(const fs::path& file) {
    return QueryColumn(file, "SELECT key || '=' || value FROM prefs ORDER BY key");
}

// Files in DIR whose names start with PREFIX, journals left out.
std::vector<fs::path> Copies(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Another player's save, made by its own game in its own folder.
fs::path ForeignSave(const fs::path& dir) {
    {
        auto other = PrefsStore::Open(dir);
        other->SetInt("coins", 900);
        other->SetString("owner", "someone else");
    }
    return dir / "save.db";
}

struct Change {
    const char* name;
    const char* keptAs;  // the prefix of what the game keeps aside, or "" when nothing is
    std::function<void(const fs::path& save, const fs::path& foreign)> make;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

const Change kChanges[] = {
    {"RenamedOver", "save.db.replaced-",
     [](const fs::path& save, const fs::path& foreign) { fs::rename(foreign, save); }},
    {"CopiedOverInPlace", "save.db.replaced-",
     [](const fs::path& save, const fs::path& foreign) {
         WriteBytes(save, ReadBytes(foreign));  // the same file, its bytes replaced
     }},
    {"Truncated", "save.db.damaged-",
     [](const fs::path& save, const fs::path&) { fs::resize_file(save, 0); }},
    {"HeaderOverwritten", "save.db.damaged-",
     [](const fs::path& save, const fs::path&) {
         int fd = ::open(save.c_str(), O_WRONLY);
         ASSERT_EQ(::pwrite(fd, std::string(100, '!').data(), 100, 0), 100);
         ::close(fd);
     }},
    {"Deleted", "", [](const fs::path& save, const fs::path&) { fs::remove(save); }},
    {"DeletedWithItsJournals", "",
     [](const fs::path& save, const fs::path&) {
         for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save.string() + suffix);
     }},
};

class PrefsStoreChangedFileTest : public testing::TestWithParam<Change> {};

// A 3000-key save changed under the running game: the game's whole state reaches a new file,
// what was at the path is kept aside, and the player is told.
TEST_P(PrefsStoreChangedFileTest, KeepsWhatIsThereAndWritesTheWholeStateAnew) {
    TempDir tmp;
    const fs::path dir = tmp.Path() / "game";
    const fs::path save = dir / "save.db";
    const fs::path foreign = ForeignSave(tmp.Path() / "other");
    const auto foreignRows = Rows(foreign);
    {
        auto store = PrefsStore::Open(dir);
        for (int i = 0; i < 3000; ++i) store->SetInt("key" + std::to_string(i), i);
        Commit(*store);
        for (int i = 0; i < 150; ++i) {  // enough commits for a checkpoint into the file
            store->SetInt("frame", i);
            Commit(*store);
        }
        LogCapture log;
        GetParam().make(save, foreign);
        store->SetInt("after", 1);
        Commit(*store);
        Commit(*store);  // the frame after brings every value
        EXPECT_EQ(store->GetStatus().state, SaveState::Saving) << store->GetStatus().problem;
        EXPECT_TRUE(log.Contains("while the game ran")) << "the log says what happened";
        const std::string keptAs = GetParam().keptAs;
        const auto kept = keptAs.empty() ? std::vector<fs::path>{} : Copies(dir, keptAs);
        ASSERT_EQ(kept.size(), keptAs.empty() ? 0u : 1u);
        std::vector<std::string> told;
        for (const auto& k : kept) told.push_back(k.string());
        EXPECT_EQ(store->GetStatus().movedAside, told);
        if (keptAs == std::string("save.db.replaced-")) {
            EXPECT_EQ(Rows(kept[0]), foreignRows) << "the other save is kept as it was";
        }
        store->SetInt("last", 2);
    }
    LogCapture log;
    auto store = PrefsStore::Open(dir);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the new file is whole";
    EXPECT_EQ(store->GetInt("key0", -1), 0);
    EXPECT_EQ(store->GetInt("key2999", -1), 2999);
    EXPECT_EQ(store->GetInt("frame", -1), 149);
    EXPECT_EQ(store->GetInt("after", -1), 1);
    EXPECT_EQ(store->GetInt("last", -1), 2);
    EXPECT_FALSE(store->HasKey("owner"));
}

INSTANTIATE_TEST_SUITE_P(Changes, PrefsStoreChangedFileTest, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes at random commits, some between two commits of one frame's pace: every state the
// game ends with reaches the file, and nothing at the path is ever lost.
TEST(PrefsStoreChangedFile, RandomChangesAtRandomCommitsLoseNothing) {
    std::mt19937 random(2027);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempDir tmp;
        const fs::path dir = tmp.Path() / "game";
        int foreignMade = 0;
        size_t replaced = 0;
        {
            auto store = PrefsStore::Open(dir);
            for (int frame = 0; frame < 60; ++frame) {
                store->SetInt("frame", frame);
                store->SetInt("k" + std::to_string(random() % 40), frame);
                if (random() % 8 == 0) {
                    const Change& change = kChanges[random() % std::size(kChanges)];
                    if (fs::exists(dir / "save.db")) {
                        fs::path foreign =
                            ForeignSave(tmp.Path() / ("other" + std::to_string(foreignMade++)));
                        change.make(dir / "save.db", foreign);
                        if (std::string(change.keptAs) == "save.db.replaced-") ++replaced;
                        store->RequestCommit();
                    }
                }
                store->EndFrame(random() % 3 == 0 ? 0.5 : 1.0 / 60.0);
                store->Flush();
            }
            // Every file kept aside is named to the player, and every other save is kept.
            std::vector<std::string> kept;
            for (const char* kind : {"save.db.replaced-", "save.db.damaged-"}) {
                for (const auto& k : Copies(dir, kind)) kept.push_back(k.string());
            }
            std::vector<std::string> told = store->GetStatus().movedAside;
            std::sort(kept.begin(), kept.end());
            std::sort(told.begin(), told.end());
            EXPECT_EQ(told, kept);
            EXPECT_EQ(Copies(dir, "save.db.replaced-").size(), replaced);
        }
        auto store = PrefsStore::Open(dir);
        EXPECT_EQ(store->GetInt("frame", -1), 59);
        EXPECT_FALSE(store->HasKey("owner"));
    }
}

// --- a host's own copy of the save (a browser page stores each commit's rows)

TEST(PrefsStoreChangedFile, AHostSeesEveryCommitsRowsAndItsCopysTroubleIsTold) {
    TempDir tmp;
    auto store = PrefsStore::Open(tmp.Path());
    std::vector<std::string> seen;
    store->ObserveCommits([&](const std::vector<PrefsRow>& rows) {
        for (const auto& row : rows) seen.push_back(row.key);
    });
    store->SetInt("coins", 1);
    store->SetString("name", "ada");
    Commit(*store);
    Commit(*store);  // nothing changed: nothing handed over
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"coins", "name"}));

    const auto version = store->StatusVersion();
    store->SetHostCopyProblem("the browser does not keep the save: quota");
    EXPECT_NE(store->StatusVersion(), version);
    EXPECT_EQ(store->GetStatus().state, SaveState::Retrying);
    EXPECT_EQ(store->GetStatus().problem, "the browser does not keep the save: quota");
    store->SetHostCopyProblem("");
    EXPECT_EQ(store->GetStatus().state, SaveState::Saving);
}

// --- the lock cannot be walked round

TEST(PrefsStoreChangedFile, ADeletedLockFileOrALinkedSaveStillKeepsASecondGameOut) {
    TempDir tmp;
    const fs::path dir = tmp.Path() / "game";
    auto first = PrefsStore::Open(dir);
    first->SetInt("coins", 1);
    Commit(*first);

    fs::remove(dir / "save.lock");
    LogCapture log;
    auto second = PrefsStore::Open(dir);
    EXPECT_TRUE(second->FolderInUse());
    EXPECT_EQ(second->GetStatus().state, SaveState::InUse);
    EXPECT_FALSE(second->HasKey("coins")) << "nothing is read from a save another game writes";
    EXPECT_TRUE(log.Contains("in use by another running game"));
    second.reset();

    const fs::path elsewhere = tmp.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(dir / "save.db", elsewhere / "save.db");
    auto linked = PrefsStore::Open(elsewhere);
    EXPECT_TRUE(linked->FolderInUse());
    linked->SetInt("coins", 99);
    linked.reset();

    first->SetInt("coins", 2);
    Commit(*first);
    first.reset();
    EXPECT_EQ(Rows(dir / "save.db"), std::vector<std::string>{"coins=2"});
    // With the first game gone the link is a way in like any other.
    EXPECT_FALSE(PrefsStore::Open(elsewhere)->FolderInUse());
}

// --- a save readable but not writable at the start

// Root writes read-only files, so the game runs as another user in a child process.
TEST(PrefsStoreChangedFile, ASaveReadOnlyAtTheStartIsWrittenOnceItIsWritable) {
    TempDir tmp;
    const fs::path dir = tmp.Path() / "game";
    {
        auto store = PrefsStore::Open(dir);
        store->SetInt("coins", 5);
    }
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(tmp.Path().c_str(), nobody, nobody), 0);
    for (const auto& e : fs::recursive_directory_iterator(tmp.Path()))
        ASSERT_EQ(::lchown(e.path().c_str(), nobody, nobody), 0);
    ::chmod((dir / "save.db").c_str(), 0444);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(10);
        auto store = PrefsStore::Open(dir);
        if (store->GetInt("coins", 0) != 5) _exit(11);  // read
        store->SetInt("coins", 6);
        Commit(*store);
        if (store->GetStatus().state != SaveState::Retrying) _exit(12);
        ::chmod((dir / "save.db").c_str(), 0644);
        store->SetInt("level", 2);
        Commit(*store);
        if (store->GetStatus().state != SaveState::Saving) {
            std::fprintf(stderr, "%s\n", store->GetStatus().problem.c_str());
            _exit(13);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Rows(dir / "save.db"), (std::vector<std::string>{"coins=6", "level=2"}));
}

}  // namespace
}  // namespace bt
