#include "platform/PathForms.h"

#include "platform/PathSplit.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextRef.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
// The length of the part a ".." never climbs out of: a drive with its separator, a network
// path's two backslashes with the server name and its separator, or a root separator.
Int RootLength(const Str &path) {
  if (IsFullPath(path) && !PathSeparator(path[0])) return PathSeparator(path[2]) ? 3 : 2;  // a drive
  if (IsNetworkPath(path)) {
    Int end = 2;
    while (path[end] && !PathSeparator(path[end])) end++;
    return path[end] ? end + 1 : end;
  }
  return PathSeparator(path[0]) ? 1 : 0;
}

// Where the last component of result starts, when result ends with a separator after the root
// and that component is a name a ".." may remove (not empty, "." or ".."); otherwise -1.
Int RemovableStart(const Str &result, Int root) {
  Int end = result.length() - 1;
  if (end < root || !PathSeparator(result[end])) return -1;
  Int start = end;
  while (start > root && !PathSeparator(result[start - 1])) start--;
  Int length = end - start;
  Bool dots = (length == 1 || length == 2) && result[start] == '.' && result[end - 1] == '.';
  return length && !dots ? start : -1;
}
}  // namespace

Str NormalizePath(const Str &path) {
  CChar *text = path;
  Int length = path.length(), root = RootLength(path);
  Str result;
  result.reserve(length);
  result += TextRef(text, root);
  for (Int at = root; at < length;) {
    Int end = at;
    while (end < length && !PathSeparator(text[end])) end++;
    Int next = end < length ? end + 1 : end;  // the component with its separator
    if (end - at == 2 && text[at] == '.' && text[at + 1] == '.') {
      Int start = RemovableStart(result, root);
      if (start >= 0) {
        result.clip(start);
        at = next;
        continue;
      }
    }
    result += TextRef(text + at, next - at);
    at = next;
  }
  return result;
}

Str RelativePath(const Str &base, const Str &path) {
  if ((IsFullPath(base) || IsFullPath(path)) && (!base.length() || Compare(PathFirst(base), PathFirst(path)) != 0))
    return path;
  Str from = base, rest = path;
  while (PathAfterFirst(static_cast<CChar *>(rest)) && Compare(PathFirst(rest), PathFirst(from)) == 0) {
    rest = PathAfterFirst(rest);
    from = PathAfterFirst(from);
  }
  Str result;
  for (; from.length(); from = PathParent(from, -1)) result += "..\\";
  result += rest;
  return result;
}

Str CleanFileName(const Str &name) {
  Str result;
  Bool named = false;  // holds something besides points and spaces
  for (Int i = 0; i < name.length(); i++) {
    Char c = name[i];
    if (c < 32 || Has(u"\"*/:<>?\\|", c)) continue;
    result += c;
    named |= c != '.' && c != ' ';
  }
  if (!named) return Str();
  Int end = result.length(), start = 0;
  while (result[end - 1] == ' ') end--;
  while (result[start] == ' ') start++;
  return TextRef(static_cast<CChar *>(result) + start, end - start);
}
}  // namespace XN
