// Pak: the four versions, look-ups, names, sizes, the header writer, damaged archives and
// entries read one after another.
#include "file/Pak.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "PakFixture.h"
#include "support/StrText.h"
#include "support/ExactText.h"

using namespace XN;
using namespace XNTest;

namespace {
// The folders Data and Data/Img aren't listed but still become entries, which leaves two roots,
// Data and root.bin. The marker stores no bytes, so the data adds up to 3 + 2 + 1 = 6.
const std::vector<PakItem> TreeItems = {
    {"Data/b.txt", {1, 2, 3}},
    {"Data/Img/a.png", {4, 5}},
    {"root.bin", {6}},
    {"Data/gone.txt", {}, PAK_FILE_REMOVED},
};

Bytes EntryBytes(const Pak &pak, const PakFile &e) {
  File f;
  // These three bytes match no contents that callers expect, so a failed open shows up as a failed
  // comparison.
  if (!f.readEntry(e, pak)) return {9, 9, 9};
  Bytes b(size_t(f.size()));
  f.get(b.data(), Int(b.size()));
  return b;
}
}  // namespace

TEST(Pak, EveryVersionLoads) {
  for (int version = 0; version <= 3; version++)
    for (Byte magic : {0, 1}) {
      SCOPED_TRACE("version " + std::to_string(version) + " magic " + std::to_string(magic));
      PakFixture fixture;
      fixture.version = version;
      fixture.magic_last = magic;
      // write also fills fixture.nodes, the table that the loaded entries are compared with below.
      Bytes archive = fixture.write(TreeItems);
      Pak pak;
      ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
      EXPECT_EQ(pak.rootCount(), 2);
      ASSERT_EQ(pak.entries(), Int(fixture.nodes.size()));
      for (Int i = 0; i < pak.entries(); i++) {
        const PakFile &e = pak.entry(i);
        const PakFixture::Node &n = fixture.nodes[size_t(i)];
        EXPECT_EQ(Chars(Str(e.name)), n.name);
        // Version 0 stores no flags, so they all read as 0 and even the removal marker looks like
        // a plain empty file.
        EXPECT_EQ(e.flags, version ? n.flags : 0);
        EXPECT_EQ(e.parent, n.parent);
        EXPECT_EQ(e.data_offset, Long(n.data_offset));
        EXPECT_EQ(e.data_size, n.size);
        // Nothing in the tree is compressed, so both sizes must agree.
        EXPECT_EQ(e.data_size_compressed, n.size);
        // Version 3 alone stores a hash. The fixture numbers them, so entry 2 has 0x1234567A;
        // older versions give 0.
        EXPECT_EQ(e.data_hash, version == 3 ? 0x12345678u + UInt(i) : 0u);
        // The times differ from entry to entry, so a record read from the wrong place would show:
        // entry 3 has second 3 and year 2003.
        EXPECT_EQ(e.modify_time_utc.second, i % 60);
        EXPECT_EQ(e.modify_time_utc.month, 6);
        EXPECT_EQ(e.modify_time_utc.year, 2000 + i);
      }
      EXPECT_EQ(pak.perEntryCipher(), version == 3);
      const PakFile *b = pak.find(u"Data/b.txt");
      ASSERT_TRUE(b);
      EXPECT_EQ(EntryBytes(pak, *b), Bytes({1, 2, 3}));
      EXPECT_EQ(EntryBytes(pak, *pak.find(u"data\\IMG\\A.PNG")), Bytes({4, 5}));
    }
  PakFixture fixture;
  // One above the highest known version is refused, even though the rest of the archive is well
  // formed.
  fixture.version = 4;
  Bytes archive = fixture.write(TreeItems);
  Pak pak;
  EXPECT_FALSE(pak.loadMem(archive.data(), Int(archive.size())));
}

TEST(Pak, LookUps) {
  PakFixture fixture;
  Bytes archive = fixture.write(TreeItems);
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  const PakFile *a = pak.find(u"Data/Img/a.png");
  ASSERT_TRUE(a);
  // Letter case and the kind of separator don't matter, and they may be mixed in one path.
  // Comparing addresses shows that it is the very same entry.
  for (CChar *same : {u"data/img/A.png", u"DATA\\Img\\a.PNG", u"Data\\Img/a.png"}) EXPECT_EQ(pak.find(same), a);
  // Separators are not tidied up: a leading, trailing or doubled one makes the path unknown. A
  // file is also not found by its bare name when it lies in a folder.
  for (CChar *none : {u"", u"/Data/b.txt", u"Data/b.txt/", u"Data//b.txt", u"Data/c.txt", u"b.txt"})
    EXPECT_EQ(pak.find(none), nullptr) << Narrow(none);
  // The cast picks the look-up by text, as find also takes an identifier.
  EXPECT_EQ(pak.find(static_cast<CChar *>(nullptr)), nullptr);
  // A path far longer than the names in the archive must end as a plain miss.
  std::u16string long_name(1024, u'x');
  EXPECT_EQ(pak.find(long_name.c_str()), nullptr);
  // Markers only when asked.
  EXPECT_EQ(pak.find(u"Data/gone.txt"), nullptr);
  const PakFile *gone = pak.find(u"Data/gone.txt", true);
  ASSERT_TRUE(gone);
  EXPECT_TRUE(gone->flags & PAK_FILE_REMOVED);
  File f;
  // A marker can be found on request but has no contents, so opening it fails.
  EXPECT_FALSE(f.readEntry(*gone, pak));
  // Names, sizes and indexes.
  EXPECT_EQ(Narrow(pak.fullName(*a)), "Data\\Img\\a.png");
  EXPECT_EQ(Narrow(pak.fullName(pak.entryIndex(pak.find(u"root.bin")))), "root.bin");
  // Valid indexes run from 0 to entries() - 1. The values just outside, -1 and entries(), give an
  // empty name, and entries() gives a size of 0.
  EXPECT_EQ(Narrow(pak.fullName(-1)), "");
  EXPECT_EQ(Narrow(pak.fullName(pak.entries())), "");
  // The folder's sum goes down through its subfolders: 3 bytes of b.txt and 2 of Img/a.png.
  // root.bin lies outside and the marker adds nothing.
  EXPECT_EQ(pak.totalSize(*pak.find(u"Data")), 5);
  EXPECT_EQ(pak.totalSize(pak.entries()), 0);
  EXPECT_EQ(pak.entryIndex(nullptr), -1);
  PakFile elsewhere;
  // This is a real PakFile but not one of the archive's table, so it has no index there.
  EXPECT_EQ(pak.entryIndex(&elsewhere), -1);
}

TEST(Pak, LookUpByIdentifier) {
  UID id;
  id.i[0] = 7, id.i[1] = 8, id.i[2] = 9, id.i[3] = 10;
  // The extra character leaves room for the end of the text after the fixed-length name.
  Char name[UID::FileNameLength + 1];
  id.fileName(name);
  std::string text(name, name + UID::FileNameLength);
  PakFixture fixture;
  Bytes archive = fixture.write({{text, {42}}, {"other", {1}}});
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  // An entry is found by identifier when its name is the text that fileName gives for it.
  const PakFile *e = pak.find(id);
  ASSERT_TRUE(e);
  EXPECT_EQ(EntryBytes(pak, *e), Bytes({42}));
  // A default identifier matches neither entry, so the look-up gives null.
  EXPECT_EQ(pak.find(UID()), nullptr);
  File f;
  EXPECT_TRUE(f.read(id, pak));
  EXPECT_EQ(f.getByte(), 42);
}

TEST(Pak, HeaderWriterRoundTrip) {
  PakFixture fixture;
  fixture.version = 1;
  Bytes archive = fixture.write(TreeItems);
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  File out;
  out.writeMem();
  // saveHeader writes the header without the entries' data, so the result can't be loaded until
  // data bytes follow it.
  ASSERT_TRUE(pak.saveHeader(out));
  Bytes header = Contents(out);
  Pak back;
  // The six bytes stand in for the 3 + 2 + 1 the entries claim. Without them loading would fail,
  // as the data would lie past the end.
  header.insert(header.end(), {1, 2, 3, 4, 5, 6});  // the data area
  ASSERT_TRUE(back.loadMem(header.data(), Int(header.size())));
  ASSERT_EQ(back.entries(), pak.entries());
  EXPECT_EQ(back.rootCount(), pak.rootCount());
  for (Int i = 0; i < pak.entries(); i++) {
    const PakFile &a = pak.entry(i), &b = back.entry(i);
    EXPECT_EQ(Chars(Str(a.name)), Chars(Str(b.name)));
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_EQ(a.first_child, b.first_child);
    EXPECT_EQ(a.children_num, b.children_num);
    EXPECT_EQ(a.data_offset, b.data_offset);
    EXPECT_EQ(a.data_size, b.data_size);
    EXPECT_EQ(a.modify_time_utc.day, b.modify_time_utc.day);
    EXPECT_EQ(a.modify_time_utc.year, b.modify_time_utc.year);
  }
  // The three reserved time bytes of every record are 0.
  size_t records = header.size() - 6 - size_t(pak.entries()) * 49;
  // The records end the header, right before the six data bytes, and take 49 bytes each. The
  // reserved bytes are 42 to 44 of a record, so for record 1 they lie 91 to 93 bytes after the
  // start of the table.
  for (Int i = 0; i < pak.entries(); i++)
    for (int k = 42; k < 45; k++) EXPECT_EQ(header[records + size_t(i) * 49 + size_t(k)], 0);
  // An empty archive loads and finds nothing.
  Pak empty;
  out.reset();
  ASSERT_TRUE(empty.saveHeader(out));
  Bytes none = Contents(out);
  // The Pak still holds the earlier tree; loading the empty archive has to replace all of it.
  ASSERT_TRUE(back.loadMem(none.data(), Int(none.size())));
  EXPECT_EQ(back.entries(), 0);
  EXPECT_EQ(back.find(u"a"), nullptr);
}

// Damaged archives: each fails to load (or, for data, to open) and leaves the Pak empty.
TEST(Pak, DamagedArchivesFail) {
  PakFixture base;
  // write lays out the nodes first. The cases then alter a copy of them, and bytes() turns the
  // altered nodes into an archive.
  Bytes good = base.write(TreeItems);
  struct Case {
    std::string what;
    std::function<void(PakFixture &)> change;
  };
  // Each change breaks one rule of the table: usable names, parents before their children, child
  // ranges that fit and belong to one owner, and data inside the archive. The huge offset tests
  // overflow: 2^64 - 2 plus a size of 2 wraps to 0, which a plain sum would take for a valid end.
  std::vector<Case> cases = {
      {"root count above the entries", [](PakFixture &f) { f.root_count = int(f.nodes.size()) + 1; }},
      {"empty name", [](PakFixture &f) { f.nodes[2].name.clear(); }},
      {"name ..", [](PakFixture &f) { f.nodes[2].name = u".."; }},
      {"name .", [](PakFixture &f) { f.nodes[2].name = u"."; }},
      {"name with /", [](PakFixture &f) { f.nodes[2].name = u"a/b"; }},
      {"name with \\", [](PakFixture &f) { f.nodes[2].name = u"a\\b"; }},
      {"root with a parent", [](PakFixture &f) { f.nodes[0].parent = 1; }},
      {"parent after the child", [](PakFixture &f) { f.nodes[2].parent = 3; }},
      {"parent outside", [](PakFixture &f) { f.nodes[2].parent = 1000; }},
      {"child range outside", [](PakFixture &f) { f.nodes[0].children_num = 1000; }},
      {"child just past its parent's range", [](PakFixture &f) { f.nodes[0].children_num--; }},
      {"child range before its owner", [](PakFixture &f) { f.nodes[0].first_child = 0; }},
      {"negative children", [](PakFixture &f) { f.nodes[0].children_num = -1; }},
      {"child of two", [](PakFixture &f) { f.nodes[1].first_child = f.nodes[0].first_child, f.nodes[1].children_num = 1; }},
      {"cycle", [](PakFixture &f) { f.nodes[0].parent = 0; }},
      {"data past the end", [](PakFixture &f) { f.nodes[f.nodes.size() - 1].data_offset = 1000; }},
      {"data offset huge", [](PakFixture &f) { f.nodes[f.nodes.size() - 1].data_offset = ~0ull - 1; }},
      {"plain sizes differ", [](PakFixture &f) { f.nodes[f.nodes.size() - 1].stored_size = 0; }},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case keeps the changes from adding up.
    PakFixture fixture = base;
    c.change(fixture);
    Bytes archive = fixture.bytes();
    Pak pak;
    EXPECT_FALSE(pak.loadMem(archive.data(), Int(archive.size()))) << c.what;
    EXPECT_EQ(pak.entries(), 0) << c.what;
  }
  // Counts and names that the bytes cannot hold.
  std::vector<std::pair<std::string, Bytes>> raw;
  Bytes names_huge = good;
  // The count is stored lowest byte first, so it becomes 0x7FFFFFFF, the largest positive 32-bit
  // number. At two bytes a unit, the size in bytes no longer fits 32 bits.
  names_huge[9] = 0xFF, names_huge[10] = 0xFF, names_huge[11] = 0xFF, names_huge[12] = 0x7F;  // the unit count
  raw.push_back({"names count", names_huge});
  // The cuts fall inside the four magic bytes, just before the unit count, and after the names
  // have begun. The last takes seven bytes, one more than the tree's six bytes of data.
  for (size_t cut : {size_t(3), size_t(9), size_t(20), good.size() - 7})
    raw.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + long(cut))});
  Bytes no_end = good;  // the last name's terminator becomes a letter
  // The two low bytes of the count are enough for so few names. Names start at byte 13 with two
  // bytes a unit, so with 40 units the last one would begin at 13 + 78 = 91.
  size_t units = size_t(good[9]) | size_t(good[10]) << 8;
  no_end[13 + 2 * (units - 1)] = 'x';
  raw.push_back({"names without their last 0", no_end});
  // The fourth byte is 2, while the loading test accepts 0 and 1 there.
  raw.push_back({"bad magic", Bytes({'P', 'A', 'K', 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  for (const auto &[what, bytes] : raw) {
    Pak pak;
    EXPECT_FALSE(pak.loadMem(bytes.data(), Int(bytes.size()))) << what;
  }
}

TEST(Pak, EmptyEntriesOpenWhateverTheirOffset) {
  PakFixture fixture;
  fixture.write({{"empty", {}}, {"full", {7}}});
  // The table is altered after write and turned into bytes again, so the bad offset reaches the
  // archive unchanged.
  fixture.nodes[0].data_offset = ~0ull - 1;  // never checked: no bytes are stored
  Bytes archive = fixture.bytes();
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  File f;
  ASSERT_TRUE(f.readEntry(*pak.find(u"empty"), pak));
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(EntryBytes(pak, *pak.find(u"full")), Bytes({7}));
}

// One File reading the entries of an archive on disk: in table order each entry's bytes come
// from what the reads for the entries before it brought ahead, without a seek; a caller's
// cipher deciphers bytes that were read ahead; going back, or after a ciphered entry, seeks.
TEST(Pak, EntriesReadInOrderShareTheirReads) {
  std::vector<PakItem> items;
  // The two-digit names f10 to f49 keep name order and list order the same, so entry i is
  // items[i]. Sizes grow from 3000 to 3663 bytes.
  for (int i = 0; i < 40; i++) items.push_back({"f" + std::to_string(10 + i), Pattern(size_t(3000 + 17 * i), Byte(i))});
  PakFixture fixture;
  TempFolder tmp;
  Str name = tmp.file("a.pak", fixture.write(items));
  Pak pak;
  ASSERT_TRUE(pak.load(name));
  ASSERT_EQ(pak.entries(), 40);
  CountingCalls calls;
  // The counting starts after the load, so reads of the header aren't included.
  UsingCalls using_calls(calls);
  File f;
  // All reads share the one File; a new one for each entry would lose the bytes already read
  // ahead.
  auto read = [&](Int i, Cipher *cipher) {
    if (!f.readEntry(pak.entry(i), pak, cipher)) return Bytes();
    Bytes b(size_t(f.size()));
    f.get(b.data(), Int(b.size()));
    return b;
  };
  Long stored = 0;
  for (Int i = 0; i < 40; i++) {
    EXPECT_EQ(read(i, nullptr), items[size_t(i)].stored) << i;
    stored += Long(items[size_t(i)].stored.size());
  }
  // The first entry opens the archive with a buffer of its size; the second seeks once to take a
  // full buffer, and from then on one read serves every buffer-full.
  EXPECT_EQ(calls.seeks, 2);
  // The entries hold 40 * 3000 + 17 * 780 = 133260 bytes. If the buffer were 65536 bytes, that
  // would allow 2 + 2 + 1 = 5 reads: two to begin with, two full buffers and one for the rest.
  EXPECT_LE(calls.reads, 2 + stored / FileBufferSize + 1);
  PositionCipher cipher;
  Bytes plain = items[5].stored, deciphered(plain.size());
  cipher.decrypt(deciphered.data(), plain.data(), Int(plain.size()), 0);
  // Going back to entry 3 and reading on through 4 brings entry 5 into the buffer before the seeks
  // are noted.
  read(3, nullptr);
  read(4, nullptr);
  int seeks = calls.seeks;
  EXPECT_EQ(read(5, &cipher), deciphered);
  EXPECT_EQ(calls.seeks, seeks);
  EXPECT_EQ(read(6, nullptr), items[6].stored);
  EXPECT_EQ(read(0, nullptr), items[0].stored);
  // One seek is for entry 6, read after the ciphered entry, and one for going back to entry 0.
  EXPECT_EQ(calls.seeks, seeks + 2);
}

TEST(PakDeathTest, LoadOrExitNamesTheArchive) {
  TempFolder dir;
  std::string missing = dir / "none.pak";
  // loadOrExit ends the process, so it runs in the child process of EXPECT_EXIT, where its exit
  // code and message can be checked.
  EXPECT_EXIT(Pak().loadOrExit(Name(missing)), testing::ExitedWithCode(255), ExactText("Can't load pak \"" + missing + "\""));
}
