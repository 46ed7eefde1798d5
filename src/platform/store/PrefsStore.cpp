#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/services/Log.h"
#include "platform/store/SaveFolderLock.h"
#include "platform/store/SqliteWriter.h"

namespace bt {
namespace {

constexpr double kCommitInterval = 1.0;  // unscaled seconds between paced commits
constexpr double kTimeSlack = 1e-9;      // so that 60 frames of 1/60 s make a second
// However many forced commits came close together, changes wait at most this long.
constexpr double kLongestPacedWait = 3.0;
// Every this many commits the WAL is folded into the file (a few hundred KiB of play), which
// costs the syncs of the WAL and of the file: the pace leaves room for them.
constexpr std::uint64_t kCommitsPerCheckpoint = 100;
constexpr double kCheckpointSyncs = 2.0;

// The crash test's record of every state a run commits: BRISKTIDE_COMMIT_TRACE names a file
// that gets the whole table after each commit (see tests/proof/).
void EscapeInto(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
}

}  // namespace

// --- lifecycle

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dir) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    try {
        store->path_ = dir / "save.db";
        auto lock = std::make_unique<SaveFolderLock>(dir);
        if (lock->GetState() == SaveFolderLock::State::InUse) {
            Log::Error("save folder " + dir.string() +
                       " is in use by another running game; close that one first");
            store->folderInUse_ = true;
            return store;
        }
        store->lock_ = std::move(lock);
        std::vector<PrefsRow> rows;
        store->writer_ = std::make_unique<SqliteWriter>(store->path_, rows);
        if (store->writer_->InUse()) {
            Log::Error("save file " + store->path_.string() +
                       " is in use by another running game; close that one first");
            store->writer_.reset();
            store->lock_.reset();
            store->folderInUse_ = true;
            return store;
        }
        if (const char* trace = std::getenv("BRISKTIDE_COMMIT_TRACE"); trace && *trace) {
            store->tracePath_ = trace;
        }
        store->values_.reserve(rows.size());
        for (auto& row : rows) {
            Slot slot{row.type, row.intValue, row.floatValue, std::move(row.text), false};
            store->values_.insert_or_assign(std::move(row.key), std::move(slot));
        }
    } catch (const std::exception& e) {
        Log::Error("save file " + store->path_.string() + " cannot be opened (" + e.what() +
                   "); playing from memory");
        store->writer_.reset();
        store->values_.clear();
    }
    return store;
}

PrefsStore::PrefsStore() {
    static std::atomic<std::uint64_t> opened{0};
    id_ = ++opened;
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

PrefsStore::~PrefsStore() {
    Commit();
    Flush();          // a file lost at this last commit still gets the whole state
    writer_.reset();  // writes what it holds and joins
    lock_.reset();    // only then may another game have the folder
}

// --- values

const PrefsStore::Slot* PrefsStore::Find(std::string_view key, Type type) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

const PrefsStore::Slot* PrefsStore::Find(std::string_view key, Type type, KeyLookup& lookup) const {
    if (lookup.store_ != id_ || (lookup.entry_ == nullptr && lookup.keysAdded_ != keysAdded_)) {
        auto it = values_.find(key);
        lookup.store_ = id_;
        lookup.entry_ = it != values_.end() ? &it->second : nullptr;
        lookup.keysAdded_ = keysAdded_;
    }
    const auto* slot = static_cast<const Slot*>(lookup.entry_);
    return slot != nullptr && slot->type == type ? slot : nullptr;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    const Slot* slot = Find(key, Type::Int);
    return slot != nullptr ? slot->intValue : def;
}

int PrefsStore::GetInt(std::string_view key, int def, KeyLookup& lookup) const {
    const Slot* slot = Find(key, Type::Int, lookup);
    return slot != nullptr ? slot->intValue : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const Slot* slot = Find(key, Type::Float);
    return slot != nullptr ? slot->floatValue : def;
}

float PrefsStore::GetFloat(std::string_view key, float def, KeyLookup& lookup) const {
    const Slot* slot = Find(key, Type::Float, lookup);
    return slot != nullptr ? slot->floatValue : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    const Slot* slot = Find(key, Type::Text);
    return slot != nullptr ? slot->text : std::string(def);
}

std::optional<std::string_view> PrefsStore::PeekText(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.type == Type::Text ? std::string_view(it->second.text) : std::string_view();
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefsStore::Type> PrefsStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.type;
}

PrefsStore::Map::value_type& PrefsStore::Place(std::string_view key, Type type, bool& changed) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Slot{}).first;
        ++keysAdded_;  // lookups that found nothing look again
        changed = true;
    } else {
        changed = it->second.type != type;
    }
    it->second.type = type;
    return *it;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    bool changed = false;
    auto& entry = Place(key, Type::Int, changed);
    if (!changed && entry.second.intValue == value) return;
    entry.second.intValue = value;
    MarkDirty(entry);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Warning("store: SetFloat(\"" + std::string(key) + "\") with NaN ignored");
        return;
    }
    bool changed = false;
    auto& entry = Place(key, Type::Float, changed);
    if (!changed && std::bit_cast<std::uint32_t>(entry.second.floatValue) ==
                        std::bit_cast<std::uint32_t>(value)) {
        return;
    }
    entry.second.floatValue = value;
    MarkDirty(entry);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    bool changed = false;
    auto& entry = Place(key, Type::Text, changed);
    if (!changed && entry.second.text == value) return;
    entry.second.text.assign(value);
    MarkDirty(entry);
}

void PrefsStore::MarkDirty(Map::value_type& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

void PrefsStore::ForEach(
    const std::function<void(std::string_view, Type, int, float, std::string_view)>& visit) const {
    std::vector<const Map::value_type*> sorted;
    sorted.reserve(values_.size());
    for (const auto& entry : values_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : sorted) {
        const Slot& s = entry->second;
        visit(entry->first, s.type, s.type == Type::Int ? s.intValue : 0,
              s.type == Type::Float ? s.floatValue : 0.0f,
              s.type == Type::Text ? std::string_view(s.text) : std::string_view());
    }
}

// --- commits

void PrefsStore::EndFrame(double unscaledDt) {
    clock_ += unscaledDt;
    if (writer_ && writer_->TakeWholeStateRequest()) {
        // The file under the game was lost: a new one gets every value, at once.
        wholeNext_ = true;
        requested_ = true;
    }
    if (holds_ > 0) return;
    if (!requested_ && clock_ + kTimeSlack < nextPaced_) return;
    requested_ = false;
    // With nothing changed the clock keeps running: the next change commits at its frame's end.
    Commit();
}

void PrefsStore::RequestCommit() {
    requested_ = true;
}

void PrefsStore::CommitNow() {
    requested_ = false;
    Commit();
}

void PrefsStore::Flush() {
    if (!writer_) return;
    writer_->Flush();
    if (writer_->TakeWholeStateRequest()) {
        // The file was lost at one of these commits: the new one gets every value now.
        wholeNext_ = true;
        Commit();
        writer_->Flush();
    }
}

void PrefsStore::StampCommits(std::string key, std::function<void(std::string& into)> now) {
    stampKey_ = std::move(key);
    stampNow_ = std::move(now);
}

void PrefsStore::ObserveCommits(std::function<void(const std::vector<PrefsRow>& rows)> observer) {
    observer_ = std::move(observer);
}

void PrefsStore::HoldCommits() {
    ++holds_;
}

void PrefsStore::ReleaseCommits() {
    if (holds_ == 0) {
        Log::Warning("store: ReleaseCommits without HoldCommits");
        return;
    }
    --holds_;
}

void PrefsStore::Commit() {
    const bool whole = wholeNext_;
    wholeNext_ = false;
    if (whole) {
        for (auto& entry : values_) MarkDirty(entry);
    }
    if (dirty_.empty() && !whole) return;
    if (stampNow_) {
        stampNow_(stampText_);
        SetString(stampKey_, stampText_);
    }
    // A batch the writer is done with, its rows' strings still holding their room: a steady
    // frame's commit then allocates nothing.
    std::vector<PrefsRow> batch = writer_ ? writer_->TakeSpareBatch() : std::move(spareRows_);
    batch.resize(dirty_.size());
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Map::value_type& entry = *dirty_[i];
        Slot& s = entry.second;
        s.dirty = false;
        PrefsRow& row = batch[i];
        row.key.assign(entry.first);
        row.type = s.type;
        row.intValue = s.intValue;
        row.floatValue = s.floatValue;
        if (s.type == Type::Text)
            row.text.assign(s.text);
        else
            row.text.clear();
    }
    dirty_.clear();
    // Each commit costs one sync of the WAL, a checkpoint two more: the next paced commit
    // waits for all of them, so a minute holds no more syncs than seconds. Decided here, on
    // the frame's side, so the same play always commits the same states.
    double cost = kCommitInterval;
    bool checkpoint = ++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint;
    if (checkpoint) {
        commitsSinceCheckpoint_ = 0;
        cost += kCheckpointSyncs * kCommitInterval;
    }
    nextPaced_ = std::min(std::max(nextPaced_, clock_) + cost, clock_ + kLongestPacedWait);
    ++commits_;
    rowsCommitted_ += batch.size();
    if (!tracePath_.empty()) TraceState();
    if (observer_) observer_(batch);
    if (writer_)
        writer_->Submit(std::move(batch), checkpoint, whole);
    else
        spareRows_ = std::move(batch);
}

// One line per entry, "type<TAB>key<TAB>value" in key order, then "--". Written before the
// writer sees the batch, so every state the file can hold is in the trace first.
void PrefsStore::TraceState() const {
    std::string text;
    ForEach([&](std::string_view key, Type type, int i, float f, std::string_view t) {
        char number[32];
        switch (type) {
            case Type::Int:
                text += "int\t";
                EscapeInto(text, key);
                std::snprintf(number, sizeof number, "\t%d\n", i);
                text += number;
                break;
            case Type::Float:
                text += "float\t";
                EscapeInto(text, key);
                std::snprintf(number, sizeof number, "\t%.9g\n", static_cast<double>(f));
                text += number;
                break;
            case Type::Text:
                text += "text\t";
                EscapeInto(text, key);
                text += '\t';
                EscapeInto(text, t);
                text += '\n';
                break;
        }
    });
    text += "--\n";
    if (std::FILE* out = std::fopen(tracePath_.c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

PrefsStore::Status PrefsStore::GetStatus() const {
    Status status;
    if (folderInUse_) {
        status.state = SaveState::InUse;
        status.problem = "another running game has this save";
        return status;
    }
    if (!writer_) {
        status.state = SaveState::MemoryOnly;
        return status;
    }
    SqliteWriter::Trouble trouble = writer_->GetTrouble();
    SqliteWriter::Figures figures = writer_->GetFigures();
    status.state = figures.neverWrites ? SaveState::NeverSaves
                   : figures.failing   ? SaveState::Retrying
                                       : SaveState::Saving;
    status.problem = std::move(trouble.problem);
    status.movedAside = std::move(trouble.movedAside);
    if (status.state == SaveState::Saving && !hostCopyProblem_.empty()) {
        status.state = SaveState::Retrying;
        status.problem = hostCopyProblem_;
    }
    return status;
}

std::uint64_t PrefsStore::StatusVersion() const noexcept {
    return (writer_ ? writer_->TroubleVersion() + 1 : 0) + (hostCopyChanges_ << 32);
}

void PrefsStore::SetHostCopyProblem(std::string problem) {
    if (problem == hostCopyProblem_) return;
    hostCopyProblem_ = std::move(problem);
    ++hostCopyChanges_;
}

PrefsStore::Figures PrefsStore::GetFigures() const {
    Figures f;
    f.commits = commits_;
    f.rowsCommitted = rowsCommitted_;
    if (writer_) {
        SqliteWriter::Figures w = writer_->GetFigures();
        f.batchesWritten = w.batchesWritten;
        f.transactions = w.transactions;
        f.checkpoints = w.checkpoints;
        f.failedWrites = w.failedWrites;
        f.syncs = w.syncs;
        f.bytesWritten = w.bytesWritten;
        f.failing = w.failing;
        f.neverWrites = w.neverWrites;
    }
    return f;
}

}  // namespace bt
