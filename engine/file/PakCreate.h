#pragma once
// What archive creation (Pak::create, Pak.h) takes besides names: the creation flags, the
// records that describe entries one by one, the progress shared with the caller, and the calls
// through which creation asks the system for memory and processors (a test installs its own).
//
// Creation writes the archive as a sibling "name@new", flushes it to the disk and renames it
// over name only when everything succeeded (FileReplace.h), so a failure, a stop or a power loss
// never destroys an existing archive of that name; on failure only the sibling is deleted. A
// read-only file of that name is refused before anything is written. Files up to 16 MiB are
// compressed on a private pool of up to one worker per processor thread, each worker charged the
// codec's memory against a budget of the available physical memory (at most 2^31 - 1 bytes) and
// each prepared entry its data size until written; larger files are compressed by the calling
// thread straight into the archive (through fixed pieces for zlib and LZMA, so no entry is held
// whole). The calling thread writes the entries strictly in table order, so the bytes written do
// not depend on the number of workers. Sources of 4 GiB or more are refused before anything is
// written (entry sizes are 32-bit), and so is method COMPRESS_LZHAM, which this build lacks.
//
// Records (PakFileData) are read, never changed; they and the Files they hold must live until
// the creation returns. Failures are a false result with an English message in the caller's
// error text; nothing stops the program.
#include <atomic>

#include "file/File.h"
#include "file/FileInfo.h"

namespace XN {
enum PAK_CREATE_FLAG : UInt {
  PAK_SHORTEN = 1,   // one source that is a drive or folder: its contents become the roots
  PAK_NO_DATA = 2,   // write the header only (no compression)
  PAK_NO_FILE = 4,   // write nothing; only the Pak receives the header (implies PAK_NO_DATA)
  PAK_SET_HASH = 8,  // compute data_hash (xxHash32 of the data) where it is 0
};

enum PAK_DATA_MODE : Int {
  PAK_DATA_REPLACE,       // add the entry, or replace the one of that path
  PAK_DATA_DROP,          // remove the entry of that path and everything below it
  PAK_DATA_MARK_REMOVED,  // write a removal marker for the path
};

// Shared with the caller, who may set stop from any thread; the creation reads it before
// starting, before writing and before each entry, and the workers before each entry.
struct PakProgress {
  std::atomic<Bool> stop{false};
  std::atomic<Flt> progress{0};  // the written share of the data, 0 to 1

  // True when stop is set; error (when given) then becomes "Stopped on user request".
  Bool wantStop(Str *error) const;
};

// One entry to create. Records apply in list order: a later record of the same path (any
// letter case) overrides an earlier one.
struct PakFileData {
  PAK_DATA_MODE mode = PAK_DATA_REPLACE;
  Str name;  // the full path inside the archive, components separated by '/' or '\'
  UInt data_hash = 0;
  DateTime modify_time_utc;
  File data;       // the entry's bytes from position 0 (when data_name is empty)
  Str data_name;   // else the file of that name (the archive set first, then the disk)
  Int type = FILE_KIND_FILE;  // FILE_KIND_FOLDER makes a folder, FILE_KIND_ALT_FILE the second file kind
  Bool compressed = false;    // the bytes are already a compressed stream (Compress.h)
  Bool compress = true;       // false: stored as given (PAK_FILE_NO_COMPRESS)
};

// The system facts creation sizes its pool by. The base class asks the system; a replacement
// derives from it. Called on the creating thread, except charged, which the workers call too.
struct PakCreateCalls {
  virtual ~PakCreateCalls() = default;
  // Physical memory available now (MemoryStatus); 0 when the system does not answer.
  virtual ULong availableMemory();
  virtual Int processorThreads();  // Cpu.threads
  // The memory charged to the workers changed: bytes is what they hold now (codec memory and
  // entries prepared but not yet written). Any thread; the base does nothing.
  virtual void charged(Long bytes);
};
PakCreateCalls &PakCreateCallsUsed();
// Installs calls (null: the system's again). Only while no creation runs.
void PakCreateCallsSet(PakCreateCalls *calls);
}  // namespace XN
