#include "platform/store/SqliteWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/services/Log.h"

namespace bt {
namespace {

constexpr int kBusyTimeoutMs = 200;
constexpr std::int64_t kCheckpointWalBytes = 1 << 20;  // checkpoint once the WAL passes 1 MiB

// The value column has no declared type, so SQLite converts nothing: the text 12 stays text and
// the integer 12 an integer, which lets ParseRow check the storage class against the type column.
const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";
const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

constexpr char kFileMagic[] = "SQLite format 3";  // the first 16 bytes of any save, its NUL too

// Extended codes keep the primary code in the low byte: 267, SQLITE_CORRUPT_VTAB, gives 11,
// SQLITE_CORRUPT. Other errors, such as a lock or a full disk, say nothing about the contents, so
// they do not count.
bool IsNotThisSave(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// A prepared statement that finalizes itself.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) {
        rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // When preparing failed there is no statement, and Step hands back the prepare error kept in
    // rc. Loops on SQLITE_ROW then end at once, and the check of rc after them reports it.
    int Step() { return rc = stmt != nullptr ? sqlite3_step(stmt) : rc; }
    std::string Text(int col) const {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its length. A SQL NULL gives an empty string.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return p != nullptr ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col)))
                            : std::string();
    }
};

// Reads one stored row into `row`; the reason it does not fit otherwise.
bool ParseRow(Statement& s, PrefsRow& row, std::string& why) {
    row.key = s.Text(0);
    std::string type = s.Text(1);
    int storage = sqlite3_column_type(s.stmt, 2);
    if (type == PrefsTypeName(PrefsType::Int)) {
        sqlite3_int64 v = sqlite3_column_int64(s.stmt, 2);
        // Checked on the 64-bit value before narrowing: 2147483647 passes, while 2147483648 would
        // wrap in the cast and is refused.
        if (storage != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            why = "value is not a 32-bit integer";
            return false;
        }
        row.type = PrefsType::Int;
        row.intValue = static_cast<std::int32_t>(v);
        return true;
    }
    if (type == PrefsTypeName(PrefsType::Float)) {
        double v = sqlite3_column_double(s.stmt, 2);
        // A finite double too large for a float, 1e39 say, is refused below, but the infinities
        // pass since a float can hold them.
        bool fits =
            v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max();
        if ((storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) ||
            (!fits && v != std::numeric_limits<double>::infinity() &&
             v != -std::numeric_limits<double>::infinity())) {
            why = "value is not a 32-bit float";
            return false;
        }
        row.type = PrefsType::Float;
        row.floatValue = static_cast<float>(v);
        return true;
    }
    if (type == PrefsTypeName(PrefsType::Text)) {
        if (storage != SQLITE_TEXT) {
            why = "value is not text";
            return false;
        }
        row.type = PrefsType::Text;
        row.text = s.Text(2);
        return true;
    }
    why = "unknown type '" + type + "'";
    return false;
}

}  // namespace

SqliteWriter::SqliteWriter(std::filesystem::path file, std::vector<PrefsRow>& loaded)
    : file_(std::move(file)) {
    std::string error;
    if (!Connect(&loaded, error)) {
        failing_ = true;
        if (inUse_) {
            // Nothing was read: the store gives up this file and tells the player itself.
            loaded.clear();
            return;
        }
        std::error_code ec;
        auto status = std::filesystem::symlink_status(file_, ec);
        // Unknown counts as there: a save that might exist is never written over.
        if (status.type() != std::filesystem::file_type::not_found) {
            neverWrite_ = true;
            Log::Error("save file " + file_.string() + " cannot be read (" + error +
                       "); playing from memory to the end: this game's changes will not be saved");
            SetProblem("the save there could not be read (" + error + "); it is left as it is");
        } else {
            Log::Error("save file " + file_.string() + " cannot be used (" + error +
                       "); playing from memory, retrying at the next commit");
            SetProblem(error);
        }
    }
    figures_.connected = db_ != nullptr;
    figures_.failing = failing_;
    figures_.neverWrites = neverWrite_;
    if constexpr (kWriterThread) thread_ = std::thread([this] { Run(); });
}

SqliteWriter::~SqliteWriter() {
    {
        // Set under the mutex so that Run cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (!pending_.empty()) {
        Log::Error("save file " + file_.string() + ": " + std::to_string(pending_.size()) +
                   " changed values could not be saved");
    }
    Disconnect();
}

void SqliteWriter::Submit(std::vector<PrefsRow> batch, bool checkpoint, bool whole) {
    {
        std::unique_lock lock(mutex_);
        queue_.push_back(std::move(batch));
        checkpointAsked_ = checkpointAsked_ || checkpoint;
        wholeQueued_ = wholeQueued_ || whole;
        ++submitted_;
        ++figures_.batchesSubmitted;
        if constexpr (!kWriterThread) {
            WriteQueued(lock);  // no thread to hand it to: the commit lands on the main loop
            return;
        }
    }
    wake_.notify_one();
}

// The rows still hold their old contents; PrefsStore::Commit resizes the batch and overwrites the
// fields. With nothing spare the result is an empty vector.
std::vector<PrefsRow> SqliteWriter::TakeSpareBatch() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    std::vector<PrefsRow> batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
}

// Counts tries, not successes, so a failed write ends the wait as well.
void SqliteWriter::Flush() {
    std::unique_lock lock(mutex_);
    tried_.wait(lock, [this] { return triedCount_ == submitted_; });
}

bool SqliteWriter::TakeWholeStateRequest() noexcept {
    return askWhole_.load(std::memory_order_relaxed) && askWhole_.exchange(false);
}

SqliteWriter::Trouble SqliteWriter::GetTrouble() const {
    std::lock_guard lock(troubleMutex_);
    return trouble_;
}

void SqliteWriter::SetProblem(std::string problem) {
    std::lock_guard lock(troubleMutex_);
    if (trouble_.problem == problem) return;
    trouble_.problem = std::move(problem);
    ++troubleVersion_;
}

void SqliteWriter::NoteMovedAside(std::string target) {
    std::lock_guard lock(troubleMutex_);
    trouble_.movedAside.push_back(std::move(target));
    ++troubleVersion_;
}

SqliteWriter::Figures SqliteWriter::GetFigures() const {
    std::lock_guard lock(mutex_);
    Figures f = figures_;
    f.syncs = vfs_.Syncs();
    f.bytesWritten = vfs_.BytesWritten();
    return f;
}

// --- connection

bool SqliteWriter::Connect(std::vector<PrefsRow>* loaded, std::string& error) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        error = "folder " + file_.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::string why;
    Outcome outcome = TryConnect(loaded, why);
    if (outcome == Outcome::NotThisSave) {
        Disconnect();
        if (!MoveAside(why, error)) return false;
        movedOnConnect_ = true;
        if (loaded != nullptr) loaded->clear();
        outcome = TryConnect(loaded, why);
    }
    if (outcome != Outcome::Ok) {
        Disconnect();
        error = why;
        return false;
    }
    return true;
}

SqliteWriter::Outcome SqliteWriter::TryConnect(std::vector<PrefsRow>* loaded, std::string& why) {
    if (!vfs_.IsRegistered()) {
        why = "no SQLite file system";
        return Outcome::Failed;
    }
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             vfs_.Name());
    auto fail = [&](int code) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsNotThisSave(code) ? Outcome::NotThisSave : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // The file itself is locked, whatever path led to it: a second game is refused even when
    // the folder's lock file was deleted or the save is a link into another folder. Closed only
    // after the connection: closing any descriptor of the file drops SQLite's own locks on it.
    fileFd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fileFd_ >= 0 && ::flock(fileFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        why = "another running game has this save open";
        inUse_ = true;
        return Outcome::InUse;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if constexpr (!kWriterThread) {
        // Without shared memory the WAL index lives in the connection's own heap, which
        // needs the file held exclusively (one game per save holds anyway);
        // set before the first read, so a WAL left by the last run is opened this way too.
        rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // Only reads until the file is known to be ours: a foreign file is kept as it was.
    // The schema must be exactly ours: the table `prefs` with its three columns and the index
    // of its key, nothing else. A trigger, a view or an index of its own would run the file's
    // SQL inside our commits.
    bool hasTable = false;
    {
        Statement entries(db_, "SELECT type, name, tbl_name, sql FROM sqlite_schema");
        while (entries.Step() == SQLITE_ROW) {
            std::string type = entries.Text(0);
            std::string name = entries.Text(1);
            if (type == "table" && name == "prefs") {
                // Exactly the table this game creates: a constraint, a strict type or another
                // collation of its own would fail or change every commit.
                if (entries.Text(3) != kCreateTable) {
                    why = "table prefs is not defined as this game defines it";
                    return Outcome::NotThisSave;
                }
                hasTable = true;
                continue;
            }
            if (type == "index" && name == "sqlite_autoindex_prefs_1" &&
                entries.Text(2) == "prefs") {
                continue;
            }
            why = "unexpected " + type + " '" + name + "'";
            return Outcome::NotThisSave;
        }
        if (entries.rc != SQLITE_DONE) return fail(entries.rc);
    }
    if (hasTable) {
        Statement check(db_, "PRAGMA quick_check");
        if (check.Step() != SQLITE_ROW) return fail(check.rc);
        if (check.Text(0) != "ok") {
            why = "integrity check: " + check.Text(0);
            return Outcome::NotThisSave;
        }
    }
    if (hasTable && loaded != nullptr) {
        Statement rows(db_, "SELECT key, type, value FROM prefs ORDER BY key");
        while (rows.Step() == SQLITE_ROW) {
            PrefsRow row;
            std::string bad;
            if (ParseRow(rows, row, bad)) {
                loaded->push_back(std::move(row));
            } else {
                Log::Warning("save file " + file_.string() + ": key '" + row.key + "' skipped (" +
                             bad + ")");
            }
        }
        if (rows.rc != SQLITE_DONE) return fail(rows.rc);
    }
    {
        Statement mode(db_, "PRAGMA journal_mode=WAL");
        if (mode.Step() != SQLITE_ROW) return fail(mode.rc);
        if (mode.Text(0) != "wal") {
            why = "cannot switch to WAL mode";
            return Outcome::Failed;
        }
    }
    if (!hasTable) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    // Durable commits, and checkpoints only where this thread decides (never on a commit).
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &SqliteWriter::OnWalCommit, this);
    {
        Statement page(db_, "PRAGMA page_size");
        if (page.Step() == SQLITE_ROW) pageSize_ = sqlite3_column_int(page.stmt, 0);
    }
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    MarkOwnWrite();
    return Outcome::Ok;
}

bool SqliteWriter::MoveAside(const std::string& why, std::string& error) {
    std::string target;
    if (!MoveTo(".damaged-", true, target, error)) {
        error = "it is not a save (" + why + ") and " + error;
        return false;
    }
    Log::Error("save file " + file_.string() + " is not a save (" + why + "); moved it to " +
               target + " and starting on defaults");
    return true;
}

// Renames the file at the path to "save.db<KIND><UTC time>"; its WAL goes with it when WITH_WAL
// and it is not this game's own (a stale WAL must never be replayed into another file).
bool SqliteWriter::MoveTo(const char* kind, bool withWal, std::string& target, std::string& error) {
    std::string base = file_.string() + kind + UtcStamp();
    target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        error = "cannot be moved to " + target + ": " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file_.string() + suffix;
        struct stat st {};
        if (::stat(side.c_str(), &st) != 0) continue;
        if (!withWal || (walIno_ != 0 && st.st_ino == walIno_)) continue;
        std::filesystem::rename(side, target + suffix, ec);
    }
    NoteMovedAside(target);
    return true;
}

void SqliteWriter::Disconnect() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    walPages_ = 0;
    if (fileFd_ >= 0) ::close(fileFd_);
    fileFd_ = -1;
}

// --- the file under the game

SqliteWriter::FileMark SqliteWriter::ReadMark(int fd) {
    FileMark mark;
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return mark;
    mark.dev = st.st_dev;
    mark.ino = st.st_ino;
    mark.size = st.st_size;
    ssize_t got = ::pread(fd, mark.header.data(), mark.header.size(), 0);
    if (got < 0) return mark;
    mark.valid = true;
    return mark;
}

// A file that starts as a save and is as long as its header says.
bool SqliteWriter::IsWholeSave(const FileMark& mark) {
    const auto* h = reinterpret_cast<const unsigned char*>(mark.header.data());
    if (mark.size < 100 || std::memcmp(h, kFileMagic, sizeof kFileMagic) != 0) return false;
    std::int64_t pageSize = (h[16] << 8) | h[17];
    if (pageSize == 1) pageSize = 65536;
    std::int64_t pages = (std::int64_t{h[28]} << 24) | (h[29] << 16) | (h[30] << 8) | h[31];
    return pageSize * pages == mark.size;
}

// Only this game writes the file while it runs, and it looks again after each of its writes:
// any other change to what the path names is someone else's.
SqliteWriter::Change SqliteWriter::Changed() const {
    if (!mark_.valid) return Change::None;  // nothing known to compare with
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) return errno == ENOENT ? Change::Gone : Change::None;
    if (st.st_dev != mark_.dev || st.st_ino != mark_.ino) return Change::Replaced;
    FileMark now = ReadMark(fileFd_);
    if (!now.valid || now == mark_) return Change::None;
    // Copied over in place, it is a whole save this game did not write: its header's page
    // count fits its size. Cut short or scribbled, it is damaged.
    return IsWholeSave(now) ? Change::Replaced : Change::Damaged;
}

// The file under the game was lost: what is at the path is kept aside, the old connection is
// closed without writing another byte anywhere, and the next batch brings every value.
bool SqliteWriter::Rebuild(Change change, std::string& error) {
    std::string kept;
    if (change != Change::Gone) {
        const char* kind = change == Change::Replaced ? ".replaced-" : ".damaged-";
        if (!MoveTo(kind, change == Change::Replaced, kept, error)) return false;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Disconnect();
    RemoveOwnJournals();
    wantsWhole_ = true;
    pendingIsWhole_ = false;
    askWhole_ = true;
    const char* what = change == Change::Gone       ? "was deleted"
                       : change == Change::Replaced ? "was replaced"
                                                    : "was cut short or overwritten";
    Log::Error("save file " + file_.string() + " " + what + " while the game ran" +
               (kept.empty() ? std::string() : "; moved it to " + kept) +
               "; writing this game's whole state to a new save file");
    error = std::string("the save file ") + what + " while the game ran";
    failing_ = true;  // logged here, not again as a failed write
    return false;
}

// This game's WAL and index left at the path would be replayed into the next file there.
void SqliteWriter::RemoveOwnJournals() {
    std::error_code ec;
    const std::filesystem::path wal = file_.string() + "-wal";
    struct stat st {};
    if (walIno_ != 0 && ::stat(wal.c_str(), &st) == 0 && st.st_ino == walIno_)
        std::filesystem::remove(wal, ec);
    std::filesystem::remove(file_.string() + "-shm", ec);
    walIno_ = 0;
}

// Connects again after a failed try. The file at the path must be the one this game last had
// (or none); another is kept aside and the next batch brings every value for a new file.
bool SqliteWriter::Reconnect(std::string& error) {
    if (wantsWhole_ && !pendingIsWhole_) {
        error = "waiting for the game's whole state";
        return false;
    }
    struct stat st {};
    bool there = ::stat(file_.c_str(), &st) == 0;
    if (there && mark_.valid) {
        int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        FileMark now = ReadMark(fd);
        if (fd >= 0) ::close(fd);
        if (now.valid && !(now == mark_)) {
            std::string kept;
            if (!MoveTo(".replaced-", true, kept, error)) return false;
            Log::Error("save file " + file_.string() + " was replaced while the game could not " +
                       "write it; moved it to " + kept +
                       " and writing this game's whole state to a new save file");
            if (!pendingIsWhole_) {
                wantsWhole_ = true;
                askWhole_ = true;
                error = "the save file was replaced while the game ran";
                return false;
            }
        }
    }
    // Journals made by a read-only connection took the file's mode then: they follow it now.
    if (struct stat db{};
        there && ::access(file_.c_str(), W_OK) == 0 && ::stat(file_.c_str(), &db) == 0) {
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string side = file_.string() + suffix;
            if (::access(side.c_str(), F_OK) == 0 && ::access(side.c_str(), W_OK) != 0)
                ::chmod(side.c_str(), db.st_mode & 07777);
        }
    }
    const bool hadFile = mark_.valid;
    std::vector<PrefsRow> found;
    movedOnConnect_ = false;
    if (!Connect(&found, error)) return false;
    if (hadFile && movedOnConnect_ && !pendingIsWhole_) {
        // What was there was damaged and is moved aside: the new file needs every value.
        Disconnect();
        wantsWhole_ = true;
        askWhole_ = true;
        error = "the save file was damaged while the game ran";
        return false;
    }
    if (!hadFile && !found.empty()) {
        // The folder held no save at the start; one there now is not ours to replace.
        Disconnect();
        neverWrite_ = true;
        error = "a save appeared there that this game did not read; it is left as it is";
        Log::Error("save file " + file_.string() + ": " + error +
                   ", and this game's changes will not be saved");
        return false;
    }
    return true;
}

// --- writing

void SqliteWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything is tried
        WriteQueued(lock);
    }
}

void SqliteWriter::WriteQueued(std::unique_lock<std::mutex>& lock) {
    {
        std::vector<std::vector<PrefsRow>>& batches = writing_;
        batches.swap(queue_);  // the queue takes the emptied buffer: no allocation to queue
        bool checkpoint = checkpointAsked_;
        checkpointAsked_ = false;
        if (wholeQueued_) pendingIsWhole_ = true;
        wholeQueued_ = false;
        std::uint64_t upTo = triedCount_ + batches.size();
        lock.unlock();

        // Later batches win: merging whole frames in order still ends at a frame boundary.
        // Copied, not moved: the batches go back to the frame side with their strings' room.
        for (const auto& batch : batches) {
            for (const auto& row : batch) pending_.insert_or_assign(row.key, row);
        }
        std::string error;
        bool ok = WritePending(error);
        if (ok) {
            pending_.clear();
            pendingIsWhole_ = false;
            wantsWhole_ = false;
            if (failing_) Log::Info("save file " + file_.string() + " is written again");
            failing_ = false;
            MaybeCheckpoint(checkpoint);
            SetProblem({});
        } else {
            if (!failing_) {
                Log::Error("save file " + file_.string() + " cannot be written (" + error +
                           "); playing from memory, retrying at the next commit");
                failing_ = true;
            }
            SetProblem(error);
        }

        lock.lock();
        triedCount_ = upTo;
        figures_.connected = db_ != nullptr;
        figures_.failing = failing_;
        figures_.neverWrites = neverWrite_;
        if (ok) {
            figures_.batchesWritten = upTo;
            ++figures_.transactions;
        } else {
            ++figures_.failedWrites;
        }
        constexpr size_t kSpareBatches = 2;  // the frame side rarely has more than one queued
        for (auto& batch : batches) {
            if (spare_.size() < kSpareBatches) spare_.push_back(std::move(batch));
        }
        batches.clear();
        tried_.notify_all();
    }
}

bool SqliteWriter::WritePending(std::string& error) {
    if (neverWrite_) {
        error = "a save there could not be read at the start";
        return false;
    }
    if (db_ == nullptr) {
        if (!Reconnect(error)) return false;
    } else if (Change change = Changed(); change != Change::None) {
        return Rebuild(change, error);
    }
    auto failed = [&] {
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // A connection SQLite opened read-only stays so: the next try opens the file again.
        if (sqlite3_db_readonly(db_, "main") == 1) Disconnect();
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed();
    }
    for (const auto& [key, row] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string_view type = PrefsTypeName(row.type);
        sqlite3_bind_text(upsert_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        switch (row.type) {
            case PrefsType::Int:
                sqlite3_bind_int(upsert_, 3, row.intValue);
                break;
            case PrefsType::Float:
                sqlite3_bind_double(upsert_, 3, row.floatValue);
                break;
            case PrefsType::Text:
                sqlite3_bind_text(upsert_, 3, row.text.data(), static_cast<int>(row.text.size()),
                                  SQLITE_STATIC);
                break;
        }
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) return failed();
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    MarkOwnWrite();
    return true;
}

// After each of this game's writes: what the file and its WAL now are.
void SqliteWriter::MarkOwnWrite() {
    mark_ = ReadMark(fileFd_);
    struct stat st {};
    const std::string wal = file_.string() + "-wal";
    walIno_ = ::stat(wal.c_str(), &st) == 0 ? st.st_ino : 0;
}

void SqliteWriter::MaybeCheckpoint(bool asked) {
    if (walPages_ == 0) return;
    if (!asked && static_cast<std::int64_t>(walPages_) * pageSize_ < kCheckpointWalBytes) return;
    int logPages = 0;
    int done = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &done);
    if (rc == SQLITE_OK) {
        walPages_ = 0;
        MarkOwnWrite();
        std::lock_guard lock(mutex_);
        ++figures_.checkpoints;
    }
}

// SQLite calls this on the committing thread once a commit is in the WAL. The page count is the
// WAL's whole length, so it is stored, not added up. A result other than SQLITE_OK would make the
// COMMIT report an error although the data is in.
int SqliteWriter::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteWriter*>(self)->walPages_ = pages;
    return SQLITE_OK;
}

}  // namespace bt
