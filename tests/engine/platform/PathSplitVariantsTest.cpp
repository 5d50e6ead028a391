/*
 * Runs a table of path cases through the raw-pointer and Str forms of the path functions and
 * compares the results with expected text. The test picks the expected text for the running build,
 * then hands each row to an evaluator that calls the chosen operation, checks that the forms agree
 * and returns the outcome as an optional string. An empty optional stands for a null pointer, so a
 * row can tell no result from an empty one. Truth values and numbers are turned into text too,
 * which lets one column of expectations serve every operation.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Variant.h"
#include "support/StrText.h"
#include "platform/ExtType.h"
#include "platform/PathSplit.h"
#include "platform/PathForms.h"

using namespace XN;
using XNTest::Chars;

namespace {
// Selects the call Evaluate makes for a row. The failure trace prints the numeric value, so Parent
// shows as "op 6", and reordering the list changes those numbers.
enum class Op {
  DriveRoot,
  FullPath,
  NetworkPath,
  BaseName,  // arg: keep the trailing separator
  Extension,
  NoExtension,
  // Mode 0 drops the separator after the parent, 1 keeps it, and -1 keeps it only if the path
  // itself ends with one: "a/b/c" gives "a/b" but "a/b/c/" gives "a/b/". A root keeps its
  // separator even in mode 0, so "/abc" gives "/".
  Parent,  // arg: mode
  First,
  AfterFirst,
  // A "." or an empty component does not count as a name, so "a/./../b" and "a//../b" stay as they
  // are, while "a/b/../c" becomes "a/c".
  Normalize,
  // Added steps up use backslashes and the rest of the path keeps its own separators:
  // "Data/Images/a.png" seen from "Data/Sounds" is "..\Images/a.png". Paths on different drives,
  // or a full path against a relative one, come back unchanged.
  Relative,  // base: the folder the path is seen from
  Clean,
  // The path column holds a bare extension here; with a leading dot, as in ".png", the result is
  // 0.
  Ext,
};
// In the path column it passes a null path to the function under test.
constexpr CChar8 *Null = nullptr;  // a null result
// Recognised by its address, not its text, so rows must name this constant rather than write "="
// themselves.
constexpr CChar8 Same[] = "=";     // the editor's result is the tutorial's

// One row of the table, filled by position. The defaults let most rows stop after the expected
// text, but a row with a base must write Same first to reach that field.
struct Case {
  Op op;
  CChar8 *path;
  // Read only for BaseName and Parent; the other operations ignore it and their rows hold 0.
  Int arg;
  CChar8 *expected;
  // Null here would mean that the editor returns null, not that the results are the same.
  CChar8 *editor = Same;
  CChar8 *base = nullptr;
};

// Widens char by char without decoding UTF-8, so the table must stay ASCII. The text must not be
// null, because its length is measured.
std::u16string Wide(CChar8 *text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }
// Copies the text at once, since the pointer may lead into Evaluate's local path or temporary
// buffer, which are gone after it returns.
std::optional<std::u16string> Result(CChar *raw) { return raw ? std::optional(std::u16string(raw)) : std::nullopt; }
std::optional<std::u16string> Bool01(Bool value) { return Wide(value ? "1" : "0"); }

// The raw form's result; the Str form must give the same text (the empty text for null).
std::optional<std::u16string> Evaluate(const Case &c) {
  // Keeps the 16-bit characters alive for the whole call, as raw results may point into them. A
  // null path gets a null pointer below instead of this empty string, so null and "" remain
  // separate cases.
  std::u16string path16 = c.path ? Wide(c.path) : u"";
  CChar *path = c.path ? path16.c_str() : nullptr;
  Str path_str(path);
  PathTemp temp;
  std::optional<std::u16string> raw;
  Str str;
  // Cases that break have filled both raw and str and go on to the comparison at the end; those
  // that return have no such pair to compare.
  switch (c.op) {
    case Op::DriveRoot:
      // The 8-bit and 16-bit overloads must agree; the table then checks the 16-bit answer.
      EXPECT_EQ(IsDriveRoot(c.path), IsDriveRoot(path));
      return Bool01(IsDriveRoot(path));
    case Op::FullPath:
      EXPECT_EQ(IsFullPath(c.path), IsFullPath(path));
      // HasPathRoot has no rows of its own and is covered by having to match IsFullPath on each of
      // these.
      EXPECT_EQ(HasPathRoot(path), IsFullPath(path));
      return Bool01(IsFullPath(path));
    case Op::NetworkPath:
      EXPECT_EQ(IsNetworkPath(c.path), IsNetworkPath(path));
      return Bool01(IsNetworkPath(path));
    case Op::BaseName:
      raw = Result(PathBaseName(path, c.arg != 0, temp));
      // Going on would compare "b/" with the Str form's "b" for the path "a/b/".
      if (c.arg) return raw;  // the Str form keeps no separator
      str = PathBaseName(path_str);
      break;
    case Op::Extension:
      raw = Result(PathExtension(path, temp));
      str = PathExtension(path_str);
      break;
    case Op::NoExtension:
      raw = Result(PathNoExtension(path, temp));
      str = PathNoExtension(path_str);
      break;
    case Op::Parent:
      raw = Result(PathParent(path, c.arg, temp));
      str = PathParent(path_str, c.arg);
      // Leaving the mode out of the Str form must mean -1.
      if (c.arg == -1) {
        EXPECT_EQ(Chars(PathParent(path_str)), Chars(str));
      }
      break;
    case Op::First:
      raw = Result(PathFirst(path, temp));
      str = PathFirst(path_str);
      break;
    case Op::AfterFirst:
      raw = Result(PathAfterFirst(path));
      str = PathAfterFirst(path_str);
      break;
    case Op::Normalize: return Chars(NormalizePath(path_str));
    // The base folder comes first, the path second.
    case Op::Relative: return Chars(RelativePath(Str(c.base), path_str));
    case Op::Clean: return Chars(CleanFileName(path_str));
    // The kind is compared as decimal text, "2" for "PNG", so renumbering ExtType breaks these
    // rows.
    case Op::Ext: return Wide(std::to_string(Int(ExtType(path_str))).c_str());
  }
  // A Str result is compared as plain text, so a null raw result counts as empty here: the
  // extension of "abc" is null in raw form and "" as Str. The caller still sees the difference
  // through the returned raw value.
  EXPECT_EQ(Chars(str), raw.value_or(u""));
  return raw;
}
}  // namespace

// Every rule of the path operations, and where the two programs differ (the editor keeps the
// start of a network path whole in PathParent).
TEST(PathVariants, EdgeCaseTable) {
  // Backslashes are doubled by C++ escaping, so "\\\\server" is a path with two leading ones. The
  // literal holding \x01 is split before "c" because c is a hex digit and would otherwise join the
  // escape.
  const Case cases[] = {
      // drive roots: a drive, a drive and one separator, one separator, a mounted volume
      {Op::DriveRoot, "c:", 0, "1"},
      {Op::DriveRoot, "C:\\", 0, "1"},
      {Op::DriveRoot, "/", 0, "1"},
      {Op::DriveRoot, "\\", 0, "1"},
      {Op::DriveRoot, "/Volumes/Disk", 0, "1"},
      {Op::DriveRoot, "/volumes/Disk/", 0, "1"},
      {Op::DriveRoot, "\\VOLUMES\\Disk", 0, "1"},
      {Op::DriveRoot, "C:/x", 0, "0"},
      {Op::DriveRoot, "C:\\\\", 0, "0"},
      {Op::DriveRoot, "/Volumes/", 0, "0"},
      {Op::DriveRoot, "/Volumes", 0, "0"},
      {Op::DriveRoot, "/Volumes/Disk/x", 0, "0"},
      {Op::DriveRoot, "/Volumes/Disk//", 0, "0"},
      {Op::DriveRoot, "/Volumesx/Disk", 0, "0"},
      {Op::DriveRoot, "//", 0, "0"},
      {Op::DriveRoot, "", 0, "0"},
      {Op::DriveRoot, Null, 0, "0"},
      {Op::DriveRoot, "1:", 0, "0"},
      // full and network paths
      {Op::FullPath, "C:x", 0, "1"},
      {Op::FullPath, "z:/", 0, "1"},
      {Op::FullPath, "/a", 0, "1"},
      {Op::FullPath, "\\a", 0, "1"},
      {Op::FullPath, "a/b", 0, "0"},
      {Op::FullPath, "1:/a", 0, "0"},
      {Op::FullPath, "", 0, "0"},
      {Op::FullPath, Null, 0, "0"},
      {Op::NetworkPath, "\\\\server", 0, "1"},
      {Op::NetworkPath, "//server", 0, "0"},
      {Op::NetworkPath, "\\/server", 0, "0"},
      {Op::NetworkPath, Null, 0, "0"},
      // base names
      {Op::BaseName, "C:/", 0, "C:"},
      {Op::BaseName, "C:/", 1, "C:/"},
      {Op::BaseName, "c:", 0, "c:"},
      {Op::BaseName, "/", 0, ""},
      {Op::BaseName, "/", 1, "/"},
      {Op::BaseName, "/Volumes/Disk/", 0, "/Volumes/Disk"},
      {Op::BaseName, "a/b", 0, "b"},
      {Op::BaseName, "a\\b", 0, "b"},
      {Op::BaseName, "b", 0, "b"},
      {Op::BaseName, "a/b/", 0, "b"},
      {Op::BaseName, "a/b/", 1, "b/"},
      {Op::BaseName, "b/", 0, "b"},
      {Op::BaseName, "b\\", 1, "b\\"},
      {Op::BaseName, "", 0, Null},
      {Op::BaseName, Null, 0, Null},
      // extensions
      {Op::Extension, "a.b/c", 0, Null},
      {Op::Extension, "archive.tar.gz", 0, "gz"},
      {Op::Extension, "dir.ext/", 0, "ext"},
      {Op::Extension, "dir.ext\\", 0, "ext"},
      {Op::Extension, ".hidden", 0, "hidden"},
      {Op::Extension, "a/.hidden", 0, "hidden"},
      {Op::Extension, "name.", 0, ""},
      {Op::Extension, "a\\b.c\\d", 0, Null},
      {Op::Extension, "abc", 0, Null},
      {Op::Extension, "/", 0, Null},
      {Op::Extension, "", 0, Null},
      {Op::Extension, Null, 0, Null},
      {Op::NoExtension, "a/b.c", 0, "a/b"},
      {Op::NoExtension, "a.b/c", 0, "a.b/c"},
      {Op::NoExtension, "a.tar.gz", 0, "a.tar"},
      {Op::NoExtension, "dir.ext/", 0, "dir"},
      {Op::NoExtension, "dir/", 0, "dir"},
      {Op::NoExtension, ".hidden", 0, ""},
      {Op::NoExtension, "", 0, ""},
      {Op::NoExtension, Null, 0, ""},
      // parents in each mode
      {Op::Parent, "abc", -1, ""},
      {Op::Parent, "abc/", 1, ""},
      {Op::Parent, "C:/abc", 0, "C:"},
      {Op::Parent, "C:/abc", 1, "C:/"},
      {Op::Parent, "C:/abc", -1, "C:"},
      {Op::Parent, "C:/abc/", -1, "C:/"},
      {Op::Parent, "a/b/c", -1, "a/b"},
      {Op::Parent, "a/b/c/", -1, "a/b/"},
      {Op::Parent, "a/b/c", 1, "a/b/"},
      {Op::Parent, "a/b/c/", 1, "a/b/"},
      {Op::Parent, "a/b/c", 0, "a/b"},
      {Op::Parent, "a/b/c/", 0, "a/b"},
      {Op::Parent, "a\\b\\c", 1, "a\\b\\"},
      {Op::Parent, "/abc", 0, "/"},
      {Op::Parent, "/abc/", 1, "/"},
      {Op::Parent, "C:/", 1, ""},
      {Op::Parent, "/", 1, ""},
      {Op::Parent, "/Volumes/Disk", -1, ""},
      {Op::Parent, "", 1, ""},
      {Op::Parent, Null, -1, ""},
      // network paths: the editor keeps their start whole
      {Op::Parent, "\\\\server", -1, "\\", "\\\\"},
      {Op::Parent, "\\\\server", 0, "\\", "\\\\"},
      {Op::Parent, "\\\\server", 1, "\\\\", "\\\\"},
      {Op::Parent, "\\\\server\\", -1, "\\\\", "\\\\"},
      {Op::Parent, "\\\\server\\", 0, "\\", "\\\\"},
      {Op::Parent, "\\\\", -1, "\\", ""},
      {Op::Parent, "\\\\\\", -1, "\\\\", ""},
      {Op::Parent, "\\\\/", 1, "\\\\", ""},
      {Op::Parent, "\\\\server\\share", -1, "\\\\server"},
      {Op::Parent, "\\\\server\\share\\", 1, "\\\\server\\"},
      {Op::Parent, "//server", -1, "/"},
      // first component and the rest
      {Op::First, "a/b", 0, "a"},
      {Op::First, "a\\b/c", 0, "a"},
      {Op::First, "/a/b", 0, ""},
      {Op::First, "abc", 0, "abc"},
      {Op::First, "", 0, ""},
      {Op::First, Null, 0, ""},
      {Op::AfterFirst, "/a/b", 0, "a/b"},
      {Op::AfterFirst, "a\\b/c", 0, "b/c"},
      {Op::AfterFirst, "a/", 0, ""},
      {Op::AfterFirst, "a", 0, Null},
      {Op::AfterFirst, "", 0, Null},
      {Op::AfterFirst, Null, 0, Null},
      // normalising: ".." removes the name before it, and only a name
      {Op::Normalize, "a/b/../c", 0, "a/c"},
      {Op::Normalize, "a\\b\\..\\c", 0, "a\\c"},
      {Op::Normalize, "a/../b", 0, "b"},
      {Op::Normalize, "a/b/..", 0, "a/"},
      {Op::Normalize, "a/..", 0, ""},
      {Op::Normalize, "a/b/c/../../d", 0, "a/d"},
      {Op::Normalize, "../x", 0, "../x"},
      {Op::Normalize, "/../a", 0, "/../a"},
      {Op::Normalize, "/a/../b", 0, "/b"},
      {Op::Normalize, "C:/../a", 0, "C:/../a"},
      {Op::Normalize, "C:/x/../a", 0, "C:/a"},
      {Op::Normalize, "../../a", 0, "../../a"},
      {Op::Normalize, "a/./b", 0, "a/./b"},
      {Op::Normalize, "a/./../b", 0, "a/./../b"},
      {Op::Normalize, "a//../b", 0, "a//../b"},
      {Op::Normalize, "a/..b/c", 0, "a/..b/c"},
      {Op::Normalize, "\\\\server\\..\\a", 0, "\\\\server\\..\\a"},
      {Op::Normalize, "\\\\server\\share\\..\\a", 0, "\\\\server\\a"},
      {Op::Normalize, "", 0, ""},
      // relative paths
      {Op::Relative, "Data/Images/a.png", 0, "..\\Images/a.png", Same, "Data/Sounds"},
      {Op::Relative, "data\\images\\a.png", 0, "..\\images\\a.png", Same, "Data/Sounds/"},
      {Op::Relative, "Data/a.png", 0, "a.png", Same, "Data"},
      {Op::Relative, "a/x", 0, "..\\..\\x", Same, "A/B/C"},
      {Op::Relative, "y/z", 0, "..\\y/z", Same, "x"},
      {Op::Relative, "a/b", 0, "a/b", Same, ""},
      {Op::Relative, "c:/Data/x.png", 0, "x.png", Same, "C:/Data"},
      {Op::Relative, "D:/a/b", 0, "D:/a/b", Same, "C:/a"},
      {Op::Relative, "/x/y", 0, "/x/y", Same, "x"},
      {Op::Relative, "x/y", 0, "x/y", Same, "/x"},
      {Op::Relative, "/x/y", 0, "/x/y", Same, ""},
      // clean file names
      {Op::Clean, " a:b. ", 0, "ab."},
      {Op::Clean, "a\"b*c/d:e<f>g?h\\i|j", 0, "abcdefghij"},
      {Op::Clean, "a\tb\x01" "c", 0, "abc"},
      {Op::Clean, "  name  ", 0, "name"},
      {Op::Clean, " . . ", 0, ""},
      {Op::Clean, "...", 0, ""},
      {Op::Clean, " : ", 0, ""},
      {Op::Clean, "a..", 0, "a.."},
      {Op::Clean, "", 0, ""},
      // kinds of file by extension, the first list that names it deciding
      {Op::Ext, "txt", 0, "1"},
      {Op::Ext, "mk", 0, "1"},
      {Op::Ext, "PNG", 0, "2"},
      {Op::Ext, "webp", 0, "2"},
      {Op::Ext, "Opus", 0, "3"},
      {Op::Ext, "mtrl", 0, "4"},
      {Op::Ext, "FBX", 0, "5"},
      {Op::Ext, "bvh", 0, "5"},
      {Op::Ext, "phsg", 0, "6"},
      {Op::Ext, "theora", 0, "7"},
      {Op::Ext, "flv", 0, "7"},
      {Op::Ext, ".png", 0, "0"},
      {Op::Ext, "exe", 0, "0"},
      {Op::Ext, "", 0, "0"},
  };
  for (const Case &c : cases) {
    // For "\\server" in mode 0 this picks two backslashes in the editor build and one otherwise.
    CChar8 *expected = EditorBuild() && c.editor != Same ? c.editor : c.expected;
    // Names the failing row, for example "x/y op 10 arg 0 base /x". Null pointers are replaced or
    // left out because a std::string cannot be built from one.
    SCOPED_TRACE(std::string(c.path ? c.path : "null") + " op " + std::to_string(Int(c.op)) + " arg " +
                 std::to_string(c.arg) + (c.base ? std::string(" base ") + c.base : ""));
    std::optional<std::u16string> result = Evaluate(c);
    // Null and empty are kept apart: "abc" must have no extension at all, while "name." must have
    // an empty one. The "(null)" text makes an unexpected null fail visibly instead of passing as
    // "".
    if (!expected) EXPECT_FALSE(result.has_value());
    else EXPECT_EQ(result.value_or(u"(null)"), Wide(expected));
  }
}
