// Shell integration on a freedesktop.org desktop: file types (registry values, desktop entry,
// MIME package), shortcuts and the special folders, all under a temporary HOME, registry and
// XDG folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/Variant.h"
#include "engine/file/FileTestSupport.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// GoogleTest builds a fresh fixture for each test, so no test sees the registry, entries or
// settings files that another one wrote.
class ShellFolders : public ::testing::Test {
 protected:
  // Declared before env_ and therefore destroyed after it: the variables stop pointing into the
  // folder before the folder object goes.
  XNTest::TempFolder dir_;
  XNTest::ScopedEnvironment env_;
  void SetUp() override {
    // Only paths are set here and no folder is made, so a test can take a missing reg or data
    // folder as proof that a refused call wrote nothing.
    env_.set("XN_REGISTRY_DIR", (dir_ / "reg").c_str());
    env_.set("XDG_DATA_HOME", (dir_ / "data").c_str());
    env_.set("XDG_CONFIG_HOME", (dir_ / "config").c_str());
    env_.set("HOME", (dir_ / "home").c_str());
  }
  std::string read(const std::string &path) const {
    // A file that cannot be opened reads as an empty string, which then fails the comparison with
    // the expected text.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every file below the folder with its inode: a file replaced in between gets a new one.
  std::map<std::string, ino_t> files() const {
    // Keyed by path, so comparing two of these maps also notices files that were added or removed.
    std::map<std::string, ino_t> out;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir_.path))
      if (e.is_regular_file()) {
        struct stat st;
        stat(e.path().c_str(), &st);
        out[e.path().string()] = st.st_ino;
      }
    return out;
  }
};
using ShellFoldersVariants = ShellFolders;

// Holds a space, a double quote, a dollar sign, a backquote and a percent sign, which the Exec
// line of a desktop entry must quote, escape or double.
const char16_t *const ToolProgram = u"/opt/My Tool/to\"ol$x`y 100%";
}  // namespace

TEST_F(ShellFolders, AssociateWritesValuesAndDesktopFiles) {
  ASSERT_TRUE(AssociateFileType(u".txt", ToolProgram, u"Tool", u"Text <file>", u"/opt/icons/t.png"));
  Str classes = u"Software/Classes/";
  // In registry values the slashes of the program path become backslashes, and the path is put in
  // quotes without escaping the quote inside it. "%1" stands for the opened file.
  EXPECT_EQ(XNTest::Chars(RegGetString(RegLocalMachine, classes + u"Tool.txt/shell/open/command/")),
            u"\"\\opt\\My Tool\\to\"ol$x`y 100%\" \"%1\"");
  // The extension key only names the class, which is the name plus the extension; description,
  // icon and command sit under that class.
  EXPECT_EQ(XNTest::Chars(RegGetString(RegLocalMachine, classes + u".txt/")), u"Tool.txt");
  EXPECT_EQ(XNTest::Chars(RegGetString(RegLocalMachine, classes + u"Tool.txt/")), u"Text <file>");
  EXPECT_EQ(XNTest::Chars(RegGetString(RegLocalMachine, classes + u"Tool.txt/DefaultIcon/")), u"\\opt\\icons\\t.png");
  // In the file each quote, dollar sign and backquote follows two backslashes: one escapes it
  // inside the quoted argument, the other escapes that backslash in the string value. The percent
  // sign is doubled because a single one starts a field code such as %f.
  EXPECT_EQ(read(dir_ / "data/applications/Tool.txt.desktop"),
            "[Desktop Entry]\nType=Application\nName=Tool\nComment=Text <file>\n"
            "Exec=\"/opt/My Tool/to\\\\\"ol\\\\$x\\\\`y 100%%\" %f\nIcon=/opt/icons/t.png\n"
            "MimeType=application/x-tool.txt;\nNoDisplay=true\n");
  // The description needs XML escapes here, while the desktop entry keeps it raw. The lower-case
  // type name must match the MimeType line above, since it links the two files.
  EXPECT_EQ(read(dir_ / "data/mime/packages/Tool.txt.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-tool.txt\">\n    <comment>Text &lt;file&gt;</comment>\n"
            "    <glob pattern=\"*.txt\"/>\n  </mime-type>\n</mime-info>\n");

  // Again, with or without the point: every file stays as it was (none replaced).
  std::map<std::string, ino_t> before = files();
  EXPECT_TRUE(AssociateFileType(u".txt", ToolProgram, u"Tool", u"Text <file>", u"/opt/icons/t.png"));
  EXPECT_TRUE(AssociateFileType(u"txt", ToolProgram, u"Tool", u"Text <file>", u"/opt/icons/t.png"));
  EXPECT_EQ(files(), before);

  // A changed description rewrites only what holds it.
  EXPECT_TRUE(AssociateFileType(u"txt", ToolProgram, u"Tool", u"Plain", u"/opt/icons/t.png"));
  EXPECT_EQ(XNTest::Chars(RegGetString(RegLocalMachine, classes + u"Tool.txt/")), u"Plain");
  std::map<std::string, ino_t> after = files();
  // The extension key holds just "Tool.txt", which does not depend on the description, so its file
  // must survive; the desktop entry carries the description as its Comment and must be replaced.
  EXPECT_EQ(after[dir_ / "reg/machine/software/classes/.txt/@values"], before[dir_ / "reg/machine/software/classes/.txt/@values"]);
  EXPECT_NE(after[dir_ / "data/applications/Tool.txt.desktop"], before[dir_ / "data/applications/Tool.txt.desktop"]);
}

TEST_F(ShellFolders, AssociateRefusesBadNames) {
  // Refused are an empty extension, a lone point, an empty program, an empty name and a name that
  // starts with a point.
  struct Case {
    const char16_t *ext, *app, *name;
  } cases[] = {{u"", ToolProgram, u"Tool"}, {u".", ToolProgram, u"Tool"}, {u"txt", u"", u"Tool"}, {u"txt", ToolProgram, u""}, {u"txt", ToolProgram, u".Tool"}};
  for (const Case &c : cases) EXPECT_FALSE(AssociateFileType(c.ext, c.app, c.name, u"d", u""));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "reg"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
  // A registry that cannot be written fails (a file where the root folder would be).
  std::ofstream(dir_ / "reg") << "x";
  // The plain file blocks the registry root, and after that failure no desktop or MIME file may
  // appear either.
  EXPECT_FALSE(AssociateFileType(u"txt", ToolProgram, u"Tool", u"d", u""));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
}

TEST_F(ShellFolders, ShortcutIsDesktopEntry) {
  Str link = dir_.path.c_str();
  // The link is given with a backslash and without a suffix; the result is "Play it.desktop" in
  // the folder, and its last part becomes the Name.
  link += u"\\Play it";
  ASSERT_TRUE(CreateShortcut(u"/opt/Game Dir/run$game", link, u"Starts it", u""));
  std::string path = dir_ / "Play it.desktop";
  // Path is the folder of the program. The empty icon leaves out the Icon line, and unlike a file
  // type's entry, Exec has no %f.
  EXPECT_EQ(read(path), "[Desktop Entry]\nType=Application\nName=Play it\nComment=Starts it\n"
                        "Exec=\"/opt/Game Dir/run\\\\$game\"\nPath=/opt/Game Dir\n");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask keeps the permission bits: the entry must be executable for everyone and writable by
  // its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_FALSE(CreateShortcut(u"", (dir_ / "x").c_str(), u"", u""));
  // A missing parent folder is not created; the call fails instead.
  EXPECT_FALSE(CreateShortcut(u"/bin/true", (dir_ / "no/such/folder/x").c_str(), u"", u""));
}

TEST_F(ShellFoldersVariants, SystemPathKinds) {
  std::filesystem::create_directories(dir_ / "config");
  // Covers a comment line to skip, a value with $HOME to expand and an absolute path to take as it
  // is.
  std::ofstream(dir_ / "config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                   "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
  std::string home = dir_ / "home", data = dir_ / "data", config = dir_ / "config";
  // Indexed by kind. The editor table has one more empty kind at 7, so what follows moves up by
  // one: documents is 7 here and 8 there.
  std::string tutorial[] = {"",       home + "/Schreibtisch", "/opt", data + "/applications", data + "/applications",
                            config + "/autostart", "", "/srv/docs", data, data, data, "/var/lib", ""};
  std::string editor[] = {"",         home + "/Schreibtisch", "/opt", data + "/applications", data + "/applications",
                          config + "/autostart", "", "", "/srv/docs", data, data, data, "/var/lib", ""};
  for (Int kind = 0; kind <= 13; kind++) {
    // This table ends at 12, so kind 13 must be answered with an empty string before the array is
    // read.
    std::string expected = EditorBuild() ? editor[kind] : kind < 13 ? tutorial[kind] : "";
    EXPECT_EQ(XNTest::Narrow(SystemPath(kind)), expected) << kind;
  }
  EXPECT_EQ(XNTest::Chars(SystemPath(-1)), u"");
  // Without the variables: the defaults under HOME.
  env_.set("XDG_DATA_HOME", nullptr);
  env_.set("XDG_CONFIG_HOME", nullptr);
  // The middle one of the three kinds that give the data folder in either table.
  Int data_kind = EditorBuild() ? 10 : 9;
  EXPECT_EQ(XNTest::Narrow(SystemPath(data_kind)), home + "/.local/share");
  // The settings folder is now .config under HOME, where no user-dirs.dirs exists, so the plain
  // default names replace Schreibtisch and /srv/docs.
  EXPECT_EQ(XNTest::Narrow(SystemPath(1)), home + "/Desktop");
  EXPECT_EQ(XNTest::Narrow(SystemPath(EditorBuild() ? 8 : 7)), home + "/Documents");
  EXPECT_EQ(XNTest::Narrow(SystemPath(5)), home + "/.config/autostart");
}
