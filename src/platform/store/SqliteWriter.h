#pragma once
// The save file's single connection and the thread that writes to it. The frame hands over
// whole batches (every change since the last commit, taken at a frame's end); each hand-over
// is written as one transaction, so the file only ever holds the state at the end of a frame.
// Batches that find the writer busy are merged and written together, still at a frame's end.
// A failed write keeps its rows, merges later batches on top and is retried with the next one.
// A save that is there but cannot be read at the start is never written: the game plays from
// memory to its end. Only a folder that held no save gets this game once it becomes usable.
// Before each write the file is checked: a save replaced, deleted, truncated or overwritten
// under the running game is kept aside, and the next batch brings every value for a new file.
// The save file itself is locked too, so a deleted lock file or a linked save is no way round.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/CountingVfs.h"
#include "platform/store/PrefsRow.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bt {

// A browser page without threads writes each batch as it is handed over, on the main loop.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWriterThread = false;
#else
inline constexpr bool kWriterThread = true;
#endif

class SqliteWriter {
  public:
    // Opens FILE on the calling thread and reads every valid row into `loaded` (key order).
    // A file that is not this save is moved aside and a fresh one started; an unusable folder
    // leaves the writer unconnected, to try again at each batch (unless a save is there that
    // could not be read: then it never writes). Everything is logged here.
    SqliteWriter(std::filesystem::path file, std::vector<PrefsRow>& loaded);
    ~SqliteWriter();  // writes what was handed over, joins the thread, closes the file
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // --- frame side
    // One commit; takes a lock and wakes the thread. CHECKPOINT: fold the WAL into the file
    // after it (the store paces these; the writer also does one once the WAL passes 1 MiB).
    // WHOLE: the batch holds every value (asked for by TakeWholeStateRequest).
    void Submit(std::vector<PrefsRow> batch, bool checkpoint = false, bool whole = false);
    // True once after the file under the game was lost: the next batch must hold every value.
    [[nodiscard]] bool TakeWholeStateRequest() noexcept;
    // Another running game holds the save file itself (seen at the start): nothing was read.
    [[nodiscard]] bool InUse() const noexcept { return inUse_; }
    void Flush();  // waits until every submitted batch has been tried (written or kept)
    // A batch the thread has written from, for the next Submit: its rows keep their strings'
    // room (empty when none is back yet).
    [[nodiscard]] std::vector<PrefsRow> TakeSpareBatch();

    // --- figures (any thread)
    struct Figures {
        std::uint64_t batchesSubmitted = 0;
        std::uint64_t batchesWritten = 0;  // batches now in the file
        std::uint64_t transactions = 0;    // committed transactions (merged batches count once)
        std::uint64_t checkpoints = 0;
        std::uint64_t failedWrites = 0;
        std::uint64_t syncs = 0;         // xSync calls seen by the VFS
        std::uint64_t bytesWritten = 0;  // bytes the VFS wrote (database and WAL)
        bool connected = false;
        bool failing = false;      // the last try failed; rows are kept in memory
        bool neverWrites = false;  // a save there could not be read: it is left alone
    };
    [[nodiscard]] Figures GetFigures() const;

    // --- what the player is told (any thread)
    struct Trouble {
        std::string problem;                  // why the last try failed; empty while saving
        std::vector<std::string> movedAside;  // files this game moved out of the way, in order
    };
    [[nodiscard]] Trouble GetTrouble() const;
    // Changes whenever GetTrouble would answer otherwise: a frame can look without copying.
    [[nodiscard]] std::uint64_t TroubleVersion() const noexcept { return troubleVersion_.load(); }

  private:
    enum class Outcome { Ok, NotThisSave, InUse, Failed };
    // What the file at the path was when this game last wrote or read it.
    struct FileMark {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        std::array<char, 100> header{};  // the first bytes (fewer when the file is shorter)
        bool valid = false;
        bool operator==(const FileMark&) const = default;
    };
    enum class Change { None, Gone, Replaced, Damaged };

    // connection
    bool Connect(std::vector<PrefsRow>* loaded, std::string& error);
    Outcome TryConnect(std::vector<PrefsRow>* loaded, std::string& why);
    bool MoveAside(const std::string& why, std::string& error);
    bool MoveTo(const char* kind, bool withWal, std::string& target, std::string& error);
    void Disconnect();
    // the file under the game
    [[nodiscard]] static FileMark ReadMark(int fd);
    [[nodiscard]] static bool IsWholeSave(const FileMark& mark);
    [[nodiscard]] Change Changed() const;
    bool Reconnect(std::string& error);
    bool Rebuild(Change change, std::string& error);
    void RemoveOwnJournals();
    void MarkOwnWrite();
    void SetProblem(std::string problem);
    void NoteMovedAside(std::string target);
    // writing (writer thread)
    void Run();
    void WriteQueued(std::unique_lock<std::mutex>& lock);  // takes the queue, writes, reports
    bool WritePending(std::string& error);
    void MaybeCheckpoint(bool asked);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    const std::filesystem::path file_;
    CountingVfs vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int fileFd_ = -1;   // the save file as opened: its lock and what it is
    FileMark mark_;     // writer thread: the file this game last wrote or read
    ino_t walIno_ = 0;  // writer thread: this game's WAL file, 0 when none seen
    bool inUse_ = false;
    bool movedOnConnect_ = false;  // the last Connect moved a damaged file aside
    bool wantsWhole_ = false;      // writer thread: the file was lost; waiting for every value
    bool pendingIsWhole_ = false;  // writer thread: pending_ holds every value
    std::atomic<bool> askWhole_{false};
    mutable std::mutex troubleMutex_;
    Trouble trouble_;  // guarded by troubleMutex_
    std::atomic<std::uint64_t> troubleVersion_{0};
    int pageSize_ = 4096;
    int walPages_ = 0;                         // pages in the WAL after the last commit
    std::map<std::string, PrefsRow> pending_;  // writer thread: rows not yet in the file
    bool failing_ = false;                     // writer thread: an error is logged, not repeated
    bool neverWrite_ = false;  // set before the thread starts, or by it: the save stays as it is

    mutable std::mutex mutex_;
    std::condition_variable wake_;   // the thread waits for batches or the stop
    std::condition_variable tried_;  // Flush waits for the thread
    std::vector<std::vector<PrefsRow>> queue_;
    std::vector<std::vector<PrefsRow>> spare_;    // guarded by mutex_: batches written from
    std::vector<std::vector<PrefsRow>> writing_;  // the thread's taken queue; swapped, room kept
    bool checkpointAsked_ = false;                // guarded by mutex_: a queued batch asked for one
    bool wholeQueued_ = false;                    // guarded by mutex_: a queued batch holds all
    std::uint64_t submitted_ = 0;
    std::uint64_t triedCount_ = 0;
    bool stop_ = false;
    Figures figures_;  // guarded by mutex_ (syncs/bytes come from the VFS)
    std::thread thread_;
};

}  // namespace bt
