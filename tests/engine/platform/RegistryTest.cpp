// The registry over its file store: every kind round trips, paths address default values and the
// root key, keys and names compare without case, foreign kinds read as none, and a store file
// that is not one is never read as values nor replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "memory/Memc.h"
#include "platform/Registry.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class RegistryStoreTest : public ::testing::Test {
 protected:
  XNTest::TempFolder dir_;
  XNTest::ScopedEnvironment env_{"XN_REGISTRY_DIR", dir_.path.c_str()};

  std::string read(const std::string &rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string &rel, const std::string &text) const {
    std::filesystem::create_directories(std::filesystem::path(dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
};
}  // namespace

TEST_F(RegistryStoreTest, EveryKindRoundTrips) {
  const Byte blob[] = {0, 1, 0xFF, '\n', '\t', 0x80};
  const ULong big = 0x1122334455667788ull;
  ASSERT_TRUE(RegSetString(RegCurrentUser, u"Software/Kelvor/Name", u"tab\there\nżółw \\ end"));
  ASSERT_TRUE(RegSetUInt(RegCurrentUser, u"Software/Kelvor/Count", 0xDEADBEEF));
  ASSERT_TRUE(RegSet(RegCurrentUser, u"Software/Kelvor/Big", RegULong, &big, 8));
  ASSERT_TRUE(RegSetBinary(RegCurrentUser, u"Software/Kelvor/Blob", blob, sizeof(blob)));
  ASSERT_TRUE(RegSetBinary(RegCurrentUser, u"Software/Kelvor/Empty", nullptr, 0));

  Bool found = false;
  EXPECT_EQ(XNTest::Chars(RegGetString(RegCurrentUser, u"software\\KELVOR\\name", &found)), u"tab\there\nżółw \\ end");
  EXPECT_TRUE(found);
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"Software/Kelvor/Count", &found), 0xDEADBEEFu);
  EXPECT_TRUE(found);
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"Software/Kelvor/Big", &found), 0x55667788u);  // the low half
  EXPECT_TRUE(found);

  Memc<Byte> data;
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Blob", &data), RegBinary);
  ASSERT_EQ(data.elms(), Int(sizeof(blob)));
  EXPECT_TRUE(EqualMem(data.data(), blob, sizeof(blob)));
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Big", &data), RegULong);
  ASSERT_EQ(data.elms(), 8);
  EXPECT_TRUE(EqualMem(data.data(), &big, 8));
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Empty", &data), RegBinary);
  EXPECT_EQ(data.elms(), 0);
  // A string's raw bytes: 2 per character and the terminating 0.
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Name", &data), RegString);
  EXPECT_EQ(data.elms(), 2 * 19 + 2);

  // Kinds do not cross: a number is no text, a text no number; a missing value is none.
  EXPECT_EQ(XNTest::Chars(RegGetString(RegCurrentUser, u"Software/Kelvor/Count", &found)), u"");
  EXPECT_FALSE(found);
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"Software/Kelvor/Name", &found), 0u);
  EXPECT_FALSE(found);
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Missing", &data), RegNone);
  EXPECT_EQ(data.elms(), 0);
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Other/Name"), RegNone);

  // Writing again replaces the value and keeps the others; the roots are apart.
  ASSERT_TRUE(RegSetUInt(RegCurrentUser, u"SOFTWARE/kelvor/COUNT", 7));
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"Software/Kelvor/Count"), 7u);
  EXPECT_EQ(RegGet(RegCurrentUser, u"Software/Kelvor/Blob"), RegBinary);
  EXPECT_EQ(RegGet(RegLocalMachine, u"Software/Kelvor/Count"), RegNone);
  EXPECT_TRUE(RegSetUInt(RegLocalMachine, u"Software/Kelvor/Count", 9));
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"Software/Kelvor/Count"), 7u);
}

// A trailing separator names the key's default value; a path without one names a value of the
// root key; "Software/App" is the value App of the key Software.
TEST_F(RegistryStoreTest, DefaultAndRootKeyValues) {
  ASSERT_TRUE(RegSetString(RegClassesRoot, u"Tool.txt/", u"default"));
  ASSERT_TRUE(RegSetString(RegClassesRoot, u"Tool.txt/App", u"named"));
  ASSERT_TRUE(RegSetString(RegClassesRoot, u"Top", u"at the root"));
  EXPECT_EQ(XNTest::Chars(RegGetString(RegClassesRoot, u"tool.TXT\\")), u"default");
  EXPECT_EQ(XNTest::Chars(RegGetString(RegClassesRoot, u"Tool.txt/App")), u"named");
  EXPECT_EQ(XNTest::Chars(RegGetString(RegClassesRoot, u"Tool.txt")), u"");  // a root value of that name
  EXPECT_EQ(XNTest::Chars(RegGetString(RegClassesRoot, u"TOP")), u"at the root");
  EXPECT_EQ(XNTest::Chars(RegGetString(RegClassesRoot, u"Top/")), u"");  // the key Top has no values
  EXPECT_TRUE(std::filesystem::exists(dir_ / "classes/tool.txt/@values"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "classes/@values"));
}

// Values of kinds the registry does not write (an expandable string) read as none and survive
// writes of other values of their key.
TEST_F(RegistryStoreTest, ForeignKindsReadAsNone) {
  write("user/env/@values", "kelvor registry 1\nPath\texpand\t%HOME%\\\\bin\\0\nOdd\tqword2\t0102\n");
  Memc<Byte> data;
  Bool found = true;
  EXPECT_EQ(RegGet(RegCurrentUser, u"Env/Path", &data), RegNone);
  EXPECT_EQ(data.elms(), 0);
  EXPECT_EQ(XNTest::Chars(RegGetString(RegCurrentUser, u"Env/Path", &found)), u"");
  EXPECT_FALSE(found);
  EXPECT_EQ(RegGet(RegCurrentUser, u"Env/Odd"), RegNone);
  ASSERT_TRUE(RegSetUInt(RegCurrentUser, u"Env/New", 1));
  EXPECT_EQ(read("user/env/@values"),
            "kelvor registry 1\nPath\texpand\t%HOME%\\\\bin\\0\nOdd\tqword2\t0102\nNew\tuint\t01000000\n");
}

// A store file that is not one reads as no values and is never overwritten: writes to its key
// fail and leave its bytes as they were.
TEST_F(RegistryStoreTest, CorruptFilesAreMissingAndKept) {
  const std::string bad[] = {
      "",                                                  // no header
      "kelvor registry 2\n",                               // another version
      "kelvor registry 1\nName\tstring\tabc",              // a line without its line feed
      "kelvor registry 1\nName\tuint\t0g000000\n",         // a bad hex digit
      "kelvor registry 1\nName\tuint\t123\n",              // half a byte
      "kelvor registry 1\nName\tstring\tab\\q\n",          // an unknown escape
      "kelvor registry 1\nName\tstring\t\\u00\n",          // a cut \u
      "kelvor registry 1\nName\tstring\t\xC3\n",           // cut UTF-8
      "kelvor registry 1\nName\tstring\t\xC0\x80\n",       // overlong UTF-8
      "kelvor registry 1\nName\tString\tabc\n",            // a kind in capitals
      "kelvor registry 1\nName\tstring\n",                 // two fields
      "kelvor registry 1\nName\tstring\ta\tb\n",           // four fields
      "kelvor registry 1\nA\tuint\t00\na\tuint\t01\n",     // a name twice
      "kelvor registry 1\nN\\0ame\tuint\t00\n",            // a 0 in a name
      "kelvor registry 1\nName\tbinary\t\\b01\n",          // an odd byte outside text
  };
  for (const std::string &text : bad) {
    write("user/k/@values", text);
    Memc<Byte> data;
    EXPECT_EQ(RegGet(RegCurrentUser, u"K/Name", &data), RegNone) << text;
    EXPECT_EQ(RegGet(RegCurrentUser, u"K/A"), RegNone) << text;
    EXPECT_FALSE(RegSetUInt(RegCurrentUser, u"K/Name", 5)) << text;
    EXPECT_EQ(read("user/k/@values"), text);
  }
  // The same key with a good file reads and writes.
  write("user/k/@values", "kelvor registry 1\nName\tstring\t\\u0001\\bff\n");
  Memc<Byte> data;
  EXPECT_EQ(RegGet(RegCurrentUser, u"K/Name", &data), RegString);
  EXPECT_EQ(data.elms(), 3);
  EXPECT_TRUE(RegSetUInt(RegCurrentUser, u"K/Name", 5));
}

// Roots, kinds, sizes and key names outside the rules fail without writing anything; key names
// never reach outside their root.
TEST_F(RegistryStoreTest, BadRequestsFail) {
  UInt v = 1;
  EXPECT_FALSE(RegSetUInt(-1, u"A/B", 1));
  EXPECT_FALSE(RegSetUInt(4, u"A/B", 1));
  EXPECT_EQ(RegGet(4, u"A/B"), RegNone);
  EXPECT_FALSE(RegSet(RegCurrentUser, u"A/B", RegNone, &v, 4));
  EXPECT_FALSE(RegSet(RegCurrentUser, u"A/B", RegType(5), &v, 4));
  EXPECT_FALSE(RegSet(RegCurrentUser, u"A/B", RegBinary, &v, -1));
  EXPECT_FALSE(RegSet(RegCurrentUser, u"A/B", RegBinary, nullptr, 4));
  Memc<Byte> huge;
  huge.setNumZero(RegValueLimit + 1);
  EXPECT_FALSE(RegSetBinary(RegCurrentUser, u"A/B", huge.data(), huge.elms()));
  EXPECT_TRUE(RegSetBinary(RegCurrentUser, u"A/B", huge.data(), RegValueLimit));
  EXPECT_FALSE(RegSetUInt(RegCurrentUser, u"A//B/C", 1));
  EXPECT_FALSE(RegSetUInt(RegCurrentUser, u"/A/C", 1));
  // Keys of up to 1023 characters, names of up to 255 bytes in their folder form.
  Str long_key;
  for (Int i = 0; i < RegKeyLimit; i++) long_key += Char(i % 128 == 127 ? '/' : 'k');
  Str long_name;
  for (Int i = 0; i < 86; i++) long_name += u'ż';  // 2 bytes, 6 in the folder form
  EXPECT_FALSE(RegSetUInt(RegCurrentUser, long_name + u"/V", 1));
  long_name.removeLast(44);
  EXPECT_TRUE(RegSetUInt(RegCurrentUser, long_name + u"/V", 1));
  EXPECT_TRUE(RegSetUInt(RegCurrentUser, long_key + u"/V", 1));
  EXPECT_FALSE(RegSetUInt(RegCurrentUser, long_key + u"k/V", 1));

  ASSERT_TRUE(RegSetUInt(RegCurrentUser, u"../../Escape/..//x", 2) == false);
  ASSERT_TRUE(RegSetUInt(RegCurrentUser, u"../../Escape/V", 3));
  EXPECT_EQ(RegGetUInt(RegCurrentUser, u"../../escape/V"), 3u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "user/%2E./%2E./escape/@values"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape"));
}
