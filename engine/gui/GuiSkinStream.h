#pragma once
// The reading and writing sides of a "GSKN" skin file (gui/GuiSkin.h), shared by the skin and its
// records.
//
// GuiSkinReader reads values and reference names but requires no element while it reads: each
// non-empty name is kept with the pointer it goes to, and resolve requires them all from their
// caches only once the whole record was read whole, so a file that is refused or cut short
// loads nothing (strings are checked against the bytes left by File::getStr before any is
// made). GuiSkinWriter names each reference relative to its path. Both have the same calls, so
// one template over either describes a record's layout for reading and writing alike.
//
// GuiSkinLoad and GuiSkinSave are the load and save of every record type: a record reads into a
// fresh copy, which replaces it only when all of it was read and resolved; otherwise the record
// is reset and false answered. Main thread only.
#include <utility>
#include <vector>

#include "cache/CachePtr.h"
#include "file/File.h"
#include "math/Color.h"
#include "string/Str.h"

namespace XN {
class GuiSkinReader {
 public:
  explicit GuiSkinReader(File &f) : f_(f) {}

  // The file's 32-bit magic: true when it is that and the file is whole.
  Bool magic(UInt magic) { return f_.getUInt() == magic && f_.ok(); }
  // A variable-length version: true when the file is still whole and it is at most newest.
  Bool version(UInt newest, UInt *read = nullptr);
  void color(Color &c) { f_.get(c); }
  void flt(Flt &v) { f_.get(v); }
  void flag(Bool &b) { b = f_.getByte() != 0; }
  template <typename R> Bool record(R &r) { return r.read(*this); }
  // A reference in File::putNameOrID form.
  template <typename T, Cache<T> &CACHE> void ref(CachePtr<T, CACHE> &ptr) {
    Str name;
    f_.getNameOrID(name);
    keep(ptr, std::move(name));
  }
  // A reference in the compact form (File::getNameOrIDCompact).
  template <typename T, Cache<T> &CACHE> void refCompact(CachePtr<T, CACHE> &ptr) { keep(ptr, f_.getNameOrIDCompact()); }
  Bool ok() const { return f_.ok(); }
  // When the file is still whole: every kept name required from its cache relative to path (a
  // named element that cannot be loaded stops the program in the cache's default mode).
  Bool resolve(CChar *path);

 private:
  struct Pending {
    void *ptr;
    void (*require)(void *ptr, CChar *name, CChar *path);
    Str name;
  };
  template <typename T, Cache<T> &CACHE> void keep(CachePtr<T, CACHE> &ptr, Str &&name) {
    if (!name.length() || !f_.ok()) return;
    pending_.push_back({&ptr, [](void *p, CChar *n, CChar *path) { static_cast<CachePtr<T, CACHE> *>(p)->require(n, path); }, std::move(name)});
  }

  File &f_;
  std::vector<Pending> pending_;
};

class GuiSkinWriter {
 public:
  GuiSkinWriter(File &f, CChar *path) : f_(f), path_(path) {}

  void magic(UInt magic) { f_.putUInt(magic); }
  Bool version(UInt version) {
    f_.putVarUInt(version);
    return true;
  }
  void color(const Color &c) { f_.put(c); }
  void flt(Flt v) { f_.put(v); }
  void flag(Bool b) { f_.putByte(b ? 1 : 0); }
  template <typename R> Bool record(const R &r) { return r.write(*this); }
  // The element's name relative to the path (an empty pointer, or one to no cache element: an
  // empty reference).
  template <typename T, Cache<T> &CACHE> void ref(const CachePtr<T, CACHE> &ptr) { f_.putNameOrID(ptr.name(path_)); }
  // The compact form: the UID of a name that is one, else the name as the form's string.
  template <typename T, Cache<T> &CACHE> void refCompact(const CachePtr<T, CACHE> &ptr) { f_.putNameOrIDCompact(ptr.name(path_)); }
  Bool ok() const { return f_.ok(); }

 private:
  File &f_;
  CChar *path_;
};

template <typename R> Bool GuiSkinLoad(R &record, File &f, CChar *path) {
  R read;
  GuiSkinReader reader(f);
  if (read.read(reader) && reader.resolve(path)) {
    record = std::move(read);
    return true;
  }
  record.reset();
  return false;
}

template <typename R> Bool GuiSkinSave(const R &record, File &f, CChar *path) {
  GuiSkinWriter writer(f, path);
  return record.write(writer);
}
}  // namespace XN
