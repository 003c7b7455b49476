#pragma once

// SQLite file systems that fail the way a real device can, for tests that must hold whoever runs them (a
// read-only file means nothing to root). Each wraps the platform's own VFS and is registered, under its
// name, the first time it is asked for:
//   ReadOnly  - every file is opened with SQLite's read-only flags and no new file can be made, as with a
//               file and folder the program may not write;
//   DiskFull  - every write fails with SQLITE_FULL;
//   ReadError - every read fails with SQLITE_IOERR_READ;
//   WriteError - every write fails with SQLITE_IOERR_WRITE.
// One more, "kd-fault-later", works as the platform's own until a test sets a fault on it, as a disk that
// fills up or starts failing while the game runs.

#include <sqlite3.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace kd::test {

enum class Fault { ReadOnly, DiskFull, ReadError, WriteError };

namespace faultvfs {

struct Vfs {
    sqlite3_vfs vfs; // first, so SQLite's pointer is ours
    sqlite3_vfs* real;
    std::optional<Fault> fault;
    std::string name;
};

struct File {
    sqlite3_file base; // first, for the same reason
    sqlite3_file* real;
    const Vfs* vfs;
};

inline sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
// Read at each call, so a fault set later reaches files already open.
inline std::optional<Fault> faultOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->vfs->fault; }

inline int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
inline int read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (faultOf(f) == Fault::ReadError) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
inline int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (faultOf(f) == Fault::DiskFull) return SQLITE_FULL;
    if (faultOf(f) == Fault::ReadOnly) return SQLITE_READONLY;
    if (faultOf(f) == Fault::WriteError) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
inline int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
inline int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
inline int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
inline int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
inline int checkReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
inline int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
inline int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
inline int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
inline int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
inline void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

// Version 2: shared memory but no memory-mapped reads, which would go round xRead.
inline const sqlite3_io_methods kMethods = {
    2,
    close,
    read,
    write,
    truncate,
    sync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    nullptr,
    nullptr,
};

inline int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const Vfs& self = *reinterpret_cast<Vfs*>(vfs);
    File& f = *reinterpret_cast<File*>(file);
    f.base.pMethods = nullptr;
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    f.vfs = &self;
    if (self.fault == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        int there = 0;
        if (name && self.real->xAccess(self.real, name, SQLITE_ACCESS_EXISTS, &there) == SQLITE_OK && !there)
            return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = self.real->xOpen(self.real, name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (f.real->pMethods) f.real->pMethods->xClose(f.real);
        return rc;
    }
    f.base.pMethods = &kMethods;
    return SQLITE_OK;
}

inline int access(sqlite3_vfs* vfs, const char* name, int what, int* out) {
    const Vfs& self = *reinterpret_cast<Vfs*>(vfs);
    const int rc = self.real->xAccess(self.real, name, what, out);
    if (rc == SQLITE_OK && what == SQLITE_ACCESS_READWRITE && self.fault == Fault::ReadOnly) *out = 0;
    return rc;
}

inline const char* nameOf(std::optional<Fault> fault) {
    if (!fault) return "later";
    switch (*fault) {
    case Fault::ReadOnly: return "read-only";
    case Fault::DiskFull: return "full";
    case Fault::ReadError: return "read-error";
    case Fault::WriteError: return "write-error";
    }
    return "?";
}

// `fault` none: the one whose fault a test sets while it runs.
inline Vfs& registered(std::optional<Fault> fault) {
    static Vfs vfses[5];
    Vfs& v = vfses[fault ? static_cast<int>(*fault) + 1 : 0];
    if (!v.name.empty()) return v;
    sqlite3_vfs* platform = sqlite3_vfs_find(nullptr);
    if (!platform) throw std::runtime_error("no SQLite VFS to wrap");
    v.real = platform;
    v.fault = fault;
    v.name = std::string("kd-fault-") + nameOf(fault);
    // The platform's own calls for everything but opening and asking about files.
    v.vfs = *platform;
    v.vfs.pNext = nullptr;
    v.vfs.zName = v.name.c_str();
    v.vfs.szOsFile = static_cast<int>(sizeof(File)) + platform->szOsFile;
    v.vfs.xOpen = open;
    v.vfs.xAccess = access;
    if (sqlite3_vfs_register(&v.vfs, 0) != SQLITE_OK) throw std::runtime_error("cannot register " + v.name);
    return v;
}

} // namespace faultvfs

// The name of the VFS that fails with `fault`, registered on first use.
inline std::string faultVfs(Fault fault) { return faultvfs::registered(fault).name; }

// A file system that works until fail() is called, and works again once the object goes (each test starts
// on a sound disk).
class LaterFault {
public:
    LaterFault() { faultvfs::registered(std::nullopt).fault.reset(); }
    ~LaterFault() { faultvfs::registered(std::nullopt).fault.reset(); }
    LaterFault(const LaterFault&) = delete;
    LaterFault& operator=(const LaterFault&) = delete;

    std::string vfs() const { return faultvfs::registered(std::nullopt).name; }
    void fail(Fault fault) { faultvfs::registered(std::nullopt).fault = fault; }
};

} // namespace kd::test
