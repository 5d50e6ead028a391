/*
 * Checks whether a path lies in a folder, what remains once the folder is taken off, how two path
 * parts are joined in a bounded buffer, and how slashes become Unix slashes. FolderTable sends
 * each row through StartsPath and SkipStartPath in 16-bit and 8-bit form, and through SubPath, so
 * that the forms are held to the same answers. Null arguments and the size limits of MergePath
 * have tests of their own.
 */
#include "string/PathFolders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Narrow;
using XNTest::Chars;

namespace {
using Path = XNTest::WithCodePage<CodePage::Windows1252>;


// What SkipStartPath gives: the rest of the path, or nullopt for null.
std::optional<std::u16string> Rest(CChar *s) { return s ? std::optional(std::u16string(s)) : std::nullopt; }
}  // namespace

// A folder matches whole path elements, so "Data" holds "Data/x" but not "Data2/x" or "Database".
// Letter case and the kind of slash do not matter. One slash at the end of the folder is optional,
// which is why "a" starts with "a/" but not with "a//".
TEST_F(Path, FolderTable) {
  struct Case {
    CChar *path, *folder;
    Bool starts;
    // SkipStartPath has three special results: the path itself when the folder does not match or
    // is empty, null when the path is the folder without a slash, and "" when just the slash
    // follows. SubPath gives null in all three cases.
    std::optional<std::u16string> skip;  // SkipStartPath; "=" for the path itself
    std::optional<std::u16string> sub;   // SubPath
  } cases[] = {
      {u"Data/Img", u"data/", true, u"Img", u"Img"},
      {u"Data2/x", u"Data", false, u"=", std::nullopt},
      {u"Data/Img/a.png", u"data", true, u"Img/a.png", u"Img/a.png"},
      {u"Data", u"Data/", true, std::nullopt, std::nullopt},
      {u"Data", u"Data", true, std::nullopt, std::nullopt},
      {u"Database", u"Data", false, u"=", std::nullopt},
      {u"Data/", u"Data", true, u"", std::nullopt},
      {u"Data/x", u"Data", true, u"x", u"x"},
      {u"a\\b", u"a/", true, u"b", u"b"},
      {u"a/b", u"a", true, u"b", u"b"},
      {u"a", u"a/", true, std::nullopt, std::nullopt},
      {u"ab", u"a", false, u"=", std::nullopt},
      {u"a", u"a//", false, u"=", std::nullopt},
      {u"A/B/C", u"a\\b", true, u"C", u"C"},
      {u"x", u"", true, u"=", std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Narrow(c.path) + " in " + Narrow(c.folder));
    EXPECT_EQ(StartsPath(c.path, c.folder), c.starts);
    EXPECT_EQ(StartsPath(Narrow(c.path).c_str(), Narrow(c.folder).c_str()), c.starts);
    CChar *skip = SkipStartPath(c.path, c.folder);
    if (c.skip == u"=") {
      // This compares addresses, not characters: the same pointer has to come back.
      EXPECT_EQ(skip, c.path);
    } else {
      EXPECT_EQ(Rest(skip), c.skip);
    }
    // The narrow path needs a named string because skip8 points into it and is used by the next
    // statement. The folder may be a temporary.
    std::string path8 = Narrow(c.path);
    CChar8 *skip8 = SkipStartPath(path8.c_str(), Narrow(c.folder).c_str());
    // The two results point into different buffers, so their offsets are compared. They agree
    // because each character of these ASCII paths takes one unit in both widths.
    EXPECT_EQ(skip8 ? std::optional(skip8 - path8.c_str()) : std::nullopt,
              skip ? std::optional(skip - c.path) : std::nullopt);
    // A Str result cannot express null, so that case shows up as empty text.
    EXPECT_EQ(Chars(SkipStartPath(Str(c.path), Str(c.folder))), skip ? std::u16string(skip) : std::u16string());
    EXPECT_EQ(Rest(SubPath(c.path, c.folder)), c.sub);
  }
}

// A null folder acts like an empty one, so any path starts with it. A null path starts with an
// empty folder but with no other. The casts give nullptr a character width so that the overload is
// unambiguous.
TEST_F(Path, NullPathsAndFolders) {
  EXPECT_TRUE(StartsPath(u"a", static_cast<CChar *>(nullptr)));
  EXPECT_TRUE(StartsPath(static_cast<CChar *>(nullptr), u""));
  EXPECT_FALSE(StartsPath(static_cast<CChar *>(nullptr), u"a"));
  EXPECT_EQ(SkipStartPath(static_cast<CChar *>(nullptr), u"a"), nullptr);
  CChar *path = u"a/b";
  EXPECT_EQ(SkipStartPath(path, static_cast<CChar *>(nullptr)), path);
  EXPECT_EQ(SubPath(path, nullptr), nullptr);
  EXPECT_EQ(SubPath(path, u""), nullptr);
  EXPECT_EQ(SubPath(nullptr, u"a"), nullptr);
}

// The size includes the terminator: "Data" and "a.txt" in 7 give "Data\a", six characters and the
// zero. A backslash is put between the parts unless the first already ends in a slash of either
// kind, or is empty or null.
TEST(PathMerge, SizeBoundaries) {
  struct Case {
    CChar8 *first, *second;
    Int size;
    CChar8 *expected;
  } cases[] = {
      {"Data", "a.txt", 64, "Data\\a.txt"}, {"Data/", "a.txt", 64, "Data/a.txt"}, {"Data\\", "a.txt", 64, "Data\\a.txt"},
      {"", "a.txt", 64, "a.txt"},           {nullptr, "a.txt", 64, "a.txt"},      {"Data", nullptr, 64, "Data\\"},
      {"Data", "a.txt", 5, "Data"},         {"Data", "a.txt", 6, "Data\\"},       {"Data", "a.txt", 7, "Data\\a"},
      {"Data", "a.txt", 3, "Da"},           {"Data", "a.txt", 1, ""},             {"Data", "a.txt", 11, "Data\\a.txt"},
      {"Data", "a.txt", 10, "Data\\a.tx"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.first ? c.first : "null") + " + " + (c.second ? c.second : "null") + " in " +
                 std::to_string(c.size));
    Char8 dest[64];
    // The filler makes a write beyond the given size visible.
    memset(dest, 'X', sizeof(dest));
    EXPECT_EQ(MergePath(dest, c.first, c.second, c.size), dest);
    EXPECT_EQ(std::string(dest), c.expected);
    if (c.size < 64) {
      EXPECT_EQ(dest[c.size], 'X') << "nothing is written past size";
    }
    Char wide[64];
    std::u16string first = c.first ? std::u16string(c.first, c.first + strlen(c.first)) : u"";
    std::u16string second = c.second ? std::u16string(c.second, c.second + strlen(c.second)) : u"";
    // Null is passed on as null, not as an empty text, so the 16-bit form has to handle it too.
    MergePath(wide, c.first ? first.c_str() : nullptr, c.second ? second.c_str() : nullptr, c.size);
    EXPECT_EQ(Narrow(wide), c.expected);
  }
  Char8 untouched[4] = "abc";
  // With size 0 not even a terminator is written.
  EXPECT_EQ(MergePath(untouched, "x", "y", 0), untouched);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(MergePath(static_cast<Char8 *>(nullptr), "x", "y", 4), nullptr);
}

TEST(PathUnix, SlashesAndUtf8) {
  EXPECT_EQ(Chars(UnixPath(Str(u"a\\b/c\\"))), u"a/b/c/");
  // The 16-bit character E9 becomes the two UTF-8 bytes C3 A9.
  EXPECT_EQ(Chars(UnixPathUTF8(Str(u"D\\\u00E9"))), "D/\xC3\xA9");
  EXPECT_EQ(UnixPath(Str()).length(), 0);
}
