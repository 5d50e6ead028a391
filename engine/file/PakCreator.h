#pragma once
// The machinery behind Pak::create (PakCreate.h): the tree built from records, the candidate
// items of one level, and PakCreator, which turns items into the entry table and writes the
// archive. Internal to the archive code.
//
// A PakCreator lives for one creation on the calling thread. Collection (addEntry,
// addChildren) runs before any worker exists. While writing, each worker of the pool uses only
// its own PakWorkerBuffer and prepares (hashes, compresses) the entries it takes; it publishes
// an entry by setting its done flag, after which only the writer touches that entry. The memory
// budget, the flags failed, header_changed and offsets_changed, the done flags and current are
// atomic.
#include "file/Compress.h"
#include "file/FileReplace.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "thread/SyncEvent.h"
#include "thread/ThreadPool.h"

namespace XN {
// One node of the tree built from records; children point into the tree's node store.
struct PakTreeNode {
  Bool present = true;  // false: a removal marker
  Bool compressed = false, compress = true;
  Int type = FILE_KIND_FILE;
  Str name;  // one component
  File *data = nullptr;
  Str data_name;
  UInt data_hash = 0;
  DateTime modify_time_utc;
  Memc<PakTreeNode *> children;
};

// The records applied in list order.
class PakTree {
 public:
  explicit PakTree(const DateTime &now) : now_(now) {}
  // False, with nothing changed, for a name that is empty or has an empty, "." or ".."
  // last component, or a "." or ".." component on the way.
  Bool apply(const PakFileData &record);
  const Memc<PakTreeNode *> &roots() const { return roots_; }

 private:
  PakTreeNode &newFolder(Memc<PakTreeNode *> &list, const Str &name);
  Memb<PakTreeNode> nodes_{64};
  Memc<PakTreeNode *> roots_;
  DateTime now_;
};

enum PAK_SOURCE : Byte { PAK_SOURCE_DISK = 1, PAK_SOURCE_NODE = 2 };

// One candidate entry of a level.
struct PakSourceItem {
  PAK_SOURCE source = PAK_SOURCE_DISK;
  Str path;  // a disk item's full path, a node's name
  Str name;  // the entry's name: the path's base name, a node's name
  FileInfo info;
  const PakTreeNode *node = nullptr;
};
// A level's items, added under the filter and ".DS_Store" rules, then sorted by entry name and
// freed of repeated paths (sortUnique).
struct PakSourceItems {
  Memc<PakSourceItem> items;
  PakFilter filter = nullptr;

  void addDisk(const Str &path, const FileInfo &info);
  void addNode(const PakTreeNode &node);
  void sortUnique();
};

// One entry being created.
struct PakCreateEntry {
  Int index = 0;
  PakFile file;  // name filled when the table is made
  Int done = 0;  // set by whoever prepared it, atomic
  PAK_SOURCE source = PAK_SOURCE_DISK;
  Str name;
  Str source_path;  // the disk path, or the node's data_name
  File *node_data = nullptr;
  File processed;   // the compressed bytes until they are written
};

struct PakWorkerBuffer {
  File source;  // reads an entry's data
  Str error;
  SyncEvent wake;
};

class PakCreator {
 public:
  PakCreator(Pak &pak, UInt flags, Cipher *source_cipher, COMPRESS_TYPE compression, Int level, Str *error, PakProgress *progress);
  ~PakCreator();

  // The creation's own checks before anything is collected: false with the message set.
  Bool usable();
  // Collection of the root items (sorted here) and everything below them, with the roots'
  // filter; false (message set) when a source cannot be stored.
  Bool addRoots(PakSourceItems &roots);
  Bool create(const Str &name, Cipher *cipher);
  Bool stopped();  // the stop test: error "Stopped on user request"

 private:
  Bool addEntry(const PakSourceItem &item, Int parent);
  Bool addChildren(const PakSourceItem &item, Int index);
  Bool addLevel(const PakSourceItems &level, Int parent);
  Bool checkSize(Long size, const Str &name);
  void fillPak(const Str &name, Cipher *cipher);
  Bool writeHeader(Cipher *cipher);
  Bool writeEntry(Int i, Cipher *cipher, File &reader);
  Bool packInPlace(PakCreateEntry &e, File &src, Cipher *cipher);
  Bool compressible(const PakCreateEntry &e) const;
  Str storeMessage(Int i) const;
  Bool writeAll(Cipher *cipher);
  Bool finish(const Str &name, Cipher *cipher);
  Bool fail();  // the general failure path, keeping the error text
  Bool failWith(const Str &message);
  Bool workerFailure();
  void report(Long budget);
  void startPool();
  static void ProcessJob(Ptr data, Ptr user, Int thread_index);
  void processFile(Int i, PakWorkerBuffer &buffer);
  Bool reserve(Int i, Long need, PakWorkerBuffer &buffer);
  void giveBack(Long bytes);
  void markDone(PakCreateEntry &entry);
  void wakeAll();
  File *openSource(PakCreateEntry &entry, File &reader);
  Str sourceName(Int i) const;
  Bool stopRequested() const;
  File &archive() { return target_.file(); }

  Int failed_ = 0, header_changed_ = 0, offsets_changed_ = 0, current_ = -1;
  UInt flags_;
  PakFilter filter_ = nullptr;
  Long budget_ = 0, budget_start_ = 0;  // budget_start_ - budget_ is what the workers hold
  PakProgress *progress_;
  Str *error_;
  Memb<PakCreateEntry> entries_{256};
  Pak &pak_;
  Cipher *source_cipher_;
  COMPRESS_TYPE compression_;
  Int level_;
  SyncEvent done_;
  ThreadPool pool_;
  Memb<PakWorkerBuffer> buffers_{8};
  FileReplace target_;  // the archive, written as a sibling of its name until finish
  Long data_area_ = 0;
};

// The message of a target that cannot be created.
Str PakCantWriteMessage(const Str &name);
}  // namespace XN
