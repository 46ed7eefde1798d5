#pragma once
// A SQLite VFS that forwards everything to the default one and counts what reaches the disk:
// sync calls and bytes written. Each instance registers under its own name, so one store's
// figures are its own.

#include <atomic>
#include <cstdint>
#include <string>

#include <sqlite3.h>

namespace bt {

class CountingVfs {
  public:
    CountingVfs();   // registers (not as the default VFS)
    ~CountingVfs();  // unregisters; every connection using it must be closed first
    CountingVfs(const CountingVfs&) = delete;
    CountingVfs& operator=(const CountingVfs&) = delete;

    // --- use
    [[nodiscard]] const char* Name() const noexcept {
        return name_.c_str();
    }  // for sqlite3_open_v2
    [[nodiscard]] bool IsRegistered() const noexcept { return registered_; }

    // --- figures (any thread)
    [[nodiscard]] std::uint64_t Syncs() const noexcept { return syncs_.load(); }  // xSync calls
    [[nodiscard]] std::uint64_t BytesWritten() const noexcept { return bytes_.load(); }

  private:
    struct Shim {
        sqlite3_vfs vfs;  // first member: SQLite hands back a pointer to it
        CountingVfs* owner;
    };
    struct File;

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out);
    static int Randomness(sqlite3_vfs* vfs, int n, char* out);
    static int Sleep(sqlite3_vfs* vfs, int micros);
    static int CurrentTime(sqlite3_vfs* vfs, double* out);
    static int GetLastError(sqlite3_vfs* vfs, int n, char* out);
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out);

    Shim shim_{};
    sqlite3_vfs* base_ = nullptr;  // the default VFS everything is forwarded to
    std::string name_;
    bool registered_ = false;
    std::atomic<std::uint64_t> syncs_{0};
    std::atomic<std::uint64_t> bytes_{0};
};

}  // namespace bt
