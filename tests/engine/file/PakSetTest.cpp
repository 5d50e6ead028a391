// PakSet: merging archives, adding and removing them, and opening entries through File.
#include "file/PakSet.h"

#include <climits>

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "PakFixture.h"
#include "application/EmbeddedPaks.h"
#include "file/Compress.h"
#include "support/ExactText.h"

using namespace XN;
using namespace XNTest;

namespace {
// An archive file of the folder, written by the fixture; gives its engine name.
Str PakFileOf(const TempFolder &dir, const std::string &name, const std::vector<PakItem> &items, int version = 3,
              Cipher *cipher = nullptr) {
  // The version and cipher must be set before write, which lays out the archive from them. Callers
  // keep the returned name, because the same name later removes the archive from a set.
  PakFixture fixture;
  fixture.version = version;
  fixture.cipher = cipher;
  return dir.file(name, fixture.write(items));
}

// The names of an element's children, joined by spaces.
std::string Children(const PakSet &set, CChar *path) {
  // A missing path gives "(none)" and a folder without children gives "", so a test can tell the
  // two apart.
  const MergedFile *m = set.find(path);
  if (!m) return "(none)";
  std::string out;
  // The children of a merged folder are one unbroken run of the merged table, from first_child to
  // first_child + children_num - 1.
  for (Int i = 0; i < m->children_num; i++) {
    std::u16string n = Chars(Str(set.files()[m->first_child + i].file->name));
    // Copying 16-bit characters into a narrow string keeps the text intact for the plain ASCII
    // names used here.
    out += (out.empty() ? "" : " ") + std::string(n.begin(), n.end());
  }
  return out;
}

// The compressed stream of data.
Bytes Packed(const Bytes &data, UInt method) {
  // The destination has to be switched to memory writing before Compress can fill it. EXPECT is
  // used because a gtest ASSERT can't stand in a function that returns a value.
  File src(data.data(), Int(data.size())), dest;
  dest.writeMem();
  EXPECT_TRUE(Compress(src, dest, method, 5));
  return Contents(dest);
}

// Reads from the current position to the end, so the File must stand where the wanted bytes begin.
Bytes Read(File &f) {
  Bytes b(size_t(f.left()));
  f.get(b.data(), Int(b.size()));
  return b;
}
// A failed open gives no bytes, which looks the same as an empty entry; callers therefore compare
// with contents that aren't empty.
Bytes ReadPath(const PakSet &set, CChar *path, Bool *processed = nullptr) {
  File f;
  if (!f.readPaks(path, set, nullptr, processed)) return {};
  return Read(f);
}
}  // namespace

// Both archives hold Data/a.txt, so the value read shows which one is on top, and removing the
// later archive must bring the earlier value back.
TEST(PakSet, LaterArchivesWinAndFolderMerge) {
  TempFolder dir;
  Str one = PakFileOf(dir, "one.pak", {{"Data/a.txt", {1}}, {"Data/z.txt", {26}}});
  Str two = PakFileOf(dir, "two.pak", {{"Data/a.txt", {2}}, {"Data/b.txt", {3}}});
  PakSet set;
  EXPECT_EQ(set.find(u"Data"), nullptr);
  ASSERT_TRUE(set.addTry(one));
  ASSERT_TRUE(set.addTry(two));
  EXPECT_EQ(ReadPath(set, u"data/A.TXT"), Bytes({2}));
  // The merged children come in name order and not in archive order: b.txt from the second archive
  // stands before z.txt from the first.
  EXPECT_EQ(Children(set, u"Data"), "a.txt b.txt z.txt");
  EXPECT_EQ(set.rootCount(), 1);
  // One byte each for a.txt, b.txt and z.txt makes 3. The hidden a.txt of the first archive
  // doesn't count, or the sum would be 4.
  EXPECT_EQ(set.totalSize(*set.find(u"Data")), 3);
  // find points into the table that files() gives, so the difference is the entry's index. It is
  // used before the removal below changes the merged table.
  Int a = Int(set.find(u"Data/a.txt") - set.files().data());
  EXPECT_EQ(Chars(set.fullName(a)), u"Data\\a.txt");
  EXPECT_EQ(Chars(set.fullName(-1)), u"");
  EXPECT_TRUE(set.remove(two));
  EXPECT_EQ(ReadPath(set, u"Data/a.txt"), Bytes({1}));
  EXPECT_EQ(Children(set, u"Data"), "a.txt z.txt");
}

TEST(PakSet, RemovalMarkersHideEarlierArchives) {
  TempFolder dir;
  PakSet set;
  ASSERT_TRUE(set.addTry(PakFileOf(dir, "1.pak", {{"Data/a.txt", {1}}, {"keep.txt", {7}}})));
  // A marker on a folder needs no data and hides everything that earlier archives hold under that
  // folder, while keep.txt outside it stays visible.
  ASSERT_TRUE(set.addTry(PakFileOf(dir, "2.pak", {{"Data", {}, PAK_FILE_REMOVED}})));
  EXPECT_EQ(set.find(u"Data"), nullptr);
  EXPECT_EQ(set.find(u"Data/a.txt"), nullptr);
  EXPECT_EQ(ReadPath(set, u"keep.txt"), Bytes({7}));
  ASSERT_TRUE(set.addTry(PakFileOf(dir, "3.pak", {{"Data/c.txt", {3}}})));
  // The folder comes back with the third archive's file alone. The marker still covers a.txt,
  // since a later archive that names Data again doesn't undo it.
  EXPECT_EQ(Children(set, u"Data"), "c.txt");
  EXPECT_EQ(set.find(u"Data/a.txt"), nullptr);
}

TEST(PakSet, AddingRemovingAndRebuilding) {
  TempFolder dir;
  Str one = PakFileOf(dir, "Sub.pak", {{"x.bin", {1}}});
  PakSet set;
  // With false as the last argument the archive is held but not merged, so look-ups miss its
  // entries until rebuild runs.
  ASSERT_TRUE(set.addTry(one, nullptr, false));
  EXPECT_EQ(set.find(u"x.bin"), nullptr);  // not merged yet
  set.rebuild();
  EXPECT_NE(set.find(u"x.bin"), nullptr);
  // Removal by name in another case and with the other separator, with the same offset only.
  std::string other = dir.path + "\\SUB.PAK";
  // The archive was added without an offset, so offset 5 matches nothing and the set stays as it
  // was.
  EXPECT_FALSE(set.remove(Name(other), 5));
  EXPECT_FALSE(set.remove(Str()));
  EXPECT_TRUE(set.remove(Name(other)));
  EXPECT_EQ(set.find(u"x.bin"), nullptr);
  // The removal above took out the last copy, so a second one finds nothing and says so.
  EXPECT_FALSE(set.remove(one));
  // The same archive twice: one removal takes out the copy added last.
  ASSERT_TRUE(set.addTry(one));
  ASSERT_TRUE(set.addTry(one));
  ASSERT_EQ(set.paks().elms(), 2);
  // The address identifies the copy added first. Both copies have the same name and contents, so
  // nothing else could show which one is left.
  const Pak *first = set.paks()[0].pak.get();
  EXPECT_TRUE(set.remove(one));
  ASSERT_EQ(set.paks().elms(), 1);
  EXPECT_EQ(set.paks()[0].pak.get(), first);
  // A merged entry points to the archive that owns it, so after a removal it must refer to the
  // surviving copy.
  EXPECT_EQ(set.find(u"x.bin")->pak, first);
  // From memory, removed by address.
  PakFixture fixture;
  // The address of these bytes is the key for removeMem, so the buffer stays unchanged until the
  // archive has been removed.
  Bytes archive = fixture.write({{"m.bin", {5}}});
  ASSERT_TRUE(set.addMemTry(archive.data(), Int(archive.size())));
  EXPECT_EQ(ReadPath(set, u"m.bin"), Bytes({5}));
  // Null matches no archive, not even the one from disk that is still in the set.
  EXPECT_FALSE(set.removeMem(nullptr));
  EXPECT_TRUE(set.removeMem(archive.data()));
  EXPECT_EQ(set.find(u"m.bin"), nullptr);
  EXPECT_FALSE(set.addTry(Name(dir / "none.pak")));
  // The failed add left nothing behind; the count is still the single copy of Sub.pak.
  EXPECT_EQ(set.paks().elms(), 1);
  set.del();
  EXPECT_EQ(set.rootCount(), 0);
  EXPECT_EQ(set.find(u"x.bin"), nullptr);
}

TEST(PakSet, OpenByNameLooksInTheArchivesFirst) {
  TempFolder dir;
  WriteBytes(dir / "same.bin", {'d'});
  WriteBytes(dir / "disk.bin", {'D'});
  Bytes packed = Packed(Bytes(1000, 'z'), COMPRESS_ZLIB);
  std::string base = dir.path.substr(1) + "/";  // archive paths have no leading separator
  // A compressed entry is given its packed bytes and, separately, the size they expand to, here
  // 1000.
  Str archive = PakFileOf(dir, "a.pak", {{base + "same.bin", {'a'}}, {base + "packed.bin", packed, PAK_FILE_COMPRESSED, 1000}});
  // File::read by name looks in the global set, so the archive goes there and is taken out again
  // before the test ends.
  ASSERT_TRUE(Paks.addTry(archive));
  File f;
  // Starting from true shows that the first read really writes false and doesn't just leave the
  // variable alone.
  Bool processed = true;
  // Relative to the archive's root, the archive entry wins over the disk file.
  ASSERT_TRUE(f.read(Name(base + "same.bin"), nullptr, &processed));
  EXPECT_FALSE(processed);
  EXPECT_EQ(Read(f), Bytes({'a'}));
  ASSERT_TRUE(f.read(Name(base + "packed.bin"), nullptr, &processed));
  EXPECT_TRUE(processed);
  EXPECT_EQ(Read(f), Bytes(1000, 'z'));
  // No archive entry has this name, so the read falls through to the disk.
  ASSERT_TRUE(f.read(Name(dir / "disk.bin"), nullptr, &processed));
  EXPECT_FALSE(processed);
  EXPECT_EQ(Read(f), Bytes({'D'}));
  EXPECT_TRUE(Paks.remove(archive));
  ASSERT_TRUE(f.read(Name(dir / "same.bin")));
  EXPECT_EQ(Read(f), Bytes({'d'}));
}

// The archive loads although one entry states 999 bytes for a stream of 1000: the mismatch comes
// to light when that entry is opened, and the refused File is left closed.
TEST(PakSet, CompressedEntryMustNameItsSize) {
  Bytes packed = Packed(Bytes(1000, 'z'), COMPRESS_LZ4);
  PakFixture fixture;
  Bytes archive = fixture.write({{"small", packed, PAK_FILE_COMPRESSED, 999}, {"right", packed, PAK_FILE_COMPRESSED, 1000}});
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  File f;
  EXPECT_FALSE(f.readEntry(*pak.find(u"small"), pak));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
  ASSERT_TRUE(f.readEntry(*pak.find(u"right"), pak));
  EXPECT_EQ(f.size(), 1000);
}

TEST(PakSet, CipheredArchives) {
  TempFolder dir;
  PositionCipher cipher;
  Bytes data = Pattern(200000);
  // Of these two versions, 3 ciphers per entry and 2 doesn't, so both ways of counting cipher
  // positions are covered.
  for (int version : {2, 3}) {
    SCOPED_TRACE(version);
    Str name = PakFileOf(dir, "c" + std::to_string(version) + ".pak", {{"a", {1, 2, 3}}, {"b", data}}, version, &cipher);
    Pak pak;
    // Without the cipher the header can't be understood. The failed load leaves the Pak usable for
    // the next attempt.
    EXPECT_FALSE(pak.load(name));
    ASSERT_TRUE(pak.load(name, &cipher));
    File f;
    ASSERT_TRUE(f.readEntry(*pak.find(u"b"), pak));
    EXPECT_EQ(Read(f), data);
    ASSERT_TRUE(f.readEntry(*pak.find(u"a"), pak));  // the same descriptor, moved
    EXPECT_EQ(Read(f), Bytes({1, 2, 3}));
    // Ciphered again by the caller: deciphered once into memory, then by the caller's cipher.
    Bool processed = false;
    ASSERT_TRUE(f.readEntry(*pak.find(u"a"), pak, &cipher, &processed));
    EXPECT_TRUE(processed);
    Bytes twice(3);
    // The expected bytes come from deciphering the plain 1, 2, 3 once more from position 0, so the
    // caller's cipher counts from the start of the entry.
    cipher.decrypt(twice.data(), Bytes({1, 2, 3}).data(), 3, 0);
    EXPECT_EQ(Read(f), twice);
  }
}

TEST(PakSet, NestedArchives) {
  TempFolder dir;
  PakFixture inner_fixture;
  Bytes inner = inner_fixture.write({{"deep.txt", {'d', 'e', 'e', 'p'}}});
  Bytes packed = Packed(inner, COMPRESS_ZLIB);
  PakFixture outer_fixture;
  Bytes outer = outer_fixture.write({{"plain.pak", inner}, {"packed.pak", packed, PAK_FILE_COMPRESSED, UInt(inner.size())}});
  WriteBytes(dir / "outer.pak", outer);
  Str outer_name = Name(dir / "outer.pak");
  for (Bool memory : {false, true}) {
    SCOPED_TRACE(memory ? "outer archive in memory" : "outer archive on disk");
    if (memory) ASSERT_TRUE(Paks.addMemTry(outer.data(), Int(outer.size())));
    else ASSERT_TRUE(Paks.addTry(outer_name));
    // Pak::load takes these names from the global set, which is how an archive inside another one
    // is opened.
    for (CChar *name : {u"plain.pak", u"packed.pak"}) {
      Pak pak;
      ASSERT_TRUE(pak.load(name));
      // A plain window reads from where the outer archive reads; a decompressed one from its copy.
      Bool plain_on_disk = !memory && name[1] == u'l';
      EXPECT_EQ(pak.path().length() > 0, plain_on_disk);
      File f;
      ASSERT_TRUE(f.read(Str(u"deep.txt"), pak));
      EXPECT_EQ(Read(f), Bytes({'d', 'e', 'e', 'p'}));
    }
    // The inner Pak and File ended with the loop above, before the outer archive goes. The global
    // set must be empty again for the next round.
    EXPECT_TRUE(memory ? Paks.removeMem(outer.data()) : Paks.remove(outer_name));
  }
}

TEST(PakSet, EntryOutlivesItsRemovedArchive) {
  TempFolder dir;
  Bytes big = Pattern(100000);
  PakSet set;
  Str name = PakFileOf(dir, "r.pak", {{"big", big}});
  ASSERT_TRUE(set.addTry(name));
  File f;
  ASSERT_TRUE(f.readPaks(u"big", set));
  EXPECT_TRUE(set.remove(name));
  // The set holds no archive now, so what the File reads next depends on its own hold.
  EXPECT_EQ(set.paks().elms(), 0);
  EXPECT_EQ(Read(f), big);  // the archive lives on until the File lets go
  f.del();
}

TEST(PakSetDeathTest, StoppingAddsNameTheArchive) {
  TempFolder dir;
  std::string missing = dir / "none.pak";
  // EXPECT_EXIT runs the statement in a child process, so the exit doesn't end the test run.
  // Unlike addTry, add doesn't return on failure.
  EXPECT_EXIT(PakSet().add(Name(missing)), testing::ExitedWithCode(255), ExactText("Can't load pak \"" + missing + "\""));
  const Byte junk[] = {1, 2, 3};
  EXPECT_EXIT(PakSet().addMem(junk, 3), testing::ExitedWithCode(255), ExactText("Can't load pak from memory"));
}

// Start-up adds the executable's own archives through the archive-set calls, which serve the
// global set: seen after the rebuild, refused when the bytes are no archive or too large.
TEST(PakSet, StartUpCallsAddToTheGlobalSet) {
  PakFixture fixture;
  Bytes archive = fixture.write({{"embedded.bin", {7}}});
  ArchiveSetCalls &calls = ArchiveSetUsed();
  ASSERT_TRUE(calls.addMem(archive.data(), Long(archive.size())));
  // addMem alone doesn't merge; the entry becomes visible with the rebuild.
  EXPECT_EQ(Paks.find(u"embedded.bin"), nullptr);
  calls.rebuild();
  EXPECT_EQ(ReadPath(Paks, u"embedded.bin"), Bytes({7}));
  Bytes junk = {1, 2, 3};
  EXPECT_FALSE(calls.addMem(junk.data(), Long(junk.size())));
  // The size is one more than an Int can hold, far beyond the real buffer, so the refusal has to
  // come from the size alone, before the bytes are read.
  EXPECT_FALSE(calls.addMem(archive.data(), Long(INT_MAX) + 1));
  EXPECT_EQ(Paks.paks().elms(), 1);
  // The bytes belong to this test, so the global set must drop them before they go out of scope.
  EXPECT_TRUE(Paks.removeMem(archive.data()));
}
