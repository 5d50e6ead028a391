#include "sql/SQLiteVFS.h"

#include <sqlite3.h>

#include <new>

#include "file/File.h"
#include "memory/Memory.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// The record SQLite allocates for each open file: its header, then the engine's File on the
// heap (a File is far larger than a pointer, and its size is no business of SQLite's).
struct OpenFile {
  sqlite3_file base;
  File *file;
};
File &FileOf(sqlite3_file *f) { return *reinterpret_cast<OpenFile *>(f)->file; }

int Close(sqlite3_file *f) {
  OpenFile *open = reinterpret_cast<OpenFile *>(f);
  delete open->file;
  open->file = nullptr;
  return SQLITE_OK;
}

int Read(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset) {
  File &file = FileOf(f);
  if (amount < 0) return SQLITE_IOERR_READ;
  const Int got = offset >= 0 && file.pos(offset) ? file.getBytes(buffer, amount) : 0;
  if (got == amount) return SQLITE_OK;
  // SQLite expects the part not read to be zeros.
  const Int have = got > 0 ? got : 0;
  Zero(static_cast<Byte *>(buffer) + have, amount - have);
  return have ? SQLITE_IOERR_SHORT_READ : SQLITE_IOERR_READ;
}

int Write(sqlite3_file *, const void *, int, sqlite3_int64) { return SQLITE_IOERR_WRITE; }
int Truncate(sqlite3_file *, sqlite3_int64) { return SQLITE_OK; }
int Sync(sqlite3_file *, int) { return SQLITE_OK; }
int FileSize(sqlite3_file *f, sqlite3_int64 *size) {
  *size = FileOf(f).size();
  return SQLITE_OK;
}
int Lock(sqlite3_file *, int) { return SQLITE_OK; }
int CheckReservedLock(sqlite3_file *, int *out) {
  *out = 0;
  return SQLITE_OK;
}
int FileControl(sqlite3_file *, int, void *) { return SQLITE_OK; }
int SectorSize(sqlite3_file *) { return 0; }
int DeviceCharacteristics(sqlite3_file *) { return 0; }

// Version 1: the later members (shared memory, memory mapping) stay null.
sqlite3_io_methods MethodsV1() {
  sqlite3_io_methods m{};
  m.iVersion = 1;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Lock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  return m;
}
const sqlite3_io_methods Methods = MethodsV1();

int Open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *out_flags) {
  if (out_flags) *out_flags = flags;
  OpenFile *open = reinterpret_cast<OpenFile *>(f);
  // The methods are set even when the open fails, so that SQLite's close frees the File.
  open->base.pMethods = &Methods;
  open->file = new File;
  return name && open->file->read(FromUTF8(name)) ? SQLITE_OK : SQLITE_CANTOPEN;
}
int Delete(sqlite3_vfs *, const char *, int) { return SQLITE_IOERR_DELETE; }
// Every file is reported absent, so SQLite never looks for a journal.
int Access(sqlite3_vfs *, const char *, int, int *out) {
  *out = 0;
  return SQLITE_OK;
}
// Copies at most `size` bytes including the terminating zero.
void CopyCut(char *out, int size, const char *text) {
  if (size <= 0) return;
  Int n = 0;
  while (n < size - 1 && text[n]) n++;
  Copy(out, text, n);
  out[n] = 0;
}
int FullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
  CopyCut(out, size, name);
  return SQLITE_OK;
}
void *DlOpen(sqlite3_vfs *, const char *) { return nullptr; }
void DlError(sqlite3_vfs *, int size, char *out) { CopyCut(out, size, "Loadable extensions are not supported"); }
void (*DlSym(sqlite3_vfs *, void *, const char *))(void) { return nullptr; }
void DlClose(sqlite3_vfs *, void *) {}

// Version 1; randomness, sleep and the current time are SQLite's own, set at registration.
sqlite3_vfs VfsV1() {
  sqlite3_vfs m{};
  m.iVersion = 1;
  m.szOsFile = Int(sizeof(OpenFile));
  m.mxPathname = 2048;
  m.zName = SQLiteVFSName;
  m.xOpen = Open;
  m.xDelete = Delete;
  m.xAccess = Access;
  m.xFullPathname = FullPathname;
  m.xDlOpen = DlOpen;
  m.xDlError = DlError;
  m.xDlSym = DlSym;
  m.xDlClose = DlClose;
  return m;
}
sqlite3_vfs Vfs = VfsV1();
Bool Registered = false;
}  // namespace

void SQLiteVFSAdd() {
  if (sqlite3_vfs *standard = sqlite3_vfs_find(nullptr)) {
    Vfs.xRandomness = standard->xRandomness;
    Vfs.xSleep = standard->xSleep;
    Vfs.xCurrentTime = standard->xCurrentTime;
  }
  Registered = sqlite3_vfs_register(&Vfs, 0) == SQLITE_OK;
}

// A program that never registered it (the editor) does not start SQLite just to remove it.
void SQLiteVFSUnregister() {
  if (Registered) sqlite3_vfs_unregister(&Vfs);
  Registered = false;
}

}  // namespace XN
