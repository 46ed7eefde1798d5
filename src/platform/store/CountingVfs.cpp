/*
 * Puts a counting layer between SQLite and its default VFS. SQLite passes the registered
 * sqlite3_vfs pointer to the static functions, which cast it back to the Shim to reach the owning
 * instance and its base VFS. Open gives each file a method table that forwards to the real file
 * stored behind it, and only writes, syncs and deletes touch the counters. The registration and
 * the open files hold raw pointers to the instance, so it must outlive them.
 */
#include "platform/store/CountingVfs.h"

#include <cstring>

namespace bt {
namespace {

// Atomic, so instances built on different threads still get different names, the first being
// "bt-counting-1".
std::atomic<int> nextVfsId{1};

}  // namespace

// Our file object: SQLite allocates szOsFile bytes for it; the real file lives right after.
struct CountingVfs::File {
    // Must stay the first member: SQLite sees only a sqlite3_file pointer, and Of casts it
    // straight back to File.
    sqlite3_file base;
    CountingVfs* owner;
    // Kept inside the file object because SQLite goes on using the table until the file is closed,
    // and its contents depend on what the real open supplied.
    sqlite3_io_methods methods;  // forwarding table, sized to the real file's version
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->Real(); }
};

// Fills the VFS record and registers it. With no default VFS it returns early, leaving the name
// empty and IsRegistered false, so callers should check that before opening a database.
CountingVfs::CountingVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    if (base_ == nullptr) return;
    name_ = "bt-counting-" + std::to_string(nextVfsId.fetch_add(1));
    sqlite3_vfs& v = shim_.vfs;
    shim_.owner = this;
    v.iVersion = 2;
    // Reserves room for our header plus the real file. Real() relies on this sum, since it points
    // just past the header.
    v.szOsFile = static_cast<int>(sizeof(CountingVfs::File)) + base_->szOsFile;
    v.mxPathname = base_->mxPathname;
    // SQLite keeps this pointer rather than a copy, so name_ must not change while the VFS is
    // registered.
    v.zName = name_.c_str();
    v.pAppData = nullptr;
    v.xOpen = &CountingVfs::Open;
    v.xDelete = &CountingVfs::Delete;
    v.xAccess = &CountingVfs::Access;
    v.xFullPathname = &CountingVfs::FullPathname;
    v.xDlOpen = nullptr;  // no extensions through this VFS
    v.xDlError = nullptr;
    v.xDlSym = nullptr;
    v.xDlClose = nullptr;
    v.xRandomness = &CountingVfs::Randomness;
    v.xSleep = &CountingVfs::Sleep;
    v.xCurrentTime = &CountingVfs::CurrentTime;
    v.xGetLastError = &CountingVfs::GetLastError;
    v.xCurrentTimeInt64 = &CountingVfs::CurrentTimeInt64;
    // The 0 leaves the default VFS as it was. Otherwise the next instance's
    // sqlite3_vfs_find(nullptr) would return this one, and its traffic would be counted here too.
    registered_ = sqlite3_vfs_register(&v, 0) == SQLITE_OK;
}

CountingVfs::~CountingVfs() {
    if (registered_) sqlite3_vfs_unregister(&shim_.vfs);
}

// Opens the real file in the space behind ours, then builds the forwarding table. When the real
// open sets no methods, ours stay null as well, which tells SQLite there is nothing to close.
int CountingVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
    CountingVfs* self = reinterpret_cast<Shim*>(vfs)->owner;
    auto* ours = reinterpret_cast<CountingVfs::File*>(file);
    sqlite3_file* real = ours->Real();
    // Clears the real file's pMethods too, so the null test after xOpen shows what that call did
    // and not leftover memory.
    std::memset(real, 0, static_cast<size_t>(self->base_->szOsFile));
    ours->owner = self;
    ours->base.pMethods = nullptr;
    int rc = self->base_->xOpen(self->base_, name, real, flags, out);
    // If the real open set its methods, SQLite will call xClose even after a failure.
    if (real->pMethods == nullptr) return rc;

    sqlite3_io_methods& m = ours->methods;
    std::memset(&m, 0, sizeof m);
    const sqlite3_io_methods* rm = real->pMethods;
    // SQLite reads the version to decide which methods it may call, so ours must not claim more
    // than the real file offers.
    m.iVersion = rm->iVersion;
    m.xClose = [](sqlite3_file* f) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xClose(r);
    };
    m.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xRead(r, buf, n, off);
    };
    m.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
        sqlite3_file* r = CountingVfs::File::R(f);
        int result = r->pMethods->xWrite(r, buf, n, off);
        // Counts the requested size only once the write has succeeded; a failed write adds
        // nothing.
        if (result == SQLITE_OK)
            CountingVfs::File::Of(f)->owner->bytes_ += static_cast<unsigned>(n);
        return result;
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xTruncate(r, size);
    };
    m.xSync = [](sqlite3_file* f, int syncFlags) {
        sqlite3_file* r = CountingVfs::File::R(f);
        // Counted before forwarding, so a sync that fails is included.
        ++CountingVfs::File::Of(f)->owner->syncs_;
        return r->pMethods->xSync(r, syncFlags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xFileSize(r, size);
    };
    m.xLock = [](sqlite3_file* f, int level) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xLock(r, level);
    };
    m.xUnlock = [](sqlite3_file* f, int level) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xUnlock(r, level);
    };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out2) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xCheckReservedLock(r, out2);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xFileControl(r, op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xSectorSize(r);
    };
    m.xDeviceCharacteristics = [](sqlite3_file* f) {
        sqlite3_file* r = CountingVfs::File::R(f);
        return r->pMethods->xDeviceCharacteristics(r);
    };
    // The shared-memory methods exist from version 2 on; for an older file they stay null from the
    // memset. Changes made through the mapped memory pass no counter.
    if (rm->iVersion >= 2) {
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out2) {
            sqlite3_file* r = CountingVfs::File::R(f);
            return r->pMethods->xShmMap(r, page, size, extend, out2);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags2) {
            sqlite3_file* r = CountingVfs::File::R(f);
            return r->pMethods->xShmLock(r, offset, n, flags2);
        };
        m.xShmBarrier = [](sqlite3_file* f) {
            sqlite3_file* r = CountingVfs::File::R(f);
            r->pMethods->xShmBarrier(r);
        };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            sqlite3_file* r = CountingVfs::File::R(f);
            return r->pMethods->xShmUnmap(r, deleteFlag);
        };
    }
    // Memory-mapped reads arrive with version 3, guarded in the same way.
    if (rm->iVersion >= 3) {
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out2) {
            sqlite3_file* r = CountingVfs::File::R(f);
            return r->pMethods->xFetch(r, off, n, out2);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
            sqlite3_file* r = CountingVfs::File::R(f);
            return r->pMethods->xUnfetch(r, off, p);
        };
    }
    // Set last, once the table is complete: from here SQLite treats the file as open and will call
    // xClose, even if rc is an error.
    ours->base.pMethods = &m;
    return rc;
}

int CountingVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    CountingVfs* self = reinterpret_cast<Shim*>(vfs)->owner;
    if (syncDir) ++self->syncs_;  // the default VFS syncs the folder after unlinking
    return self->base_->xDelete(self->base_, name, syncDir);
}

// This and the forwarders below hand the base VFS its own pointer, not the shim's, because its
// functions may read their own record through it.
int CountingVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xAccess(b, name, flags, out);
}

int CountingVfs::FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xFullPathname(b, name, n, out);
}

int CountingVfs::Randomness(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xRandomness(b, n, out);
}

int CountingVfs::Sleep(sqlite3_vfs* vfs, int micros) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xSleep(b, micros);
}

int CountingVfs::CurrentTime(sqlite3_vfs* vfs, double* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xCurrentTime(b, out);
}

// A base without xGetLastError yields 0 and leaves the buffer untouched.
int CountingVfs::GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    return b->xGetLastError != nullptr ? b->xGetLastError(b, n, out) : 0;
}

int CountingVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    sqlite3_vfs* b = reinterpret_cast<Shim*>(vfs)->owner->base_;
    if (b->iVersion >= 2 && b->xCurrentTimeInt64 != nullptr) return b->xCurrentTimeInt64(b, out);
    // Fallback for a base that only has the floating-point clock: days become milliseconds at
    // 86,400,000 a day, so 2.5 days gives 216,000,000.
    double days = 0;
    int rc = b->xCurrentTime(b, &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

}  // namespace bt
