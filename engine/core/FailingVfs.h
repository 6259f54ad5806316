// Test helper: an SQLite VFS that wraps the default one and fails writes on demand, so that a
// test can give the preference store a full disk, a write error or a read-only file system
// while running as root. It is the default VFS for its lifetime; one at a time.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <set>

namespace engine {

class FailingVfs {
public:
    FailingVfs() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_.iVersion = 2;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "kestrel-failing";
        vfs_.pAppData = this;
        vfs_.xOpen = &FailingVfs::openFile;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
            FailingVfs& self = of(v);
            if (self.readOnly_) return SQLITE_IOERR_DELETE;
            return self.real_->xDelete(self.real_, name, syncDir);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            FailingVfs& self = of(v);
            const int rc = self.real_->xAccess(self.real_, name, flags, out);
            if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && self.readOnly_) *out = 0;
            return rc;
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return of(v).real_->xFullPathname(of(v).real_, name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) {
            return of(v).real_->xDlOpen(of(v).real_, name);
        };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) {
            of(v).real_->xDlError(of(v).real_, n, out);
        };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* lib, const char* name) {
            return of(v).real_->xDlSym(of(v).real_, lib, name);
        };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* lib) { of(v).real_->xDlClose(of(v).real_, lib); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
            return of(v).real_->xRandomness(of(v).real_, n, out);
        };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return of(v).real_->xSleep(of(v).real_, us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) {
            return of(v).real_->xCurrentTime(of(v).real_, out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
            return of(v).real_->xGetLastError(of(v).real_, n, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return of(v).real_->xCurrentTimeInt64(of(v).real_, out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    /// After `bytesFirst` more bytes have been written, every write fails with `rc` (a full
    /// disk: SQLITE_FULL; a failing card: SQLITE_IOERR_WRITE).
    void failWrites(int rc, int64_t bytesFirst = 0) {
        failRc_ = rc;
        budget_ = bytesFirst;
    }
    /// The file system turns read-only: files open read-only, none can be created or deleted,
    /// and writes to files already open fail with SQLITE_READONLY.
    void setReadOnly(bool on) { readOnly_ = on; }
    /// Space is back and the file system writable again.
    void heal() {
        failRc_ = SQLITE_OK;
        readOnly_ = false;
    }
    /// True when an open database or write-ahead log holds writes no sync has covered yet.
    bool unsyncedWrites() const {
        for (const File* f : files_)
            if (f->unsynced) return true;
        return false;
    }

private:
    struct File {
        sqlite3_file base;
        FailingVfs* vfs;
        bool tracked;   ///< a database or its log, whose syncs are watched
        bool unsynced;  ///< written since its last sync
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static_assert(sizeof(File) % 8 == 0, "the wrapped file follows, 8-byte aligned");

    static FailingVfs& of(sqlite3_vfs* v) { return *static_cast<FailingVfs*>(v->pAppData); }
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

    /// The error of a write of `bytes`, or SQLITE_OK when it may go through.
    int writeFault(int64_t bytes) {
        if (readOnly_) return SQLITE_READONLY;
        if (failRc_ == SQLITE_OK) return SQLITE_OK;
        if (budget_ < bytes) return failRc_;
        budget_ -= bytes;
        return SQLITE_OK;
    }

    static int openFile(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags,
                        int* outFlags) {
        FailingVfs& self = of(v);
        File& f = of(file);
        f.base.pMethods = nullptr;
        if (self.readOnly_ && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = self.real_->xOpen(self.real_, name, f.real(), flags, outFlags);
        if (!f.real()->pMethods) return rc;
        f.base.pMethods = &kMethods;
        f.vfs = &self;
        f.tracked = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
        f.unsynced = false;
        self.files_.insert(&f);
        return rc;
    }

    static const sqlite3_io_methods* methods(sqlite3_file* f) { return of(f).real()->pMethods; }

    static const sqlite3_io_methods kMethods;  ///< forwards to the wrapped file

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    std::set<File*> files_;  ///< open files, for unsyncedWrites()
    int failRc_ = SQLITE_OK;
    int64_t budget_ = 0;  ///< bytes that may still be written before writes fail
    bool readOnly_ = false;
};

inline const sqlite3_io_methods FailingVfs::kMethods = {
    3,
    [](sqlite3_file* f) {
        of(f).vfs->files_.erase(&of(f));
        return methods(f)->xClose(of(f).real());
    },
    [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
        return methods(f)->xRead(of(f).real(), out, n, at);
    },
    [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
        if (const int rc = of(f).vfs->writeFault(n); rc != SQLITE_OK) return rc;
        of(f).unsynced |= of(f).tracked;
        return methods(f)->xWrite(of(f).real(), in, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
        // Not a write to sync: a lost truncation leaves bytes an earlier sync covered.
        if (of(f).vfs->readOnly_) return SQLITE_READONLY;
        return methods(f)->xTruncate(of(f).real(), size);
    },
    [](sqlite3_file* f, int flags) {
        const int rc = methods(f)->xSync(of(f).real(), flags);
        if (rc == SQLITE_OK) of(f).unsynced = false;
        return rc;
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return methods(f)->xFileSize(of(f).real(), size); },
    [](sqlite3_file* f, int lock) { return methods(f)->xLock(of(f).real(), lock); },
    [](sqlite3_file* f, int lock) { return methods(f)->xUnlock(of(f).real(), lock); },
    [](sqlite3_file* f, int* out) { return methods(f)->xCheckReservedLock(of(f).real(), out); },
    [](sqlite3_file* f, int op, void* arg) {
        return methods(f)->xFileControl(of(f).real(), op, arg);
    },
    [](sqlite3_file* f) { return methods(f)->xSectorSize(of(f).real()); },
    [](sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(of(f).real()); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return methods(f)->xShmMap(of(f).real(), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return methods(f)->xShmLock(of(f).real(), offset, n, flags);
    },
    [](sqlite3_file* f) { methods(f)->xShmBarrier(of(f).real()); },
    [](sqlite3_file* f, int deleteFlag) { return methods(f)->xShmUnmap(of(f).real(), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return methods(f)->xFetch(of(f).real(), at, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* page) {
        return methods(f)->xUnfetch(of(f).real(), at, page);
    },
};

}  // namespace engine
