#include "file/File.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace XN;

namespace {
std::u16string Wide(const std::string &s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

TEST(FileBasics, VarUIntForms) {
  struct Case {
    UInt value;
    std::vector<Byte> bytes;
  } cases[] = {{0, {0x00}},
               {127, {0x7F}},
               {128, {0x80, 0x01}},
               {300, {0xAC, 0x02}},
               {16383, {0xFF, 0x7F}},
               {16384, {0x80, 0x80, 0x01}},
               {4294967295u, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (auto &c : cases) {
    File f;
    f.writeMem();
    f.putVarUInt(c.value);
    EXPECT_EQ(std::vector<Byte>(f.memData(), f.memData() + f.size()), c.bytes) << c.value;
    File r(f.memData(), Int(f.size()));
    EXPECT_EQ(r.getVarUInt(), c.value);
    EXPECT_TRUE(r.ok());
  }
  const Byte overlong[] = {0x80, 0x80, 0x80, 0x80, 0x7F};
  File r(overlong, 5);
  EXPECT_EQ(r.getVarUInt(), 0xF0000000u);
}

TEST(FileBasics, ShortReadsClearOk) {
  const Byte data[] = {1, 2, 3};
  File f(data, 3);
  Byte out[5] = {9, 9, 9, 9, 9};
  EXPECT_FALSE(f.get(out, 5));
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 0);  // zero-filled
  EXPECT_FALSE(f.ok());
  File g(data, 3);
  Byte raw[5] = {9, 9, 9, 9, 9};
  EXPECT_FALSE(g.getRaw(raw, 5));
  EXPECT_EQ(raw[3], 9);  // left alone
}

TEST(FileBasics, OwnedBlockWritesWhatFits) {
  File f;
  f.writeMemBlock(2);
  const Byte three[] = {1, 2, 3};
  EXPECT_FALSE(f.put(three, 3));
  EXPECT_EQ(f.size(), 2);
  EXPECT_FALSE(f.ok());
}

TEST(FileBasics, DiskRoundTrip) {
  std::string path = testing::TempDir() + "xn_file_test_" + std::to_string(getpid()) + ".bin";
  std::u16string name = Wide(path);
  {
    File w;
    ASSERT_TRUE(w.write(name.c_str()));
    w.putInt(0x01020304).putVarUInt(300);
    EXPECT_TRUE(w.ok());
  }
  File r;
  ASSERT_TRUE(r.readStd(name.c_str()));
  EXPECT_EQ(r.size(), 6);
  EXPECT_EQ(r.getInt(), 0x01020304);
  EXPECT_EQ(r.getVarUInt(), 300u);
  EXPECT_TRUE(r.end());
  unlink(path.c_str());
  File missing;
  EXPECT_FALSE(missing.readStd(name.c_str()));
  EXPECT_EQ(missing.storage(), FILE_STORAGE_NONE);
}
