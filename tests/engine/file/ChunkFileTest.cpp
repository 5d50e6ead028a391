// Chunked files: the exact bytes of the writer, the walk over chunks whatever the caller reads
// of them, the older chunk header, files without terminator, appending, and sizes and headers
// from damaged files.
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "file/ChunkReader.h"
#include "file/ChunkWriter.h"
#include "file/File.h"

using namespace XN;
using namespace XNTest;

namespace {
const Bytes Magic = {'C', 'H', 'N', 'K'};


// A chunk seen by the reader: name, version and the whole body.
struct Seen {
  std::u16string name;
  UInt version;
  Bytes body;
  bool operator==(const Seen &) const = default;
};

// Walks the whole file, reading every body whole.
std::vector<Seen> Walk(File &f) {
  std::vector<Seen> seen;
  ChunkReader reader;
  if (!reader.read(f)) return seen;
  while (File *body = reader.next()) {
    EXPECT_EQ(body->pos(), 0);
    Bytes bytes(size_t(body->size()));
    body->get(bytes.data(), Int(bytes.size()));
    seen.push_back({Chars(reader.name()), reader.version(), bytes});
  }
  EXPECT_TRUE(reader.name().length() == 0);
  EXPECT_EQ(reader.version(), 0u);
  return seen;
}

std::vector<Seen> WalkBytes(const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return Walk(f);
}

// Whether the walk over the whole file ends damaged, with no chunk found cut on the way.
bool EndsDamaged(const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  ChunkReader reader(f);
  while (reader.next()) EXPECT_FALSE(reader.cut());
  EXPECT_FALSE(reader.cut());
  return reader.damaged();
}
}  // namespace

TEST(ChunkFile, WriterBytesOfOneChunk) {
  File f;
  f.writeMem();
  ChunkWriter writer(f);
  File *body = writer.beginChunk("Mesh", 0);
  ASSERT_EQ(body, &f);
  body->put(Bytes{0xA1, 0xA2, 0xA3}.data(), 3);
  writer.end();
  // The name's length 4 is the signed variable-length byte 0x43.
  EXPECT_EQ(Contents(f), Join(Magic, {0x02, 0x43, 'M', 'e', 's', 'h', 0x00, 0x03, 0x00, 0x00, 0x00, 0xA1, 0xA2, 0xA3, 0x00}));
  EXPECT_TRUE(f.ok());
  EXPECT_EQ(writer.beginChunk("Late", 1), nullptr);  // unbound after end: nothing written
  EXPECT_EQ(f.size(), 19);
}

TEST(ChunkFile, ChunksReadBackWhateverTheCallerReads) {
  File f;
  f.writeMem(8);  // blocks smaller than the chunks
  {
    ChunkWriter writer(f);
    writer.beginChunk("Heights", 3)->put(Pattern(40).data(), 40);
    writer.beginChunk("Empty", 1);
    writer.beginChunk(u"Wątek", 300)->put(Pattern(5, 9).data(), 5);
    EXPECT_TRUE(writer.endChunk());
    EXPECT_FALSE(writer.endChunk());  // nothing open
    writer.beginChunk("Last", 0xFFFFFFFF)->putByte(7);
    writer.end();
  }
  std::vector<Seen> all = {{u"Heights", 3, Pattern(40)},
                           {u"Empty", 1, {}},
                           {u"Wątek", 300, Pattern(5, 9)},
                           {u"Last", 0xFFFFFFFF, {7}}};
  f.pos(0);
  EXPECT_EQ(Walk(f), all);
  EXPECT_EQ(f.size(), 4 + 14 + 40 + 12 + 18 + 5 + 15 + 1 + 1);

  // Read nothing of the first, part of the third: every chunk is still visited in turn.
  f.pos(0);
  ChunkReader reader(f);
  ASSERT_NE(reader.next(), nullptr);
  EXPECT_EQ(Chars(reader.name()), u"Heights");
  File *empty = reader.next();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size(), 0);
  File *third = reader.next();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getByte(), Pattern(5, 9)[0]);
  File *last = reader.next();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Chars(reader.name()), u"Last");
  EXPECT_EQ(last->getByte(), 7);
  EXPECT_EQ(reader.next(), nullptr);
  EXPECT_EQ(reader.next(), nullptr);  // stays at the end
  EXPECT_EQ(f.size(), 4 + 14 + 40 + 12 + 18 + 5 + 15 + 1 + 1);  // no longer narrowed
}

TEST(ChunkFile, LegacyHeaderReadsTheSame) {
  Bytes legacy = Join(Magic, {0x01, 0x03, 0x00, 0x00, 0x00, 'O', 'l', 'd', 0x07, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x55, 0x66});
  // A 16-bit name in the 32-bit length form (bit 31 set), then a current chunk and the end.
  legacy = Join(legacy, {0x01, 0x01, 0x00, 0x00, 0x80, 0x05, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  legacy = Join(legacy, {0x02, 0x40, 'N', 0x04, 0x01, 0x00, 0x00, 0x00, 0x77, 0x00});
  EXPECT_EQ(WalkBytes(legacy), (std::vector<Seen>{{u"Old", 7, {0x55, 0x66}}, {u"ą", 0x10000, {}}, {u"N", 4, {0x77}}}));
}

TEST(ChunkFile, FilesWithoutTerminator) {
  EXPECT_TRUE(WalkBytes(Magic).empty());  // only the magic: the walk ends at once
  File f;
  f.writeMem();
  {
    ChunkWriter writer(f);
    writer.beginChunk("A", 1)->putInt(11);
  }  // destroyed without end: the size is patched, no terminator
  EXPECT_EQ(f.size(), 4 + 8 + 4);
  f.pos(0);
  EXPECT_EQ(Walk(f), (std::vector<Seen>{{u"A", 1, {11, 0, 0, 0}}}));

  // init at a position other than 0 appends without a second magic.
  f.pos(f.size());
  ChunkWriter more;
  more.init(f);
  more.beginChunk("B", 2)->putByte(22);
  more.end();
  f.pos(0);
  EXPECT_EQ(Walk(f), (std::vector<Seen>{{u"A", 1, {11, 0, 0, 0}}, {u"B", 2, {22}}}));
}

TEST(ChunkFile, InitAndRestartBindOtherFiles) {
  File a, b, c;
  a.writeMem();
  b.writeMem();
  c.writeMem();
  ChunkWriter writer;
  EXPECT_EQ(writer.beginChunk("None", 0), nullptr);
  writer.end();  // nothing without a file
  writer.init(a);  // position 0: the magic
  writer.beginChunk("A", 0)->putByte(1);
  writer.restart(b);  // ends A's chunk, terminates a, starts b
  writer.beginChunk("B", 0)->putByte(2);
  writer.init(c);  // ends B's chunk, b gets no terminator
  writer.end();
  EXPECT_EQ(Contents(a), Join(Magic, {0x02, 0x40, 'A', 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(Contents(b), Join(Magic, {0x02, 0x40, 'B', 0x00, 0x01, 0x00, 0x00, 0x00, 0x02}));
  EXPECT_EQ(Contents(c), Join(Magic, {0x00}));
}

TEST(ChunkFile, DiskFileSizesPatchedInPlace) {
  TempFolder dir;
  Str name = Name(dir / "areas.chunks");
  {
    File f;
    ASSERT_TRUE(f.write(name));
    ChunkWriter writer(f);
    writer.beginChunk("Big", 1)->put(Pattern(100000).data(), 100000);  // beyond the I/O buffer
    writer.beginChunk("Small", 2)->putByte(5);
    writer.end();
    EXPECT_TRUE(f.flushOK());
    EXPECT_TRUE(f.ok());
  }
  File f;
  ASSERT_TRUE(f.read(name));
  EXPECT_EQ(Walk(f), (std::vector<Seen>{{u"Big", 1, Pattern(100000)}, {u"Small", 2, {5}}}));
}

TEST(ChunkFile, DamagedFilesEndTheWalkSafely) {
  // A wrong magic: false, unbound, next gives null.
  Bytes wrong = {'C', 'H', 'N', 'X', 0x02, 0x40, 'A', 0x00, 0x00, 0x00, 0x00, 0x00};
  File w(wrong.data(), Int(wrong.size()));
  ChunkReader reader;
  EXPECT_FALSE(reader.read(w));
  EXPECT_EQ(reader.next(), nullptr);

  // Unknown header values and headers cut short end the walk after the good chunks, damaged;
  // the terminator and the end of the file end it cleanly.
  Bytes good = Join(Magic, {0x02, 0x40, 'A', 0x00, 0x01, 0x00, 0x00, 0x00, 0x09});
  std::vector<Seen> first = {{u"A", 0, {9}}};
  const Bytes damaged[] = {
      {0x03, 0x40, 'B', 0x00, 0x00, 0x00, 0x00, 0x00},  // unknown header
      {0x02, 0x40, 'B', 0x00, 0x01, 0x00},              // size cut short
      {0x02, 0x7F},                                     // name past the end
      {0x01, 0xFF, 0xFF, 0xFF, 0x7F},                   // legacy, no version
  };
  for (const Bytes &tail : damaged) {
    EXPECT_EQ(WalkBytes(Join(good, tail)), first);
    EXPECT_TRUE(EndsDamaged(Join(good, tail)));
  }
  EXPECT_FALSE(EndsDamaged(good));
  EXPECT_FALSE(EndsDamaged(Join(good, {0x00, 0x03})));  // bytes after the terminator are not read

  // A size past the end of the file (cut, unlike the size 2 that fits exactly): the window holds
  // only the bytes there are; reading the promised size comes short and clears ok, and the walk
  // ends.
  for (UInt size : {2u, 4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    Bytes bad = Join(good, {0x02, 0x40, 'B', 0x00, Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24), 0x21, 0x22});
    File f(bad.data(), Int(bad.size()));
    {
      ChunkReader r(f);
      ASSERT_NE(r.next(), nullptr);
      EXPECT_FALSE(r.cut());
      File *body = r.next();
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(r.cut(), size > 2);
      EXPECT_EQ(body->size(), 2);
      Byte out[4] = {};
      EXPECT_FALSE(body->get(out, 4));
      EXPECT_EQ(out[1], 0x22);
      EXPECT_EQ(r.next(), nullptr);
    }
    EXPECT_EQ(f.size(), Long(bad.size()));  // the destructor restored the whole file
  }

  // A reader destroyed while a chunk is open restores the File's size and position.
  Bytes two = Join(good, {0x02, 0x40, 'B', 0x00, 0x02, 0x00, 0x00, 0x00, 0x31, 0x32, 0x00});
  File f(two.data(), Int(two.size()));
  {
    ChunkReader r(f);
    r.next();
    File *b = r.next();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getByte(), 0x31);
  }
  EXPECT_EQ(f.size(), Long(two.size()));
  EXPECT_EQ(f.pos(), Long(two.size()) - 2);  // after what was consumed in the window
  EXPECT_EQ(f.getByte(), 0x32);
}
