#pragma once
// PakSet: loaded archives seen as one tree of paths. When several archives hold a path the one
// added last wins; folders list the union of their children in every archive; a removal marker
// hides the path, and everything below it, of every archive added before its own. The global
// set Paks stands in front of the disk for every open by name (File::read).
//
// The merged table is rebuilt from the list of archives (rebuild, or add and remove with
// rebuild); an archive added without a rebuild is not seen until the next one. Elements point
// at the archives' entries, so the table is valid only while the list is unchanged.
//
// Threads: add, remove and rebuild change the list and the table under the set's lock (an
// archive is loaded and freed outside it). find takes no lock: a caller that may run while
// another thread changes the set holds lock() for the look-up and for as long as it reads the
// element. Archives are shared: the set holds each, and every File opened on one of its
// entries holds it too, so removing an archive frees it only when its last entry File closes.
#include <memory>

#include "file/Pak.h"
#include "memory/Memc.h"
#include "thread/SyncLock.h"

namespace XN {
struct Cipher;

// One element of the merged table.
struct MergedFile {
  const Pak *pak = nullptr;        // the archive added last that holds the path
  const PakFile *file = nullptr;   // its entry (never a removal marker)
  Int first_child = 0, children_num = 0;  // in the merged table; 0 and 0 without children
};

// One archive of the list.
struct LoadedPak {
  std::shared_ptr<Pak> pak;
  Str name;     // as added; empty for an archive added from memory
  Long offset;  // the offset added at; for memory, the block's address
};

class PakSet {
 public:
  PakSet() = default;
  ~PakSet() { del(); }
  PakSet(const PakSet &) = delete;
  PakSet &operator=(const PakSet &) = delete;

  // Loads the archive at offset of name (Pak::load) and appends it; rebuilds when asked.
  // False, with the set unchanged, when the load fails.
  Bool addTry(const Str &name, Cipher *cipher = nullptr, Bool rebuild = true, Long offset = 0);
  // addTry; on failure the program stops with "Can't load pak \"name\"".
  void add(const Str &name, Cipher *cipher = nullptr, Bool rebuild = true, Long offset = 0);
  // The same for an archive held in memory (the block must outlive its use in the set); the
  // stop says "Can't load pak from memory".
  Bool addMemTry(CPtr data, Int size, Cipher *cipher = nullptr, Bool rebuild = true);
  void addMem(CPtr data, Int size, Cipher *cipher = nullptr, Bool rebuild = true);
  // Takes out the archive added last under that name (ComparePath: any case, '/' equal to
  // '\', one trailing separator ignored) and offset, or from that memory block, and rebuilds.
  // False, with nothing rebuilt, when none matches or the name or address is empty.
  Bool remove(const Str &name, Long offset = 0);
  Bool removeMem(CPtr data);
  void rebuild();
  // Empties the set: no elements, every archive let go.
  void del();

  // The element of a path (split as Pak::find) or the root element named by the identifier's
  // file-name text; null when absent. No lock is taken.
  const MergedFile *find(CChar *path) const;
  const MergedFile *find(const UID &id) const;
  // The full name of element i within its archive; empty for a bad index.
  Str fullName(Int i) const;
  // data_size (or data_size_compressed) of the element's entry and of every element below it;
  // 0 for a bad index.
  Long totalSize(const MergedFile &m, Bool compressed = false) const;
  Long totalSize(Int i, Bool compressed = false) const;

  Int rootCount() const { return root_count_; }
  const Memc<MergedFile> &files() const { return files_; }
  const Memc<LoadedPak> &paks() const { return paks_; }
  SyncLock &lock() const { return lock_; }

 private:
  Bool append(std::shared_ptr<Pak> &pak, const Str &name, Long offset, Bool rebuild);
  Bool removeAt(const Str &name, Long offset);

  Int root_count_ = 0;
  mutable SyncLock lock_;
  Memc<LoadedPak> paks_;
  Memc<MergedFile> files_;
};

// The engine's archive set, in front of the disk for every open by name.
extern PakSet Paks;
}  // namespace XN
