// Pak::create: disk sources and archive names, what is stored plain, the record tree, stops,
// header-only and table-only creations, read-back, and the refusals.
#include <gtest/gtest.h>

#include "PakCreateSupport.h"
#include "file/FileChange.h"
#include "file/FileInfo.h"
#include "file/FolderCopy.h"
#include "memory/Memb.h"
#include "platform/PathSplit.h"

using namespace XN;
using namespace XNTest;

namespace {
// The record's File is opened for writing in memory before anything is put, and the length goes in
// as Int, so the test data must fit that type.
void SetData(PakFileData &r, const Bytes &b) {
  r.data.writeMem();
  r.data.put(b.data(), Int(b.size()));
}
// Empty data leaves the record's File as it was made, for records that need none or get it later.
// The callers change the returned record before they add another one.
PakFileData &AddRecord(Memb<PakFileData> &records, PAK_DATA_MODE mode, const char *name, const Bytes &data = {}) {
  PakFileData &r = records.New();
  r.mode = mode;
  r.name = Name(name);
  if (!data.empty()) SetData(r, data);
  return r;
}
// Goes to the overload of create that takes records, with zlib level 6 and no cipher. With flags 0
// an archive file is written; tests that want only the table pass PAK_NO_FILE.
bool CreateFromRecords(Pak &pak, const Memb<PakFileData> &records, const std::string &name, Str *error = nullptr,
                       UInt flags = 0, PakProgress *progress = nullptr) {
  return pak.create(Memp<PakFileData>(records), Name(name), flags, nullptr, COMPRESS_ZLIB, 6, error, progress);
}

// The table as "path" per entry, '/' after folders and '!' after removal markers, sorted.
std::string Layout(const Pak &pak) {
  std::vector<std::string> items;
  for (Int i = 0; i < pak.entries(); i++) {
    const PakFile &e = pak.entry(i);
    items.push_back(Narrow(UnixPath(pak.fullName(i))) + (e.flags & PAK_FILE_FOLDER ? "/" : "") +
                    (e.flags & PAK_FILE_REMOVED ? "!" : ""));
  }
  // Sorting takes the table order out of the result, so the expected strings say which entries
  // exist and of what kind, not where the table puts them.
  return SortedJoined(items);
}

Bytes Zeros(size_t n) { return Bytes(n, 0); }
// The seed is fixed, so the same n gives the same bytes on every call; WhatIsStoredPlain relies on
// this when it makes the expected bytes of r.bin a second time.
Bytes Noise(size_t n) {
  Bytes b(n);
  UInt s = 99;
  // Takes the top byte of the state, because the low bits of such a generator modulo 2^32 repeat
  // after short periods and could let the data shrink.
  for (Byte &x : b) x = Byte((s = s * 1664525u + 1013904223u) >> 24);
  return b;
}

// Sets stop when the archive's first entry is being enciphered (the header is the first stream
// enciphered from offset 0, each entry the next ones).
struct StopAtFirstEntry : PositionCipher {
  // Must be set before the cipher is used: encrypt writes through it without a check.
  PakProgress *progress = nullptr;
  int starts = 0;
  void encrypt(Ptr dest, CPtr src, Int size, Int offset) override {
    // Only calls at offset 0 count, so later pieces of a stream do not move the counter: the
    // header makes it 1, the first entry 2. The stop is set before the piece is enciphered, so the
    // creation can notice it only after this call returns.
    if (!offset && ++starts == 2) progress->stop = true;
    PositionCipher::encrypt(dest, src, size, offset);
  }
};
}  // namespace

TEST(PakCreate, FolderSourcesAndArchiveNames) {
  TempFolder tmp;
  std::string data = tmp / "X/Data";
  PakContents made = {{"a.txt", Bytes(300, 'a')}, {"c.txt", {1, 2, 3}}, {"sub/b.txt", Pattern(1000)}};
  std::filesystem::create_directories(data + "/sub");
  for (const auto &[path, bytes] : made) WriteBytes(data + "/" + path, bytes);
  Pak pak, back;
  Str error;

  // One folder without PAK_SHORTEN: the folder is the single root, the archive X/Data.pak.
  ASSERT_TRUE(CreateFromFolder(pak, data, "", &error, 0)) << Narrow(error);
  // The empty name made create derive one from the single source: the folder X/Data gives
  // X/Data.pak, beside the folder and not inside it.
  ASSERT_TRUE(back.load(Name(tmp / "X/Data.pak")));
  EXPECT_EQ(Layout(back), "Data/ Data/a.txt Data/c.txt Data/sub/ Data/sub/b.txt");
  EXPECT_EQ(back.rootCount(), 1);
  EXPECT_EQ(Layout(pak), Layout(back));  // the creating Pak describes what it wrote

  // With PAK_SHORTEN its contents are the roots.
  ASSERT_TRUE(CreateFromFolder(pak, data, tmp / "short.pak", &error));
  ASSERT_TRUE(back.load(Name(tmp / "short.pak")));
  // The three roots are a.txt, c.txt and sub; b.txt stays below sub and is not counted.
  EXPECT_EQ(back.rootCount(), 3);
  ExpectSameContents(ReadBack(back), made);

  // Two files of X/Data: X/Data/Data.pak.
  Memc<Str> two;
  // With several sources the derived name comes from the folder that holds them, and the archive
  // lands inside that folder. No folder entry is made for it, so both files are roots.
  two.add(Name(data + "/c.txt")).add(Name(data + "/a.txt"));
  ASSERT_TRUE(pak.create(Memp<Str>(two), Str(), 0, nullptr, nullptr, COMPRESS_ZLIB, 6, nullptr, &error, nullptr));
  ASSERT_TRUE(back.load(Name(data + "/Data.pak")));
  EXPECT_EQ(Layout(back), "a.txt c.txt");

  // Nothing found: no name to make.
  Memc<Str> none;
  none.add(Name(tmp / "missing"));
  EXPECT_FALSE(pak.create(Memp<Str>(none), Str(), 0, nullptr, nullptr, COMPRESS_ZLIB, 6, nullptr, &error, nullptr));
  EXPECT_EQ(Chars(error), u"Pak name was not specified");
}

TEST(PakCreate, SkipsDSStoreMissingAndFilteredNames) {
  TempFolder tmp;
  std::string f = tmp / "F";
  std::filesystem::create_directories(f + "/sub");
  // The second .ds_store is in lower case and one level down, so the name has to be skipped
  // without regard to case and at any depth tried here.
  for (const char *name : {"keep.txt", ".DS_Store", "sub/.ds_store", "sub/x.txt", "sub/skip.me"}) WriteBytes(f + "/" + name, {7});
  Pak pak;
  Str error;
  Str source = Name(f);
  // True keeps a path. sub/skip.me has the extension "me" and is left out, while keep.txt and
  // sub/x.txt have "txt" and stay.
  auto filter = [](const Str &path) { return Chars(PathExtension(path)) != u"me"; };
  ASSERT_TRUE(pak.create(source, Name(tmp / "a.pak"), PAK_SHORTEN, nullptr, nullptr, COMPRESS_ZLIB, 6, filter, &error, nullptr));
  EXPECT_EQ(Layout(pak), "keep.txt sub/ sub/x.txt");

  Memc<Str> list;
  // The same rules for sources named one by one: .DS_Store is skipped even when asked for
  // directly, and a missing path beside a found one is passed over without failing the call.
  list.add(Name(f + "/keep.txt")).add(Name(f + "/.DS_Store")).add(Name(tmp / "nothing.txt"));
  ASSERT_TRUE(pak.create(Memp<Str>(list), Name(tmp / "b.pak"), 0, nullptr, nullptr, COMPRESS_ZLIB, 6, nullptr, &error, nullptr));
  EXPECT_EQ(Layout(pak), "keep.txt");
  // What was skipped is not reported: a successful creation leaves the error text empty.
  EXPECT_TRUE(error.length() == 0);
}

// Links inside a source folder are taken as the folder copy takes them: linked folders are left
// out (a link to the folder itself nested it without end, one elsewhere brought in what lies
// outside), a linked file is stored with its bytes.
TEST(PakCreate, LinksAreTakenAsTheFolderCopyTakesThem) {
  TempFolder tmp, outside;
  std::string src = tmp / "src";
  std::filesystem::create_directories(src + "/sub");
  WriteBytes(src + "/f.txt", {'f'});
  WriteBytes(src + "/sub/g.txt", {'g'});
  WriteBytes(outside / "o.txt", {'o'});
  // A relative link target is resolved from the link's own folder, so "." makes loop point back at
  // src.
  std::filesystem::create_directory_symlink(".", src + "/loop");
  std::filesystem::create_directory_symlink(outside.path, src + "/sub/away");
  std::filesystem::create_symlink(outside / "o.txt", src + "/o-link.txt");
  Pak pak, back;
  Str error;
  ASSERT_TRUE(CreateFromFolder(pak, src, tmp / "a.pak", &error)) << Narrow(error);
  ASSERT_TRUE(back.load(Name(tmp / "a.pak")));
  EXPECT_EQ(Layout(back), "f.txt o-link.txt sub/ sub/g.txt");
  ExpectSameContents(ReadBack(back), {{"f.txt", {'f'}}, {"o-link.txt", {'o'}}, {"sub/g.txt", {'g'}}});
  // The same source goes through FolderCopy and through the archive and its extraction; equal
  // trees show that both treat links alike, whatever the layout above lists.
  ASSERT_TRUE(FolderCopy(Name(src), Name(tmp / "copy"), COPY_OVERWRITE));
  ASSERT_TRUE(back.extractAll(Name(tmp / "extracted"), COPY_OVERWRITE));
  EXPECT_EQ(Tree(tmp / "extracted"), Tree(tmp / "copy"));
}

TEST(PakCreate, WhatIsStoredPlain) {
  TempFolder tmp;
  // Zeros shrink well, so where they end up stored plain (p.jpg, n.txt) it is a rule that decided
  // it and not the data.
  Bytes zeros = Zeros(4096);
  Memb<PakFileData> records;
  AddRecord(records, PAK_DATA_REPLACE, "p.jpg", zeros);        // already compressed type
  AddRecord(records, PAK_DATA_REPLACE, "t.txt", {'a', 'a', 'a', 'a'});  // under 5 bytes
  AddRecord(records, PAK_DATA_REPLACE, "r.bin", Noise(4096));  // does not shrink
  AddRecord(records, PAK_DATA_REPLACE, "z.txt", zeros);        // compressed
  AddRecord(records, PAK_DATA_REPLACE, "n.txt", zeros).compress = false;
  PakFileData &given = AddRecord(records, PAK_DATA_REPLACE, "c.txt");  // a stream as it comes
  File plain(zeros.data(), Int(zeros.size()));
  // The stream is made with LZ4 while the archive is created with zlib, so an entry that was
  // compressed again or taken for zlib data would show up in the checks below.
  given.data.writeMem();
  ASSERT_TRUE(Compress(plain, given.data, COMPRESS_LZ4, 0));
  given.compressed = true;
  Pak pak, back;
  Str error;
  ASSERT_TRUE(CreateFromRecords(pak, records, tmp / "a.pak", &error)) << Narrow(error);
  ASSERT_TRUE(back.load(Name(tmp / "a.pak")));
  struct Case {
    const char16_t *name;
    Byte flags;
  } cases[] = {{u"p.jpg", 0}, {u"t.txt", 0}, {u"r.bin", 0}, {u"z.txt", PAK_FILE_COMPRESSED},
               {u"n.txt", PAK_FILE_NO_COMPRESS}, {u"c.txt", PAK_FILE_COMPRESSED}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    const PakFile *e = back.find(c.name);
    ASSERT_TRUE(e);
    // Compares the whole flag byte, so an unexpected extra bit fails too. n.txt keeps
    // PAK_FILE_NO_COMPRESS in the table, while entries left plain for other reasons have no flag.
    EXPECT_EQ(e->flags, c.flags);
    if (!(c.flags & PAK_FILE_COMPRESSED)) {
      EXPECT_EQ(e->data_size, e->data_size_compressed);
    }
  }
  // The stored size is that of the LZ4 stream handed in, so create neither unpacked it nor packed
  // it a second time.
  EXPECT_EQ(back.find(u"c.txt")->data_size_compressed, UInt(given.data.size()));
  PakContents read = ReadBack(back);
  EXPECT_EQ(read["z.txt"], zeros);
  EXPECT_EQ(read["c.txt"], zeros);
  EXPECT_EQ(read["r.bin"], Noise(4096));
}

TEST(PakCreate, RecordModesBuildTheTree) {
  struct Step {
    PAK_DATA_MODE mode;
    const char *name;
  };
  // The steps apply in order to one tree. In "drop removes below", a/b/c and a/d first give a/,
  // a/b/, a/b/c and a/d; dropping a\B then takes a/b with its file and leaves a/ and a/d. The
  // backslash counts as a separator and case is ignored.
  struct Case {
    const char *what;
    std::vector<Step> steps;
    const char *layout;
  } cases[] = {
      {"replace makes folders", {{PAK_DATA_REPLACE, "a/b/c"}}, "a/ a/b/ a/b/c"},
      {"drop removes below", {{PAK_DATA_REPLACE, "a/b/c"}, {PAK_DATA_REPLACE, "a/d"}, {PAK_DATA_DROP, "a\\B"}}, "a/ a/d"},
      {"drop of nothing", {{PAK_DATA_REPLACE, "a"}, {PAK_DATA_DROP, "x/y"}}, "a"},
      {"marker under a marker ignored", {{PAK_DATA_MARK_REMOVED, "x"}, {PAK_DATA_MARK_REMOVED, "x/y"}}, "x!"},
      {"replace revives", {{PAK_DATA_MARK_REMOVED, "x"}, {PAK_DATA_REPLACE, "x/z"}}, "x/ x/z"},
      {"marker hides what was below", {{PAK_DATA_REPLACE, "a/b"}, {PAK_DATA_MARK_REMOVED, "A"}}, "a!"},
      {"folders merge without case", {{PAK_DATA_REPLACE, "A/f"}, {PAK_DATA_REPLACE, "a//g"}}, "A/ A/f A/g"},
      {"marker makes its folders", {{PAK_DATA_MARK_REMOVED, "m/n"}}, "m/ m/n!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Memb<PakFileData> records;
    // Markers and drops get the six bytes as well, so every step is built the same way and only
    // mode and name differ.
    for (const Step &s : c.steps) AddRecord(records, s.mode, s.name, {1, 2, 3, 4, 5, 6});
    Pak pak;
    // PAK_NO_FILE builds just the table in pak, which is why the archive name may be empty here.
    ASSERT_TRUE(CreateFromRecords(pak, records, "", nullptr, PAK_NO_FILE));
    EXPECT_EQ(Layout(pak), c.layout);
  }

  // The folders a REPLACE makes share one current time; the file keeps its record's.
  Memb<PakFileData> records;
  AddRecord(records, PAK_DATA_REPLACE, "a/b/c", {1}).modify_time_utc.fromText(u"2001-02-03 04:05:06");
  // before and after bracket the creation, so the folders' time can be checked without knowing it
  // exactly.
  DateTime before, after;
  before.getUTC();
  Pak pak;
  ASSERT_TRUE(CreateFromRecords(pak, records, "", nullptr, PAK_NO_FILE));
  after.getUTC();
  const DateTime &a = pak.find(u"a")->modify_time_utc, &b = pak.find(u"a/b")->modify_time_utc;
  EXPECT_EQ(Compare(a, b), 0);
  EXPECT_GE(Compare(a, before), 0);
  EXPECT_LE(Compare(a, after), 0);
  EXPECT_EQ(Chars(pak.find(u"a/b/c")->modify_time_utc.asText(true)), u"2001-02-03 04:05:06");

  // Names that would make an unreadable archive are refused.
  for (const char *bad : {"", "a/../b", "a/."}) {
    Memb<PakFileData> one;
    AddRecord(one, PAK_DATA_REPLACE, bad, {1});
    Str error;
    EXPECT_FALSE(CreateFromRecords(pak, one, "", &error, PAK_NO_FILE)) << bad;
    // The message quotes the name as the record gave it, so the empty name shows as a pair of
    // quotes with nothing between them.
    EXPECT_EQ(Narrow(error), std::string("Invalid name of a Pak entry:\n\"") + bad + "\"");
  }
}

TEST(PakCreate, StopWhileWritingKeepsTheOlderArchive) {
  TempFolder tmp;
  MakeSourceTree(tmp / "src", 6, 0, 0);
  std::string target = tmp / "a.pak";
  // These three bytes are no archive; they only serve to show that a stopped creation leaves the
  // target untouched.
  WriteBytes(target, {'o', 'l', 'd'});
  PakProgress progress;
  StopAtFirstEntry cipher;
  cipher.progress = &progress;
  Pak pak;
  Str error;
  EXPECT_FALSE(CreateFromFolder(pak, tmp / "src", target, &error, PAK_SHORTEN, &cipher, &progress));
  EXPECT_EQ(Chars(error), u"Stopped on user request");
  EXPECT_EQ(ReadBytes(target), Bytes({'o', 'l', 'd'}));
  // The archive is written under the name with "@new" added, and a stop must remove that file as
  // well.
  EXPECT_FALSE(std::filesystem::exists(target + "@new"));
  // Exactly two streams were begun, the header and the first of the six entries: none was started
  // after the stop.
  EXPECT_EQ(cipher.starts, 2);

  // A stop set before the call: nothing happens.
  EXPECT_FALSE(CreateFromFolder(pak, tmp / "src", tmp / "b.pak", &error, PAK_SHORTEN, nullptr, &progress));
  // progress still carries the stop that the cipher set in the first creation, so this call is
  // refused without setting it again.
  EXPECT_EQ(Chars(error), u"Stopped on user request");
  EXPECT_FALSE(std::filesystem::exists(tmp / "b.pak"));
}

TEST(PakCreate, NoFileGivesOffsetsAsSumsOfSizes) {
  TempFolder tmp;
  Memb<PakFileData> records;
  AddRecord(records, PAK_DATA_REPLACE, "b", Zeros(5));
  AddRecord(records, PAK_DATA_REPLACE, "a/x", Zeros(300));
  AddRecord(records, PAK_DATA_REPLACE, "c", Zeros(7));
  AddRecord(records, PAK_DATA_REPLACE, "a/y", Zeros(11));
  Pak pak;
  ASSERT_TRUE(CreateFromRecords(pak, records, tmp / "none.pak", nullptr, PAK_NO_FILE));
  // The sum runs in table order, not in the order the records were added: each entry has to begin
  // where those before it end. The total 5 + 300 + 7 + 11 = 323 also means that the folder a adds
  // nothing.
  Long sum = 0;
  for (Int i = 0; i < pak.entries(); i++) {
    EXPECT_EQ(pak.entry(i).data_offset, sum) << i;
    // The 300 zeros would shrink, but a table-only creation compresses nothing, so the offsets
    // come from plain sizes.
    EXPECT_EQ(pak.entry(i).flags & PAK_FILE_COMPRESSED, 0);
    sum += pak.entry(i).data_size_compressed;
  }
  EXPECT_EQ(sum, 323);
  // A name was given, yet neither the archive nor its "@new" file appears.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path));
}

TEST(PakCreate, HeaderOnlyWithHashes) {
  TempFolder tmp;
  PakContents made = MakeSourceTree(tmp / "src", 5, 1, 3000);
  Pak pak, back;
  Str error;
  ASSERT_TRUE(CreateFromFolder(pak, tmp / "src", tmp / "h.pak", &error, PAK_SHORTEN | PAK_NO_DATA | PAK_SET_HASH));
  Long header = Long(std::filesystem::file_size(tmp / "h.pak"));
  EXPECT_EQ(pak.dataArea(), header);  // nothing after the header
  // The reader wants the data the header promises: pad the file with it, then read the header.
  size_t data = 0;
  for (const auto &kv : made) data += kv.second.size();
  // The file grows by the sum of the plain sizes and the added bytes read as zeros. That is enough
  // because only the table is looked at below, never the entries' data.
  std::filesystem::resize_file(tmp / "h.pak", size_t(header) + data);
  ASSERT_TRUE(back.load(Name(tmp / "h.pak")));
  int files = 0;
  for (const auto &[path, bytes] : made) {
    const PakFile *e = back.find(Name(path));
    ASSERT_TRUE(e) << path;
    File f(bytes.data(), Int(bytes.size()));
    // The expected hash is taken from the source bytes, so it covers the plain data, and it is
    // there although no data was written.
    EXPECT_EQ(e->data_hash, f.xxHash32()) << path;
    EXPECT_EQ(e->data_size, UInt(bytes.size()));
    // The Pak that created the archive must hold the same hash as the one that loaded it from the
    // file.
    EXPECT_EQ(pak.find(Name(path))->data_hash, e->data_hash);
    files++;
  }
  // Five texts and one binary.
  EXPECT_EQ(files, 6);
}

TEST(PakCreate, GeneratedTreeReadsBack) {
  TempFolder tmp;
  PakContents made = MakeSourceTree(tmp / "src", 60, 4, 200000);
  PositionCipher cipher;
  // All three methods write to the same t.pak, so the second and third creation also replace an
  // existing archive.
  for (COMPRESS_TYPE method : {COMPRESS_ZLIB, COMPRESS_LZ4, COMPRESS_NONE}) {
    SCOPED_TRACE(int(method));
    Pak pak, back;
    Str error, source = Name(tmp / "src");
    ASSERT_TRUE(pak.create(source, Name(tmp / "t.pak"), PAK_SHORTEN, &cipher, nullptr, method, 1, nullptr, &error, nullptr))
        << Narrow(error);
    ASSERT_TRUE(back.load(Name(tmp / "t.pak"), &cipher));
    ExpectSameContents(ReadBack(back), made);
    // ReadBack walks the table by index; this looks each path up by name, which also needs the
    // entries to be in the order the search expects.
    for (const auto &kv : made) EXPECT_TRUE(back.find(Name(kv.first))) << kv.first;
  }
}

TEST(PakCreate, RefusalsWriteNothing) {
  TempFolder tmp;
  WriteBytes(tmp / "s.txt", Zeros(100));
  std::filesystem::create_directories(tmp / "taken.pak");
  std::string huge = tmp / "huge.bin";
  WriteBytes(huge, {});
  // 2^32 bytes is the smallest size that no longer fits a 32-bit size field, whose largest value
  // is 4294967295.
  std::filesystem::resize_file(huge, 1ull << 32);  // sparse: no 4 GiB are written
  struct Case {
    const char *what;
    std::string source, target;
    COMPRESS_TYPE method;
    std::string message;
  } cases[] = {
      {"missing folder", tmp / "s.txt", tmp / "no/x.pak", COMPRESS_ZLIB,
       "Can't write to:\n\"" + tmp / "no/x.pak" + "\".\nPath:\n\"" + tmp / "no" + "\"\ndoes not exist."},
      {"a folder in the way", tmp / "s.txt", tmp / "taken.pak", COMPRESS_ZLIB,
       "Can't write to:\n\"" + tmp / "taken.pak" + "\".\nPath:\n\"" + tmp.path + "\"\ndoes exist, perhaps there's no permission."},
      {"LZHAM", tmp / "s.txt", tmp / "l.pak", COMPRESS_LZHAM, "Compression method LZHAM is not available"},
      {"4 GiB source", huge, tmp / "g.pak", COMPRESS_ZLIB, "File is too large for a Pak (4 GiB or more):\n\"" + huge + "\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pak pak;
    Str error;
    EXPECT_FALSE(pak.create(Name(c.source), Name(c.target), 0, nullptr, nullptr, c.method, 6, nullptr, &error, nullptr));
    EXPECT_EQ(Narrow(error), c.message);
    // Asks for a regular file and not for mere existence, because taken.pak is there as a folder
    // and has to stay one.
    EXPECT_FALSE(std::filesystem::is_regular_file(c.target));
    EXPECT_FALSE(std::filesystem::exists(c.target + "@new"));
  }
}
