/*
 * Splits paths in two steps: a function such as ParentOf finds the answer as a Piece, a start and
 * length within the path, without copying; then RawResult or StrResult turns it into a pointer or
 * a Str. Both public forms of an operation thus share one set of rules. A raw result may point
 * into the path or the caller's PathTemp, so it must not outlive them.
 */
#include "platform/PathSplit.h"

#include "base/Variant.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextCopy.h"
#include "string/TextRef.h"

namespace XN {
namespace {
constexpr CChar EmptyText[] = u"";

template <typename C> Bool IsDrive(const C *path) {
  C c = path[0];
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && path[1] == ':';
}

template <typename C> Bool IsFullPathT(const C *path) { return path && (PathSeparator(path[0]) || IsDrive(path)); }

template <typename C> Bool IsNetworkPathT(const C *path) { return path && path[0] == '\\' && path[1] == '\\'; }

template <typename C> Bool IsDriveRootT(const C *path) {
  if (!path) return false;
  // Each index is read only after the one before it proved not to be the terminator.
  if (IsDrive(path)) return !path[2] || (PathSeparator(path[2]) && !path[3]);
  if (!PathSeparator(path[0])) return false;
  if (!path[1]) return true;
  // a mounted volume: "/Volumes/name", one more separator allowed at the very end
  if (!Starts(path + 1, "Volumes") || !PathSeparator(path[8])) return false;
  // Skips nine characters: a separator, the seven letters of "Volumes" and another separator.
  const C *name = path + 9;
  Int length = 0;
  while (name[length] && !PathSeparator(name[length])) length++;
  return length > 0 && (!name[length] || !name[length + 1]);
}

// A result of the splitting operations: a piece of the path, or null (start < 0).
struct Piece {
  // A negative start means no result, while length 0 with a valid start is an empty one; the raw
  // forms keep the two apart as null and "".
  Int start = -1, length = 0;
  Bool null() const { return start < 0; }
};
constexpr Piece Null{};
constexpr Piece Range(Int start, Int end) { return {start, end - start}; }

// Index of the last separator before end, or -1.
Int LastSeparator(CChar *path, Int end) {
  while (--end >= 0)
    if (PathSeparator(path[end])) return end;
  return -1;
}
// The length without one trailing separator.
Int WithoutTail(CChar *path, Int length) { return length && PathSeparator(path[length - 1]) ? length - 1 : length; }

Piece BaseNameOf(CChar *path, Bool keep_tail_slash) {
  Int length = Length(path);
  // Matters for volumes: "/Volumes/Disk/" yields "/Volumes/Disk", where the general case below
  // would yield "Disk".
  if (IsDriveRoot(path)) return Range(0, keep_tail_slash ? length : WithoutTail(path, length));
  if (!length) return Null;
  Int end = WithoutTail(path, length);
  // For "a/b/" length is 4, end 3 and the last separator 1, giving "b" from 2 to 3, or "b/" from 2
  // to 4. With no separator, -1 + 1 starts at 0.
  return Range(LastSeparator(path, end) + 1, keep_tail_slash ? length : end);
}

Piece ExtensionOf(CChar *path) {
  Int end = WithoutTail(path, Length(path));
  for (Int i = end - 1; i >= 0 && !PathSeparator(path[i]); i--)
    if (path[i] == '.') return Range(i + 1, end);
  return Null;
}

Piece NoExtensionOf(CChar *path) {
  Int end = WithoutTail(path, Length(path));
  for (Int i = end - 1; i >= 0 && !PathSeparator(path[i]); i--)
    if (path[i] == '.') return Range(0, i);
  return Range(0, end);
}

Piece ParentOf(CChar *path, Int mode) {
  Int length = Length(path);
  if (!length || IsDriveRoot(path)) return Range(0, 0);
  Int end = WithoutTail(path, length);
  Int separator = LastSeparator(path, end);
  if (separator < 0) return Range(0, 0);
  // Without this, mode 0 would cut "\\server" to a single backslash, which is no longer a network
  // path.
  if (EditorBuild() && IsNetworkPath(path) && separator <= 1) return Range(0, end > 2 ? 2 : 0);
  // The root separator stays in every mode; dropping it would turn the parent of "/abc" into an
  // empty text.
  if (separator == 0) return Range(0, 1);
  // end < length means that a trailing separator was stepped over, which is what a negative mode
  // copies to the result.
  Bool keep_separator = mode > 0 || (mode < 0 && end < length);
  return Range(0, keep_separator ? separator + 1 : separator);
}

Piece FirstOf(CChar *path) {
  Int length = 0;
  if (path)
    while (path[length] && !PathSeparator(path[length])) length++;
  return Range(0, length);
}

Piece AfterFirstOf(CChar *path) {
  Piece first = FirstOf(path);
  // "a" has nothing after its first component and gives Null, but "a/" gives an empty piece.
  if (!path || !path[first.length]) return Null;
  return Range(first.length + 1, Length(path));
}

// The raw form of a result: a piece that ends the path is pointed to where it is; any other is
// copied into temp when it fits, or is the empty text when it does not.
CChar *RawResult(CChar *path, Piece piece, PathTemp &temp) {
  if (piece.null()) return nullptr;
  // An empty piece points at the path's own terminator, so temp is not needed.
  if (!piece.length) return path ? path + Length(path) : EmptyText;
  if (!path[piece.start + piece.length]) return path + piece.start;
  temp[0] = 0;
  // PathTempSize includes the terminating 0, so at most 1023 characters fit.
  if (piece.length < PathTempSize) Set(temp, path + piece.start, piece.length + 1);
  return temp;
}
Str StrResult(CChar *path, Piece piece) {
  // Null and empty pieces both become an empty Str, and path is not touched, so it may be null.
  if (piece.null() || !piece.length) return Str();
  return TextRef(path + piece.start, piece.length);
}
}  // namespace

Bool IsFullPath(CChar8 *path) { return IsFullPathT(path); }
Bool IsFullPath(CChar *path) { return IsFullPathT(path); }
Bool IsNetworkPath(CChar8 *path) { return IsNetworkPathT(path); }
Bool IsNetworkPath(CChar *path) { return IsNetworkPathT(path); }
Bool IsDriveRoot(CChar8 *path) { return IsDriveRootT(path); }
Bool IsDriveRoot(CChar *path) { return IsDriveRootT(path); }

CChar *PathBaseName(CChar *path, Bool keep_tail_slash, PathTemp &temp) {
  return RawResult(path, BaseNameOf(path, keep_tail_slash), temp);
}
Str PathBaseName(const Str &path) { return StrResult(path, BaseNameOf(path, false)); }

CChar *PathExtension(CChar *path, PathTemp &temp) { return RawResult(path, ExtensionOf(path), temp); }
Str PathExtension(const Str &path) { return StrResult(path, ExtensionOf(path)); }

CChar *PathNoExtension(CChar *path, PathTemp &temp) { return RawResult(path, NoExtensionOf(path), temp); }
Str PathNoExtension(const Str &path) { return StrResult(path, NoExtensionOf(path)); }

CChar *PathParent(CChar *path, Int mode, PathTemp &temp) { return RawResult(path, ParentOf(path, mode), temp); }
Str PathParent(const Str &path, Int mode) { return StrResult(path, ParentOf(path, mode)); }

CChar *PathFirst(CChar *path, PathTemp &temp) { return RawResult(path, FirstOf(path), temp); }
Str PathFirst(const Str &path) { return StrResult(path, FirstOf(path)); }

CChar *PathAfterFirst(CChar *path) {
  // Needs no PathTemp: the rest runs to the end of the path and so already ends with its 0.
  Piece rest = AfterFirstOf(path);
  return rest.null() ? nullptr : path + rest.start;
}
// The cast selects the raw overload; without it this function would call itself without end.
Str PathAfterFirst(const Str &path) { return Str(PathAfterFirst(static_cast<CChar *>(path))); }
}  // namespace XN
