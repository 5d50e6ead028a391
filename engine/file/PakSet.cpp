// PakSet: the list of archives, the merge into one table, and the look-ups over it.
#include "file/PakSet.h"

#include "services/ErrorExit.h"
#include "base/InitOrder.h"
#include "file/PakTree.h"
#include "string/Concat.h"
#include "string/TextCompare.h"

namespace XN {
__attribute__((init_priority(InitArchives))) PakSet Paks;

// The entries [first, first + num) of archive `archive` that lie under one merged element.
struct PakChildRange {
  Int archive, first, num;
};

// An element of the level being merged, with the child ranges its archives gave it.
struct PakLevelElm {
  const Pak *pak;
  const PakFile *file;
  Memc<PakChildRange> children;
};
static Int ComparePakLevelElm(const PakLevelElm &a, const PakLevelElm &b) { return Compare(a.file->name, b.file->name); }

// A level still to merge: the element it belongs under (-1: the roots) and its ranges.
struct PakMergeTask {
  Int parent;
  Memc<PakChildRange> ranges;
};

// Merges the ranges of one level in archive order: a later entry takes the element of the same
// name, a removal marker takes it out, and new names join the level after each range.
static void PakMergeLevel(const Memc<LoadedPak> &paks, const Memc<PakChildRange> &ranges, Memc<PakLevelElm> &level) {
  Memc<PakLevelElm> added;
  for (const PakChildRange &r : ranges) {
    const Pak &pak = *paks[r.archive].pak;
    for (Int k = r.first; k < r.first + r.num; k++) {
      const PakFile &e = pak.entry(k);
      Int found = PakSearch(0, level.elms(), e.name, [&](Int i) { return level[i].file->name; });
      if (e.flags & PAK_FILE_REMOVED) {
        if (found >= 0) level.remove(found, true);
        continue;
      }
      PakLevelElm &elm = found >= 0 ? level[found] : added.New();
      elm.pak = &pak;
      elm.file = &e;
      if (e.children_num) elm.children.New() = {r.archive, e.first_child, e.children_num};
    }
    for (PakLevelElm &elm : added) Swap(level.New(), elm);
    added.clear();
    level.sort(ComparePakLevelElm);
  }
}

// Levels are placed contiguously and the levels below follow depth first, as a recursive merge
// would place them, but through a work list: a deep archive cannot exhaust the stack.
void PakSet::rebuild() {
  SyncLocker locker(lock_);
  Memc<MergedFile> table;
  Memc<PakMergeTask> tasks;
  PakMergeTask &roots = tasks.New();
  roots.parent = -1;
  for (Int a = 0; a < paks_.elms(); a++) roots.ranges.New() = {a, 0, paks_[a].pak->rootCount()};
  Int root_count = 0;
  while (tasks.elms()) {
    PakMergeTask task;
    Swap(task, tasks.last());
    tasks.removeLast();
    Memc<PakLevelElm> level;
    PakMergeLevel(paks_, task.ranges, level);
    Int first = table.elms();
    if (task.parent < 0) root_count = level.elms();
    else if (level.elms()) table[task.parent].first_child = first, table[task.parent].children_num = level.elms();
    for (const PakLevelElm &elm : level) table.New() = {elm.pak, elm.file, 0, 0};
    for (Int i = level.elms() - 1; i >= 0; i--)
      if (level[i].children.elms()) {
        PakMergeTask &child = tasks.New();
        child.parent = first + i;
        Swap(child.ranges, level[i].children);
      }
  }
  Swap(files_, table);
  root_count_ = root_count;
}

Bool PakSet::append(std::shared_ptr<Pak> &pak, const Str &name, Long offset, Bool rebuild_now) {
  {
    SyncLocker locker(lock_);
    LoadedPak &loaded = paks_.New();
    loaded.pak = pak;
    loaded.name = name;
    loaded.offset = offset;
  }
  if (rebuild_now) rebuild();
  return true;
}

Bool PakSet::addTry(const Str &name, Cipher *cipher, Bool rebuild_now, Long offset) {
  auto pak = std::make_shared<Pak>();
  return pak->load(name, cipher, offset) && append(pak, name, offset, rebuild_now);
}

void PakSet::add(const Str &name, Cipher *cipher, Bool rebuild_now, Long offset) {
  if (!addTry(name, cipher, rebuild_now, offset)) ErrorExit(Str(u"Can't load pak \"") + name + u"\"");
}

Bool PakSet::addMemTry(CPtr data, Int size, Cipher *cipher, Bool rebuild_now) {
  auto pak = std::make_shared<Pak>();
  return pak->loadMem(data, size, cipher) && append(pak, Str(), Long(reinterpret_cast<uintptr_t>(data)), rebuild_now);
}

void PakSet::addMem(CPtr data, Int size, Cipher *cipher, Bool rebuild_now) {
  if (!addMemTry(data, size, cipher, rebuild_now)) ErrorExit(u"Can't load pak from memory");
}

// The archive leaves the list under the lock; it is let go outside it (and freed there, unless
// an open entry File still holds it).
Bool PakSet::removeAt(const Str &name, Long offset) {
  std::shared_ptr<Pak> gone;
  {
    SyncLocker locker(lock_);
    for (Int i = paks_.elms() - 1; i >= 0; i--) {
      LoadedPak &loaded = paks_[i];
      if (loaded.offset == offset && !ComparePath(static_cast<CChar *>(loaded.name), static_cast<CChar *>(name))) {
        gone = loaded.pak;
        paks_.remove(i, true);
        break;
      }
    }
    if (!gone) return false;
    rebuild();
  }
  return true;
}

Bool PakSet::remove(const Str &name, Long offset) { return name.length() && removeAt(name, offset); }
Bool PakSet::removeMem(CPtr data) { return data && removeAt(Str(), Long(reinterpret_cast<uintptr_t>(data))); }

void PakSet::del() {
  Memc<LoadedPak> gone;
  {
    SyncLocker locker(lock_);
    files_.del();
    root_count_ = 0;
    Swap(gone, paks_);
  }
}

const MergedFile *PakSet::find(CChar *path) const {
  return PakFindPath(path, files_.data(), root_count_, [](const MergedFile &m) { return m.file->name; });
}

const MergedFile *PakSet::find(const UID &id) const {
  if (!id.valid()) return nullptr;
  Char name[UID::FileNameLength + 1];
  id.fileName(name);
  Int i = PakSearch(0, root_count_, name, [&](Int k) { return files_[k].file->name; });
  return i >= 0 ? &files_[i] : nullptr;
}

Str PakSet::fullName(Int i) const {
  if (UInt(i) >= UInt(files_.elms()) || !files_[i].pak || !files_[i].file) return Str();
  return files_[i].pak->fullName(*files_[i].file);
}

Long PakSet::totalSize(const MergedFile &m, Bool compressed) const {
  return PakSumBelow(m, files_.data(), [&](const MergedFile &e) -> Long {
    return e.file ? compressed ? e.file->data_size_compressed : e.file->data_size : 0;
  });
}

Long PakSet::totalSize(Int i, Bool compressed) const {
  return UInt(i) < UInt(files_.elms()) ? totalSize(files_[i], compressed) : 0;
}
}  // namespace XN
