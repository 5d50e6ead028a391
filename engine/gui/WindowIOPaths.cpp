// The file dialog's path rules (WindowIOPaths.h).
#include "gui/WindowIOPaths.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

#include "file/DiskPath.h"
#include "file/FullPath.h"
#include "platform/PathForms.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/NumberText.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
Str EngineForm(const Str &path) {
  Str out = NormalizePath(path);
  out.replace(u'/', u'\\');
  return out.tailSlash(true);
}

Bool Exists(CChar8 *sys) {
  struct stat st;
  return !lstat(sys, &st);
}

// Appends one component to a resolved system path ("/" stays the root's own slash).
void Append(Char8 (&path)[DiskPathSize], CChar8 *name, Int length, Bool &fits) {
  Int at = Int(std::strlen(path));
  if (at > 1) path[at++] = '/';
  if (at + length + 1 > DiskPathSize) {
    fits = false;
    return;
  }
  std::memcpy(path + at, name, size_t(length));
  path[at + length] = 0;
}

// The path as the file system resolves it: each existing prefix through realpath (links and
// '..' resolved, names as on disk; a name missing as spelled takes the disk's spelling as the
// engine's opens do), the part that does not exist taken as written, with '..' removing the
// last name (a missing folder is no link). False when the path does not convert, is not
// absolute, is too long, or goes through a link whose target is missing.
Bool Resolved(const Str &path, Char8 (&out)[DiskPathSize]) {
  Char8 sys[DiskPathSize];
  if (!DiskPath(path, sys) || sys[0] != '/') return false;
  std::strcpy(out, "/");
  Bool fits = true, missing = false;
  for (CChar8 *p = sys; *p && fits;) {
    while (*p == '/') p++;
    CChar8 *end = p;
    while (*end && *end != '/') end++;
    const Int length = Int(end - p);
    if (!length || (length == 1 && *p == '.')) {
      p = end;
      continue;
    }
    if (length == 2 && p[0] == '.' && p[1] == '.') {
      if (Char8 *slash = std::strrchr(out, '/')) slash == out ? void(out[1] = 0) : void(*slash = 0);
      missing = missing && !Exists(out);
    } else {
      Append(out, p, length, fits);
      if (!fits) break;
      if (!missing && !Exists(out) && !DiskPathFindCase(out, false)) missing = true;
      if (!missing) {
        Char8 real[PATH_MAX];
        if (!realpath(out, real)) return false;  // a link to nothing, or unreadable
        if (std::strlen(real) >= size_t(DiskPathSize)) return false;
        std::strcpy(out, real);
      }
    }
    p = end;
  }
  return fits;
}
}  // namespace

Str WindowIORoot(const Str &dir) {
  if (!dir.length()) return Str();
  return EngineForm(IsFullPath(dir) ? dir : GetCurDir().tailSlash(true) + dir);
}

Str WindowIOSubPath(const Str &subdir) {
  Str sub = EngineForm(subdir);
  return StartsPath(static_cast<CChar *>(sub), u"..") ? Str() : sub;
}

Bool PathInsideOnDisk(const Str &path, const Str &folder) {
  Char8 p[DiskPathSize], f[DiskPathSize];
  if (!Resolved(path, p) || !Resolved(folder, f)) return false;
  const size_t n = std::strlen(f);
  if (std::strncmp(p, f, n)) return false;
  return p[n] == 0 || p[n] == '/' || (n == 1 && f[0] == '/');
}

Str WindowIOFullName(const Str &root, const Str &sub, const Str &typed) {
  Str full = NormalizePath(IsFullPath(typed) ? typed : root + sub + typed);
  full.replace(u'/', u'\\');
  if (root.length() && !PathInsideOnDisk(full, root)) return Str();
  return full;
}

Bool HasListedExtension(const Str &path, const Mems<Str> &extensions) {
  if (!extensions.elms()) return true;
  for (const Str &ext : extensions)
    if (ext.length() <= path.length() && !Compare(static_cast<CChar *>(path) + path.length() - ext.length(), static_cast<CChar *>(ext)))
      return true;
  return false;
}

Str WithExtension(const Str &path, const Mems<Str> &extensions, Int rule) {
  if (!extensions.elms() || HasListedExtension(path, extensions)) return path;
  if (rule == 2 || (rule == 1 && !PathExtension(path).length())) return path + extensions[0];
  return path;
}

Str SplitNameParams(const Str &full, Str &params) {
  params.clear();
  Str path;
  Int i = 0;
  for (; i < full.length() && full[i] != u'?'; i++) path += full[i];
  while (i < full.length()) {  // at a '?'
    Str piece[2];
    Int field = 0;
    for (i++; i < full.length() && full[i] != u'?'; i++) {
      if (full[i] == u'=') field++;
      else if (field < 2) piece[field] += full[i];
    }
    params += u'?';
    params += piece[0];
    if (piece[1].length()) {
      params += u'=';
      params += piece[1];
    }
  }
  return path;
}

Bool SubPathUp(Str &sub, Str &last) {
  if (!sub.length() || !PathSeparator(sub[sub.length() - 1])) return false;
  Int end = sub.length() - 1, start = end;
  while (start > 0 && !PathSeparator(sub[start - 1])) start--;
  last.clear();
  for (Int i = start; i < end; i++) last += sub[i];
  sub.clip(start);
  return true;
}

Str SizeText(ULong bytes) {
  NumberTemp temp;
  return Str(TextInt((bytes >> 10) + ((bytes & 1023) != 0), temp, -1, 3)) + u" KB";
}
}  // namespace XN
