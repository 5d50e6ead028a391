#include "string/PathFolders.h"

#include "string/CharCompare.h"
#include "string/TextCopy.h"
#include "string/Utf8.h"

namespace XN {
namespace {
enum class FolderMatch { NONE, SAME, INSIDE };

// Walks path and folder together by sort rank. SAME: path is the folder (ignoring one trailing
// folder separator). INSIDE: path lies in the folder and rest is what follows it. NONE: a
// mismatch, or the match ends inside a name.
template <typename C> FolderMatch MatchFolder(const C *path, const C *folder, const C *&rest) {
  for (Int i = 0;; i++) {
    C p = path[i], f = folder[i];
    if (EqualCI(p, f)) {
      if (!p) return FolderMatch::SAME;
      continue;
    }
    if (PathSeparator(p)) {
      if (PathSeparator(f)) continue;
      if (f) return FolderMatch::NONE;
      rest = path + i + 1;  // the folder ends where the path has a separator
      return FolderMatch::INSIDE;
    }
    if (!p && PathSeparator(f) && !folder[i + 1]) return FolderMatch::SAME;
    if (!f && i > 0 && PathSeparator(path[i - 1])) {  // the folder ended with its own separator
      rest = path + i;
      return FolderMatch::INSIDE;
    }
    return FolderMatch::NONE;
  }
}

template <typename C> Bool StartsPathT(const C *path, const C *folder) {
  if (!folder || !*folder) return true;
  if (!path) return false;
  const C *rest;
  return MatchFolder(path, folder, rest) != FolderMatch::NONE;
}

template <typename C> const C *SkipStartPathT(const C *path, const C *folder) {
  if (!path || !folder || !*folder) return path;
  const C *rest = path;
  switch (MatchFolder(path, folder, rest)) {
    case FolderMatch::SAME: return nullptr;
    case FolderMatch::INSIDE: return rest;
    case FolderMatch::NONE: break;
  }
  return path;
}

template <typename C> C *MergePathT(C *dest, const C *first, const C *second, Int size) {
  if (!dest || size <= 0) return dest;
  Int n = SetReturnLength(dest, first, size);
  if (n > 0 && n + 1 < size && !PathSeparator(dest[n - 1])) {
    dest[n++] = '\\';
    dest[n] = 0;
  }
  Set(dest + n, second, size - n);
  return dest;
}
}  // namespace

Bool StartsPath(CChar8 *path, CChar8 *folder) { return StartsPathT(path, folder); }
Bool StartsPath(CChar *path, CChar *folder) { return StartsPathT(path, folder); }
CChar8 *SkipStartPath(CChar8 *path, CChar8 *folder) { return SkipStartPathT(path, folder); }
CChar *SkipStartPath(CChar *path, CChar *folder) { return SkipStartPathT(path, folder); }
Str SkipStartPath(const Str &path, const Str &folder) { return Str(SkipStartPathT<Char>(path, folder)); }

CChar *SubPath(CChar *path, CChar *folder) {
  if (!path || !folder || !*folder) return nullptr;
  CChar *rest = nullptr;
  return MatchFolder(path, folder, rest) == FolderMatch::INSIDE && *rest ? rest : nullptr;
}

Char8 *MergePath(Char8 *dest, CChar8 *first, CChar8 *second, Int size) { return MergePathT(dest, first, second, size); }
Char *MergePath(Char *dest, CChar *first, CChar *second, Int size) { return MergePathT(dest, first, second, size); }

Str UnixPath(const Str &path) {
  Str result(path);
  result.replace('\\', '/');
  return result;
}
Str8 UnixPathUTF8(const Str &path) { return UTF8(UnixPath(path)); }
}  // namespace XN
