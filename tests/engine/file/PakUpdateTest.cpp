// PakUpdate and the comparisons of record lists and entries with archives.
#include "file/PakUpdate.h"

#include <gtest/gtest.h>

#include "PakCreateSupport.h"
#include "file/FileChange.h"
#include "memory/Memb.h"

using namespace XN;
using namespace XNTest;

namespace {
PakFileData &AddData(Memb<PakFileData> &records, PAK_DATA_MODE mode, const char *name, const Bytes &data = {}) {
  PakFileData &r = records.New();
  r.mode = mode;
  r.name = Name(name);
  // A fixed time makes the records independent of the clock; tests that need another time
  // overwrite it through the returned reference.
  r.modify_time_utc.fromText(u"2010-05-06 07:08:09");
  // Without data the record's memory file stays untouched, so the caller can name a file on disk
  // as the source instead.
  if (!data.empty()) {
    r.data.writeMem();
    r.data.put(data.data(), Int(data.size()));
  }
  return r;
}

std::string Paths(const Pak &pak) {
  std::vector<std::string> items;
  // Markers get a "!" and the list is sorted, so one string shows both what is there and what is
  // marked, whatever the table order.
  for (Int i = 0; i < pak.entries(); i++)
    items.push_back(Narrow(UnixPath(pak.fullName(i))) + (pak.entry(i).flags & PAK_FILE_REMOVED ? "!" : ""));
  return SortedJoined(items);
}

Bytes RawBytes(const Pak &pak, const char16_t *name) {
  File f;
  const PakFile *e = pak.find(name);
  // readRaw gives the bytes as stored, still compressed, so f.size() is the stored size. The
  // single byte stands for a missing or unreadable entry.
  if (!e || !f.readRaw(*e, pak)) return {0xEE};
  Bytes b(size_t(f.size()));
  f.get(b.data(), Int(b.size()));
  return b;
}

// A source archive: two kept files (one compressed, one stored plain), a folder to drop, a
// file to replace and a removal marker.
void MakeSource(const std::string &path, Memb<PakFileData> &records) {
  AddData(records, PAK_DATA_REPLACE, "keep/a.txt", Bytes(5000, 'a'));
  AddData(records, PAK_DATA_REPLACE, "keep/b.bin", Pattern(3000));
  AddData(records, PAK_DATA_REPLACE, "drop/x.txt", Bytes(100, 'x'));
  AddData(records, PAK_DATA_REPLACE, "drop/sub/y.txt", Bytes(100, 'y'));
  AddData(records, PAK_DATA_REPLACE, "one.txt", Bytes(200, '1'));
  AddData(records, PAK_DATA_MARK_REMOVED, "gone");
  Pak pak;
  // The helper returns void because a gtest ASSERT needs that. The records belong to the caller,
  // who keeps them after the archive is made.
  ASSERT_TRUE(pak.create(Memp<PakFileData>(records), Name(path), 0, nullptr, COMPRESS_ZLIB, 6, nullptr, nullptr));
}
}  // namespace

TEST(PakUpdate, DropReplaceAndKeep) {
  TempFolder tmp;
  Memb<PakFileData> made;
  MakeSource(tmp / "src.pak", made);
  Pak source, old, fresh;
  ASSERT_TRUE(source.load(Name(tmp / "src.pak")));
  // PakUpdate changes source to describe the new archive, so a second Pak keeps the old table for
  // comparison.
  ASSERT_TRUE(old.load(Name(tmp / "src.pak")));
  Memb<PakFileData> update;
  // Dropping a folder takes everything under it, drop/sub/y.txt included, and leaves no marker
  // behind.
  AddData(update, PAK_DATA_DROP, "drop");
  // The name matches one.txt despite its case, and the new spelling replaces the old one in the
  // result.
  AddData(update, PAK_DATA_REPLACE, "ONE.txt", Bytes(50, '2')).modify_time_utc.fromText(u"2020-01-01 00:00:00");
  Str error;
  ASSERT_TRUE(PakUpdate(source, Memp<PakFileData>(update), Name(tmp / "new.pak"), nullptr, COMPRESS_ZLIB, 6, &error)) << Narrow(error);
  ASSERT_TRUE(fresh.load(Name(tmp / "new.pak")));
  EXPECT_EQ(Paths(fresh), "ONE.txt gone! keep keep/a.txt keep/b.bin");
  EXPECT_EQ(Paths(source), Paths(fresh));  // source now describes the new archive
  for (const char16_t *kept : {u"keep/a.txt", u"keep/b.bin"}) {
    SCOPED_TRACE(Narrow(kept));
    const PakFile &a = *old.find(kept), &b = *fresh.find(kept);
    // Equal stored bytes, flags and times show that the kept entries came through the update
    // unchanged.
    EXPECT_EQ(RawBytes(old, kept), RawBytes(fresh, kept));
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(Compare(a.modify_time_utc, b.modify_time_utc), 0);
  }
  // This makes sure that the comparison above covered a compressed entry too.
  EXPECT_TRUE(old.find(u"keep/a.txt")->flags & PAK_FILE_COMPRESSED);
  EXPECT_EQ(ReadBack(fresh)["ONE.txt"], Bytes(50, '2'));
  EXPECT_TRUE(fresh.find(u"gone", true));
}

TEST(PakUpdate, OntoItsOwnSource) {
  TempFolder tmp;
  std::string path = tmp / "a.pak";
  Memb<PakFileData> made;
  MakeSource(path, made);
  Pak source;
  ASSERT_TRUE(source.load(Name(path)));
  Memb<PakFileData> update;
  AddData(update, PAK_DATA_REPLACE, "keep/c.txt", Bytes(300, 'c'));
  Str error;
  // The target is the archive that the kept entries are read from, so their data must survive
  // until the new one is complete.
  ASSERT_TRUE(PakUpdate(source, Memp<PakFileData>(update), Name(path), nullptr, COMPRESS_ZLIB, 6, &error)) << Narrow(error);
  Pak back;
  ASSERT_TRUE(back.load(Name(path)));
  PakContents read = ReadBack(back);
  EXPECT_EQ(read["keep/c.txt"], Bytes(300, 'c'));
  EXPECT_EQ(read["keep/a.txt"], Bytes(5000, 'a'));
  // Five files of the source and the new keep/c.txt make 6; folders and the marker aren't counted.
  EXPECT_EQ(read.size(), 6u);

  // A creation that fails once writing began leaves the archive as it was: the source of a
  // record shrinks after it was listed.
  Bytes before = ReadBytes(path);
  std::string shrinking = tmp / "s.txt";
  WriteBytes(shrinking, Bytes(1000, 's'));
  Memb<PakFileData> bad;
  AddData(bad, PAK_DATA_REPLACE, "s.txt").data_name = Name(shrinking);
  FixedCreateCalls calls;
  // The hook runs during creation, after the record's size of 1000 was noted, and cuts the file to
  // 10 bytes so that the two no longer agree.
  calls.on_memory_asked = [&] { WriteBytes(shrinking, Bytes(10, 's')); };
  UsingCreateCalls using_calls(calls);
  EXPECT_FALSE(PakUpdate(source, Memp<PakFileData>(bad), Name(path), nullptr, COMPRESS_ZLIB, 6, &error));
  EXPECT_EQ(Narrow(error), "'data_size_compressed' doesn't match file size:\n\"" + shrinking + "\"");
  EXPECT_EQ(ReadBytes(path), before);
  // The unfinished archive at the path with "@new" added is gone after the failure, and the old
  // archive still has its bytes.
  EXPECT_FALSE(std::filesystem::exists(path + "@new"));
}

TEST(PakEqual, RecordsAgainstTheirArchive) {
  // Each row changes at most one thing after the archive was made. Write times 1 second apart
  // still count as equal, 2 seconds don't. Dropping something the archive doesn't hold asks for no
  // change, so it stays equal.
  struct Case {
    const char *what;
    int seconds;       // added to the first file's write time
    size_t resize;     // new size of the first file, 0: unchanged
    bool extra_drop;   // a DROP record the archive does not hold
    bool forget_one;   // the record of one archive file left out
    bool equal;
  } cases[] = {
      {"unchanged", 0, 0, false, false, true},    {"1 second later", 1, 0, false, false, true},
      {"2 seconds later", 2, 0, false, false, false}, {"resized", 0, 77, false, false, false},
      {"extra drop", 0, 0, true, false, true},   {"file no record names", 0, 0, false, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    WriteBytes(tmp / "f1.txt", Bytes(100, 'a'));
    WriteBytes(tmp / "f2.bin", Pattern(300));
    Memb<PakFileData> records;
    AddData(records, PAK_DATA_REPLACE, "f1.txt").data_name = Name(tmp / "f1.txt");
    AddData(records, PAK_DATA_REPLACE, "d/f2.bin").data_name = Name(tmp / "f2.bin");
    AddData(records, PAK_DATA_MARK_REMOVED, "old");
    records[0].modify_time_utc.zero();  // take the file's own time
    records[1].modify_time_utc.zero();
    Pak pak;
    Str name = Name(tmp / "a.pak");
    // The archive is made before the row's change is applied, so the records or files can then
    // differ from it.
    ASSERT_TRUE(pak.create(Memp<PakFileData>(records), name, 0, nullptr, COMPRESS_ZLIB, 6, nullptr, nullptr));
    if (c.seconds) {
      FileInfo info;
      ASSERT_TRUE(info.get(Name(tmp / "f1.txt")));
      DateTime t;
      // The new time is counted from the file's present write time, so the difference is exactly
      // the row's seconds.
      t.fromSeconds(info.write_time.seconds() + c.seconds);
      ASSERT_TRUE(FileTimeSet(Name(tmp / "f1.txt"), t));
    }
    if (c.resize) std::filesystem::resize_file(tmp / "f1.txt", c.resize);
    if (c.extra_drop) AddData(records, PAK_DATA_DROP, "not/there");
    // The archive still holds d/f2.bin, which no record asks for now, and that alone makes the two
    // unequal.
    if (c.forget_one) records.remove(1, true);
    // Comparing by archive name and by the loaded Pak must give the same answer.
    EXPECT_EQ(bool(PakEqual(Memp<PakFileData>(records), name, nullptr)), c.equal);
    EXPECT_EQ(bool(PakEqual(Memp<PakFileData>(records), pak)), c.equal);
  }
  Memb<PakFileData> none;
  // An empty record list doesn't equal an archive that can't be opened, whether the name is empty
  // or leads nowhere.
  EXPECT_FALSE(PakEqual(Memp<PakFileData>(none), Str(), nullptr));
  EXPECT_FALSE(PakEqual(Memp<PakFileData>(none), Str(u"/no/such.pak"), nullptr));
}

TEST(PakEqual, EntriesAgainstEntries) {
  PakFile a, b, marker;
  a.data_size = b.data_size = 10;
  // b keeps no hash for now, so the first comparison rests on size, time and flags.
  a.data_hash = 5;
  a.modify_time_utc.fromText(u"2010-01-01 00:00:00");
  b.modify_time_utc.fromText(u"2010-01-01 00:00:01");
  marker.flags = PAK_FILE_REMOVED;
  EXPECT_TRUE(PakFileEqual(&a, &b));  // hash unknown on one side, 1 second apart
  b.data_hash = 6;
  EXPECT_FALSE(PakFileEqual(&a, &b));
  // A marker against no entry counts as equal, since both mean that the file isn't there; a marker
  // against a real file doesn't.
  EXPECT_TRUE(PakFileEqual(&marker, nullptr));
  EXPECT_FALSE(PakFileEqual(&a, &marker));
  // The hashes agree again, so the flag alone makes the last comparison fail.
  b.data_hash = 5;
  b.flags = PAK_FILE_ALT_FILE;
  EXPECT_FALSE(PakFileEqual(&a, &b));
}
