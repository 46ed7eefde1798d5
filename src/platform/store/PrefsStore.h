#pragma once
// The game's saved values: typed key-value pairs kept in memory and saved to DIR/save.db.
//
// Reads and writes touch memory only. Changes pile up until a commit, which takes every change
// at a frame's end and hands them to the writer thread as one transaction, so the file always
// holds the state at the end of some frame. Commits are paced, or forced for the end of the
// current frame (pause, focus loss, scene load) or right now (quit). The pacing keeps the disk
// to one fsync a second on average: every commit, forced or paced, and every checkpoint's
// syncs push the next paced commit a second further, so forced ones never add to a minute.
// One game at a time: the folder is locked for the store's life. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/services/NameHash.h"
#include "platform/store/KeyLookup.h"
#include "platform/store/PrefsRow.h"
#include "platform/store/SaveState.h"

namespace bt {

class SaveFolderLock;
class SqliteWriter;

class PrefsStore {
  public:
    using Type = PrefsType;  // Int, Float, Text

    // --- lifecycle
    // Opens (or creates) DIR/save.db, creating DIR if needed. A file that is not this save is
    // moved to "save.db.damaged-<UTC time>" and the store starts empty; an unusable folder
    // leaves it playing from memory, retrying at each commit (a save that is there but cannot
    // be read is never written over). A folder another running game holds gives a store in
    // memory with FolderInUse(). Logs what happened; never throws.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dir);
    static std::unique_ptr<PrefsStore> InMemory();  // no file at all
    ~PrefsStore();  // commits what is pending (held or not) and waits for the writer
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // --- values (memory only, never a system call)
    // A key stored under another type reads as the default.
    [[nodiscard]] int GetInt(std::string_view key, int def) const;
    // The same read for a key read every frame: LOOKUP remembers where its entry is. Entries
    // are never removed, so a found one stays good for the store's life; an absent key is
    // looked for again only once some key has been added.
    [[nodiscard]] int GetInt(std::string_view key, int def, KeyLookup& lookup) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def, KeyLookup& lookup) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    // The text under `key` without a copy, good until the next write: empty for an entry of
    // another kind, nothing when absent.
    [[nodiscard]] std::optional<std::string_view> PeekText(std::string_view key) const;
    [[nodiscard]] std::optional<Type> TypeOf(std::string_view key) const;
    // A write of the same type and value (floats by bits) does nothing; a new type replaces
    // the old one. A NaN is refused with a warning: the file cannot hold it.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Every entry in key order; the unused value arguments are zero or empty.
    void ForEach(const std::function<void(std::string_view key, Type, int, float,
                                          std::string_view)>& visit) const;

    // --- commits
    void EndFrame(double unscaledDt);  // the frame's very last step: commits when one is due
    void RequestCommit();              // commit at this frame's end (pause, focus, scene load)
    void CommitNow();                  // hand pending changes to the writer now (quit)
    void Flush();           // wait until the writer has tried all it was handed (a lost file: anew)
    void HoldCommits();     // counted; while held EndFrame commits nothing
    void ReleaseCommits();  // a commit due while held runs at the next EndFrame
    // Every commit's rows, as the frame hands them over (a browser page stores them at once
    // where the page's storage keeps them). Main thread; null to stop.
    void ObserveCommits(std::function<void(const std::vector<PrefsRow>& rows)> observer);
    // From now on every commit also writes NOW() under KEY, in the same transaction, so the
    // file tells when it was last written even after a kill.
    void StampCommits(std::string key, std::function<void(std::string& into)> now);

    // --- where
    // Opened on a folder; stays true while its writes fail (see Figures::failing).
    [[nodiscard]] bool IsFileBacked() const noexcept { return writer_ != nullptr; }
    [[nodiscard]] const std::filesystem::path& FilePath() const noexcept { return path_; }
    // Another running game holds the folder: this store never touches it.
    [[nodiscard]] bool FolderInUse() const noexcept { return folderInUse_; }

    // --- what the player is told
    using Status = SaveStatus;
    [[nodiscard]] Status GetStatus() const;  // takes the writer's lock and copies
    // Changes whenever GetStatus would answer otherwise (a frame looks at this alone).
    [[nodiscard]] std::uint64_t StatusVersion() const noexcept;
    // A copy of the save the host keeps beside the file (a browser's storage) is failing (or,
    // empty, works again): while it fails the status is Retrying with this problem.
    void SetHostCopyProblem(std::string problem);

    // --- figures (tests and benchmarks; takes the writer's lock)
    struct Figures {
        std::uint64_t commits = 0;         // batches taken at a frame's end (or by CommitNow)
        std::uint64_t rowsCommitted = 0;   // rows in those batches
        std::uint64_t batchesWritten = 0;  // batches now in the file
        std::uint64_t transactions = 0;    // SQLite transactions committed by the writer
        std::uint64_t checkpoints = 0;
        std::uint64_t failedWrites = 0;  // writer tries that failed (rows kept, retried)
        std::uint64_t syncs = 0;         // fsync calls made by SQLite
        std::uint64_t bytesWritten = 0;  // bytes SQLite wrote to the database and its WAL
        bool failing = false;            // the last write failed: playing from memory
        bool neverWrites = false;        // a save there could not be read: it is left alone
    };
    [[nodiscard]] Figures GetFigures() const;
    [[nodiscard]] std::size_t PendingCount() const noexcept { return dirty_.size(); }

  private:
    struct Slot {
        Type type = Type::Int;
        std::int32_t intValue = 0;
        float floatValue = 0.0f;
        std::string text;
        bool dirty = false;  // listed in dirty_
    };
    using Map = std::unordered_map<std::string, Slot, NameHash, std::equal_to<>>;

    PrefsStore();
    [[nodiscard]] const Slot* Find(std::string_view key, Type type) const;
    [[nodiscard]] const Slot* Find(std::string_view key, Type type, KeyLookup& lookup) const;
    // The entry for KEY, made or retyped as TYPE; `changed` when it was either.
    Map::value_type& Place(std::string_view key, Type type, bool& changed);
    void MarkDirty(Map::value_type& entry);
    void Commit();
    void TraceState() const;

    Map values_;
    std::uint64_t id_;                      // this store among all opened in the process, from 1
    std::uint64_t keysAdded_ = 0;           // entries made since the store opened
    std::vector<Map::value_type*> dirty_;   // changed since the last commit (nodes are stable)
    std::unique_ptr<SaveFolderLock> lock_;  // held for as long as the writer lives
    std::unique_ptr<SqliteWriter> writer_;  // null in memory
    std::filesystem::path path_;
    bool folderInUse_ = false;
    double clock_ = 0.0;      // unscaled seconds since the store opened
    double nextPaced_ = 1.0;  // the earliest time of the next paced commit (a second in)
    std::uint64_t commitsSinceCheckpoint_ = 0;
    std::string stampKey_;
    std::function<void(std::string& into)> stampNow_;
    std::function<void(const std::vector<PrefsRow>& rows)> observer_;
    std::string hostCopyProblem_;
    std::uint64_t hostCopyChanges_ = 0;
    std::string stampText_;            // the stamp's text, its room kept
    std::vector<PrefsRow> spareRows_;  // a memory-only store's last batch, its rows' room kept
    bool requested_ = false;           // a forced commit waits for the next frame's end
    bool wholeNext_ = false;           // the next commit carries every value (a new file)
    int holds_ = 0;
    std::uint64_t commits_ = 0;
    std::uint64_t rowsCommitted_ = 0;
    std::string tracePath_;  // BRISKTIDE_COMMIT_TRACE: every committed state, for crash tests
};

}  // namespace bt
