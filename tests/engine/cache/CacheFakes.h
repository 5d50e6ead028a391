#pragma once
// Fakes for the cache tests: a resource that records its load, a load function scripted by the
// names it accepts, and file services with a list of existing files and identifiers named
// "uid0", "uid1"... by their order of first use.
#include <string>

#include "cache/Cache.h"
#include "cache/CacheFiles.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "support/StrText.h"

namespace XNTest {
using namespace XN;

inline Bool Listed(const Memc<Str> &names, CChar *name) {
  for (const Str &n : names)
    if (!ComparePath(n, name)) return true;
  return false;
}

struct FakeRes {
  Str file;  // the name it was loaded from
  Int *destroyed = nullptr;
  ~FakeRes() {
    if (destroyed) ++*destroyed;
  }
};

// The load function's script: it records every call and succeeds for the names in loadable.
struct LoadScript {
  Memc<Str> loadable;
  Memc<Str> tried;
  Int destroyed = 0;
};

inline Bool FakeLoad(FakeRes &res, const Str &file, Ptr user) {
  LoadScript &script = *static_cast<LoadScript *>(user);
  script.tried.add(file);
  res.file = file;
  res.destroyed = &script.destroyed;
  return Listed(script.loadable, file);
}

// Installed for its lifetime.
struct FakeFiles : CacheFileCalls {
  Memc<Str> existing;
  Memc<UID> ids;

  FakeFiles() { CacheFileCallsSet(this); }
  ~FakeFiles() override { CacheFileCallsSet(nullptr); }

  Bool exists(const Str &name) override { return Listed(existing, name); }
  Str idName(const UID &id) override {
    Int i = 0;
    while (i < ids.elms() && ids[i] != id) i++;
    if (i == ids.elms()) ids.add(id);
    Str name("uid");
    name += i;
    return name;
  }
  UID nameID(const Str &path) override {
    CChar *base = path;
    for (CChar *c = path; c && *c; c++)
      if (PathSeparator(*c)) base = c + 1;
    UID id;
    id.zero();
    if (Starts(base, u"uid")) {
      Int i = 0;
      for (CChar *c = base + 3; *c >= '0' && *c <= '9'; c++) i = i * 10 + (*c - '0');
      if (i < ids.elms()) id = ids[i];
    }
    return id;
  }
};

inline UID MakeID(UInt a, UInt b = 0) {
  UID id;
  id.zero();
  id.i[0] = a;
  id.i[1] = b;
  return id;
}
}  // namespace XNTest
