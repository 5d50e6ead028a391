// Pak: loading by name and from memory, look-ups, full names and sizes. The header itself is
// read and written in PakRecords.cpp.
#include "file/Pak.h"

#include "services/ErrorExit.h"
#include "file/FullPath.h"
#include "file/PakTree.h"
#include "platform/PathForms.h"
#include "string/Concat.h"
#include "string/PathFolders.h"

namespace XN {
Pak &Pak::del() {
  root_count_ = 0;
  data_area_ = 0;
  nested_copy_.del();
  names_.del();
  files_.del();
  per_entry_cipher_ = false;
  source_kind_ = FILE_STORAGE_NONE;
  cipher_offset_ = 0;
  cipher_ = nullptr;
  path_.del();
  memory_ = nullptr;
  outer_.reset();
  return *this;
}

Bool Pak::loadMem(CPtr data, Int size, Cipher *cipher) {
  File f;
  if (f.readMem(data, size, cipher) && load(f)) return true;
  del();
  return false;
}

Bool Pak::load(const Str &name, Cipher *cipher, Long offset) {
  del();
  File f;
  Bool processed = false;
  if (!f.read(name, cipher, &processed) || !f.pos(offset)) return false;
  if (processed) {  // the entry is decoded as it is read: keep a copy of its bytes for the archive to read
    Long rest = f.left();
    if (rest < 0 || rest > 0x7FFFFFFF) return false;
    Mems<Byte> copy;
    copy.setNum(Int(rest));
    if (!f.getRaw(copy.data(), Int(rest)) || !loadMem(copy.data(), Int(rest))) return false;
    Swap(nested_copy_, copy);  // the block itself stays where memory_ points
    return true;
  }
  std::shared_ptr<const Pak> outer = f.archiveHold();
  const Pak *outer_pak = f.archive();
  if (!load(f)) return false;
  if (outer_pak) {  // a plain window of another archive: read from where that one reads
    path_ = outer_pak->path();
    outer_ = outer;
  } else {
    path_ = NormalizePath(MakeFullPath(name, f.foundInDataPath() ? FULL_PATH_DATA : FULL_PATH_CURRENT));
  }
  return true;
}

void Pak::loadOrExit(const Str &name) {
  if (!load(name)) ErrorExit(Str(u"Can't load pak \"") + name + u"\"");
}

Bool PakNextComponent(CChar *&path, Char (&part)[PakComponentSize], Bool &last) {
  Int n = 0;
  for (; *path && !PathSeparator(*path); path++) {
    if (n == PakComponentSize - 1) return false;
    part[n++] = *path;
  }
  part[n] = 0;
  last = !*path;
  if (!last) path++;
  return true;
}

const PakFile *Pak::find(CChar *path, Bool include_markers) const {
  const PakFile *e = PakFindPath(path, files_.data(), root_count_, [](const PakFile &f) { return f.name; });
  return e && (e->flags & PAK_FILE_REMOVED) && !include_markers ? nullptr : e;
}

const PakFile *Pak::find(const UID &id, Bool include_markers) const {
  if (!id.valid()) return nullptr;
  Char name[UID::FileNameLength + 1];
  id.fileName(name);
  Int i = PakSearch(0, root_count_, name, [&](Int k) { return files_[k].name; });
  if (i < 0 || ((files_[i].flags & PAK_FILE_REMOVED) && !include_markers)) return nullptr;
  return &files_[i];
}

Int Pak::entryIndex(const PakFile *f) const {
  if (!files_.elms() || f < files_.data() || f >= files_.data() + files_.elms()) return -1;
  return Int(f - files_.data());
}

// Parents always come before their children (checked at load), so the walk up ends.
Str Pak::fullName(const PakFile &f) const {
  Str name = f.name;
  for (UInt p = UInt(f.parent); p < UInt(files_.elms()); p = UInt(files_[Int(p)].parent))
    name = Str(files_[Int(p)].name) + u"\\" + name;
  return name;
}

Str Pak::fullName(Int i) const { return UInt(i) < UInt(files_.elms()) ? fullName(files_[i]) : Str(); }

Long Pak::totalSize(const PakFile &f, Bool compressed) const {
  return PakSumBelow(f, files_.data(), [&](const PakFile &e) { return compressed ? e.data_size_compressed : e.data_size; });
}

Long Pak::totalSize(Int i, Bool compressed) const { return UInt(i) < UInt(files_.elms()) ? totalSize(files_[i], compressed) : 0; }
}  // namespace XN
