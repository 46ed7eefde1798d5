// The save store's costs: a read, a write, the frame's end, and a minute of play on the disk,
// side by side with a store that commits every write to SQLite on its own.
//
// Targets: read <= 0.1 us and write <= 1 us (medians, memory only); the frame's end <= 100 us
// with 40 keys changed; 60 s of play with one key written per frame <= 60 fsync calls and
// <= 640 KiB written, with a scene load and a pause in that minute and its checkpoints counted.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/CountingVfs.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDir.h"

namespace {

// The baseline: the same table, but every write is its own autocommitted statement (WAL,
// synchronous=NORMAL) and every read a query.
class AutocommitStore {
  public:
    explicit AutocommitStore(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        vfs_.Name());
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                     "type TEXT NOT NULL, value NOT NULL)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs(key, type, value) VALUES(?1, 'int', ?2) ON "
            "CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1,
                           &select_, nullptr);
    }
    ~AutocommitStore() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    AutocommitStore(const AutocommitStore&) = delete;
    AutocommitStore& operator=(const AutocommitStore&) = delete;

    void SetInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
    }
    int GetInt(const std::string& key, int def) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : def;
        sqlite3_reset(select_);
        return value;
    }
    [[nodiscard]] const bt::CountingVfs& Vfs() const { return vfs_; }

  private:
    bt::CountingVfs vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("Level" + std::to_string(i) + "PartCount");
    return keys;
}

// --- memory: read and write

void BM_PrefsStore_GetInt(benchmark::State& state) {
    bt::test::TempDir dir;
    auto store = bt::PrefsStore::Open(dir.Path());
    auto keys = Keys(200);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    store->CommitNow();
    store->Flush();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i], -1));
        i = (i + 1) & 127;
    }
}
BENCHMARK(BM_PrefsStore_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsStore_SetInt(benchmark::State& state) {
    bt::test::TempDir dir;
    auto store = bt::PrefsStore::Open(dir.Path());
    auto keys = Keys(200);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], 0);
    store->CommitNow();
    store->Flush();
    int value = 1;
    size_t i = 0;
    for (auto _ : state) {
        store->SetInt(keys[i], value++);  // always a real change
        i = (i + 1) & 127;
    }
}
BENCHMARK(BM_PrefsStore_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PrefsStore_SetString(benchmark::State& state) {
    bt::test::TempDir dir;
    auto store = bt::PrefsStore::Open(dir.Path());
    const std::string texts[2] = {"Player One", "Player Two"};
    int flip = 0;
    for (auto _ : state) store->SetString("PlayerName", texts[flip ^= 1]);
}
BENCHMARK(BM_PrefsStore_SetString)->Repetitions(5)->ReportAggregatesOnly(true);

// --- the frame's end with 40 changed keys (the writer is drained between frames, off the clock)

void BM_PrefsStore_EndFrame40(benchmark::State& state) {
    bt::test::TempDir dir;
    auto store = bt::PrefsStore::Open(dir.Path());
    auto keys = Keys(40);
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& key : keys) store->SetInt(key, value);
        store->RequestCommit();
        auto start = std::chrono::steady_clock::now();
        store->EndFrame(1.0 / 60.0);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        store->Flush();
    }
}
BENCHMARK(BM_PrefsStore_EndFrame40)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// --- the baseline's read and write

void BM_Autocommit_GetInt(benchmark::State& state) {
    bt::test::TempDir dir;
    AutocommitStore store(dir.Path() / "save.db");
    auto keys = Keys(200);
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i], -1));
        i = (i + 1) & 127;
    }
}
BENCHMARK(BM_Autocommit_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Autocommit_SetInt(benchmark::State& state) {
    bt::test::TempDir dir;
    AutocommitStore store(dir.Path() / "save.db");
    auto keys = Keys(200);
    int value = 1;
    size_t i = 0;
    for (auto _ : state) {
        store.SetInt(keys[i], value++);
        i = (i + 1) & 127;
    }
}
BENCHMARK(BM_Autocommit_SetInt)->Iterations(5000)->Repetitions(5)->ReportAggregatesOnly(true);

// --- 60 s of play: 3600 frames of 1/60 s, one key written per frame, side by side

struct PlayFigures {
    double seconds = 0;  // wall time of the frames' store work
    double syncs = 0;
    double kib = 0;
    double transactions = 0;
    double checkpoints = 0;
};

// The WAL is first filled to just under its checkpoint size, so the minute holds a checkpoint.
void FillWalNearCheckpoint(bt::PrefsStore& store) {
    for (int i = 0; i < 250; ++i) {
        store.SetInt("Warmup", i);
        store.CommitNow();
        store.Flush();
    }
    for (int frame = 0; frame < 300; ++frame) store.EndFrame(1.0 / 60.0);  // the pace is back
}

PlayFigures PlayStore() {
    bt::test::TempDir dir;
    auto store = bt::PrefsStore::Open(dir.Path());
    FillWalNearCheckpoint(*store);
    store->Flush();
    const auto before = store->GetFigures();
    std::chrono::steady_clock::duration busy{};
    for (int frame = 1; frame <= 3600; ++frame) {
        auto start = std::chrono::steady_clock::now();
        store->SetInt("RaceTime", frame);
        // a scene load 10.3 s in, a pause at 40.75 s: both commit at once
        if (frame == 617 || frame == 2445) store->RequestCommit();
        store->EndFrame(1.0 / 60.0);
        busy += std::chrono::steady_clock::now() - start;
        // In play a second passes between commits and the writer is long done: let it finish
        // here too (off the clock), or the commits would merge and flatter the figures.
        if (frame % 60 == 0) store->Flush();
    }
    const auto after = store->GetFigures();
    return {std::chrono::duration<double>(busy).count(),
            static_cast<double>(after.syncs - before.syncs),
            static_cast<double>(after.bytesWritten - before.bytesWritten) / 1024.0,
            static_cast<double>(after.transactions - before.transactions),
            static_cast<double>(after.checkpoints - before.checkpoints)};
}

PlayFigures PlayAutocommit() {
    bt::test::TempDir dir;
    AutocommitStore store(dir.Path() / "save.db");
    const auto syncs = store.Vfs().Syncs();
    const auto bytes = store.Vfs().BytesWritten();
    auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 3600; ++frame) store.SetInt("RaceTime", frame);
    auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(),
            static_cast<double>(store.Vfs().Syncs() - syncs),
            static_cast<double>(store.Vfs().BytesWritten() - bytes) / 1024.0, 3600.0, 0.0};
}

void BM_Play60s_SideBySide(benchmark::State& state) {
    PlayFigures ours;
    PlayFigures base;
    for (auto _ : state) {
        ours = PlayStore();
        base = PlayAutocommit();
    }
    state.counters["store_transactions"] = ours.transactions;
    state.counters["store_fsync"] = ours.syncs;
    state.counters["store_checkpoints"] = ours.checkpoints;
    state.counters["store_KiB"] = ours.kib;
    state.counters["store_us_per_frame"] = ours.seconds / 3600 * 1e6;
    state.counters["base_transactions"] = base.transactions;
    state.counters["base_fsync"] = base.syncs;
    state.counters["base_KiB"] = base.kib;
    state.counters["base_us_per_frame"] = base.seconds / 3600 * 1e6;
    state.counters["ratio_time"] = base.seconds / ours.seconds;  // baseline / store
    state.counters["ratio_KiB"] = base.kib / ours.kib;
    state.counters["ratio_fsync"] = ours.syncs > 0 ? base.syncs / ours.syncs : 0;
}
BENCHMARK(BM_Play60s_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
