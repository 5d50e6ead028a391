/*
 * Checks vertex and index buffers on the memory display: their file form, nested locks, reuse on
 * create, copies and bounds of index writes. Contents go in through a write lock and are compared
 * through a read lock, and the file tests pass whole byte vectors through in-memory files. The
 * fixture also counts GL calls, which shows when a buffer is really made or mapped. The last test
 * runs without the fixture, to see what happens with no device.
 */
#include "graphics/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "file/File.h"
#include "graphics/IndexBuffer.h"
#include "image/LockMode.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// Saving leaves the file position behind the written data, so the file is rewound before its whole
// size is read.
std::vector<Byte> SavedBytes(File &f) {
  std::vector<Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}
std::vector<Byte> FileBytes(const VertexBuffer &vb) {
  File f;
  f.writeMem();
  EXPECT_TRUE(vb.save(f));
  return SavedBytes(f);
}
std::vector<Byte> FileBytes(const IndexBuffer &ib) {
  File f;
  f.writeMem();
  EXPECT_TRUE(ib.save(f));
  return SavedBytes(f);
}
// The File works on the vector's own bytes, which gives load a memory block to read from; a File
// filled by writing does not offer one, and both ways are tested.
template <typename Buffer> Bool LoadBytes(Buffer &b, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return b.load(f);
}
}  // namespace

class VertexBufferTest : public XNTest::MemoryDisplay {};

TEST_F(VertexBufferTest, FileFormsAreByteExact) {
  VertexBuffer empty;
  // The vertex form is a version byte, a 4-byte vertex size and a 4-byte count, then the data; an
  // empty buffer is just this header, all zeros.
  EXPECT_EQ(FileBytes(empty), std::vector<Byte>(9, 0));
  VertexBuffer loaded;
  // The buffer is filled first, so that loading the empty form has to delete something.
  ASSERT_TRUE(loaded.create(4, 2, false));
  EXPECT_TRUE(LoadBytes(loaded, std::vector<Byte>(9, 0)));
  EXPECT_EQ(loaded.buffer, nullptr);
  EXPECT_EQ(loaded.vtxNum, 0);

  IndexBuffer ib;
  ASSERT_TRUE(ib.create(3, true, false));
  ib.lock(LOCK_WRITE);
  ib.setTri(0, 0, 1, 2);
  ib.unlock();
  // Version 0, the 16-bit mark 1, the count 3 in four bytes with the lowest first, then the
  // indices 0, 1 and 2 in two bytes each: 12 bytes.
  const std::vector<Byte> expected = {0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00};
  EXPECT_EQ(FileBytes(ib), expected);
  IndexBuffer back;
  ASSERT_TRUE(LoadBytes(back, expected));
  EXPECT_EQ(FileBytes(back), expected);

  VertexBuffer vb;
  ASSERT_TRUE(vb.create(4, 2, false));
  std::memcpy(vb.lock(LOCK_WRITE), "abcdefgh", 8);
  vb.unlock();
  std::vector<Byte> bytes = FileBytes(vb);
  // 9 header bytes and 2 vertices of 4 bytes.
  ASSERT_EQ(bytes.size(), 17u);
  VertexBuffer copy;
  ASSERT_TRUE(LoadBytes(copy, bytes));
  EXPECT_FALSE(copy.dynamic);
  EXPECT_EQ(std::memcmp(copy.lockRead(), "abcdefgh", 8), 0);
  copy.unlockRead();

  // The same bytes through a kept buffer (written in place) and through a written file read
  // back (no memory block to make the buffer from).
  std::memcpy(copy.lock(LOCK_WRITE), "zzzzzzzz", 8);
  copy.unlock();
  // The z bytes written just before would still be there if load kept the buffer without writing
  // to it.
  ASSERT_TRUE(LoadBytes(copy, bytes));
  EXPECT_EQ(std::memcmp(copy.lockRead(), "abcdefgh", 8), 0);
  copy.unlockRead();
  File written;
  written.writeMem();
  // Both forms stand one after the other, 17 and then 12 bytes, so the second load works only if
  // the first stops exactly at its own end.
  ASSERT_TRUE(vb.save(written) && ib.save(written));
  written.pos(0);
  VertexBuffer vb_back;
  IndexBuffer ib_back;
  ASSERT_TRUE(vb_back.load(written) && ib_back.load(written));
  EXPECT_EQ(FileBytes(vb_back), bytes);
  EXPECT_EQ(FileBytes(ib_back), expected);
}

TEST_F(VertexBufferTest, LoadRefusesBadHeadersAndLeavesTheBufferDeleted) {
  // Builds a vertex header followed by data zero bytes, whose number is chosen apart from size and
  // num so that the two can disagree.
  auto header = [](Byte version, Int size, Int num, Int data) {
    std::vector<Byte> b = {version};
    b.resize(9);
    std::memcpy(&b[1], &size, 4);
    std::memcpy(&b[5], &num, 4);
    b.resize(b.size() + size_t(data));
    return b;
  };
  // Both big products are 2^32, which is 0 in 32 bits: a check done in Int would find the few data
  // bytes enough. The short case needs 4 * 3 = 12 bytes and has 11.
  const struct {
    const char *what;
    std::vector<Byte> bytes;
  } vertex_cases[] = {
      {"version 1", header(1, 0, 0, 0)},
      {"short data", header(0, 4, 3, 11)},
      {"header cut", std::vector<Byte>(5, 0)},
      {"negative size", header(0, -4, 2, 8)},
      {"negative count", header(0, 4, -2, 8)},
      {"size 0 with vertices", header(0, 0, 2, 0)},
      {"product wraps in 32 bits", header(0, 0x10000, 0x10000, 16)},
      {"product over the limit", header(0, 0x40000000, 4, 64)},
  };
  for (const auto &c : vertex_cases) {
    VertexBuffer vb;
    // A buffer that already holds something shows that a refused load also clears the old contents
    // and sizes.
    ASSERT_TRUE(vb.create(8, 2, false));
    EXPECT_FALSE(LoadBytes(vb, c.bytes)) << c.what;
    EXPECT_TRUE(vb.buffer == nullptr && vb.vtxSize == 0 && vb.vtxNum == 0) << c.what;
  }
  const std::vector<Byte> index_cases[] = {
      {1, 1, 0, 0, 0, 0},                           // version 1
      {0, 1, 2, 0, 0, 0, 7, 0},                     // 2 indices, 1 there
      {0, 1, 0xFF, 0xFF, 0xFF, 0xFF},               // negative count
      {0, 2, 1, 0, 0, 0, 7, 0, 0, 0},               // bit16 byte 2
      {0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0},            // 2^30 32-bit indices
  };
  // The last case asks for 2^30 indices of 4 bytes, again 2^32 in all, with only 4 bytes there.
  for (const auto &bytes : index_cases) {
    IndexBuffer ib;
    ASSERT_TRUE(ib.create(3, true, false));
    EXPECT_FALSE(LoadBytes(ib, bytes));
    EXPECT_TRUE(ib.buffer == nullptr && ib.indNum == 0);
  }
}

TEST_F(VertexBufferTest, NestedLocksFollowTheFirstMode) {
  for (Bool dynamic : {false, true}) {
    VertexBuffer vb;
    ASSERT_TRUE(vb.create(16, 4, dynamic));
    gl.clearCalls();
    Byte *data = vb.lock(LOCK_WRITE);
    ASSERT_NE(data, nullptr);
    // Under a write lock a request that includes reading gets null and is not counted; the append
    // request is granted the same pointer, which makes the count 2.
    EXPECT_EQ(vb.lock(LOCK_READ), nullptr);
    EXPECT_EQ(vb.lock(LOCK_READ_WRITE), nullptr);
    EXPECT_EQ(vb.lock(LOCK_APPEND), data);
    EXPECT_EQ(vb.lockCount, 2);
    EXPECT_EQ(vb.lockMode, LOCK_WRITE);
    data[0] = 42;
    vb.unlock();
    // The first unlock takes the count from 2 to 1, so the data stays reachable and nothing is
    // unmapped until the second.
    EXPECT_EQ(vb.lockData, data);
    EXPECT_EQ(called(GL_FN_UnmapBuffer), 0);
    vb.unlock();
    EXPECT_EQ(vb.lockData, nullptr);
    EXPECT_EQ(vb.lockMode, 0);
    // A dynamic buffer is mapped once for the whole nest; a static one is locked without a GL
    // mapping call.
    EXPECT_EQ(called(GL_FN_MapBufferRange), dynamic ? 1 : 0);
    EXPECT_EQ(called(GL_FN_UnmapBuffer), dynamic ? 1 : 0);
    const Byte *read = vb.lockRead();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 42);
    EXPECT_EQ(vb.lockRead(), read);
    EXPECT_EQ(vb.lock(LOCK_WRITE), nullptr);
    vb.unlockRead();
    vb.unlockRead();
    // An unlock too many must leave the count at 0, not take it to -1, or later locks would be
    // counted wrongly.
    vb.unlock();  // nothing left to unlock
    EXPECT_EQ(vb.lockCount, 0);
  }
}

TEST_F(VertexBufferTest, CreateKeepsWhatItAlreadyIs) {
  // Uploads still pending from the display are done before the calls are cleared, so that the
  // GenBuffers count below belongs to this buffer alone.
  GlUploadStep(1 << 30);  // what the display made for itself
  gl.clearCalls();
  VertexBuffer vb;
  ASSERT_TRUE(vb.create(32, 4, false));
  GpuBuffer *first = vb.buffer;
  vb.lock(LOCK_WRITE)[100] = 7;
  vb.unlock();
  GlUploadStep(1 << 20);
  // Same vertex size, count and kind: the buffer and its contents stay, as the 7 at byte 100 of
  // 128 shows after the upload.
  ASSERT_TRUE(vb.create(32, 4, false));
  EXPECT_EQ(vb.buffer, first);
  GlUploadStep(1 << 20);
  EXPECT_EQ(called(GL_FN_GenBuffers), 1);  // one GL buffer for both calls
  EXPECT_EQ(vb.lockRead()[100], 7);
  vb.unlockRead();
  ASSERT_TRUE(vb.create(32, 4, true));  // another kind: made anew
  EXPECT_TRUE(vb.dynamic);
  // No vertices is a valid request: it succeeds and gives up the buffer held so far.
  ASSERT_TRUE(vb.create(0, 0, false));
  EXPECT_EQ(vb.buffer, nullptr);
}

// Made without zero, a buffer has its size and holds what its creator writes; given bytes still
// fill it, and by default a new buffer holds zeros.
TEST_F(VertexBufferTest, UnfilledCreationOnlySkipsTheZeros) {
  VertexBuffer vb;
  // The last argument turns off the zero fill, so the contents are read here only after all 12
  // bytes have been written.
  ASSERT_TRUE(vb.create(4, 3, false, false));
  EXPECT_EQ(vb.vtxSize * vb.vtxNum, 12);
  std::memcpy(vb.lock(LOCK_WRITE), "0123456789ab", 12);
  vb.unlock();
  GlUploadStep(1 << 20);
  EXPECT_EQ(std::memcmp(vb.lockRead(), "0123456789ab", 12), 0);
  vb.unlockRead();
  VertexBuffer raw;
  ASSERT_TRUE(raw.createRaw(12, false, "ba9876543210", false));
  EXPECT_EQ(std::memcmp(raw.lockRead(), "ba9876543210", 12), 0);
  raw.unlockRead();

  IndexBuffer ib;
  ASSERT_TRUE(ib.create(6, true, false, nullptr, false));
  EXPECT_EQ(ib.indNum, 6);
  const UShort written[6] = {1, 2, 3, 3, 2, 4};
  std::memcpy(ib.lock(LOCK_WRITE), written, sizeof written);
  ib.unlock();
  EXPECT_EQ(std::memcmp(ib.lockRead(), written, sizeof written), 0);
  ib.unlockRead();
  ASSERT_TRUE(ib.create(6, false, false));  // 32-bit: a new buffer, of zeros
  const Int *zeros = reinterpret_cast<const Int *>(ib.lockRead());
  EXPECT_EQ(std::vector<Int>(zeros, zeros + 6), std::vector<Int>(6, 0));
  ib.unlockRead();
}

TEST_F(VertexBufferTest, CopiesKeepBytesAndChooseTheirKind) {
  VertexBuffer src;
  ASSERT_TRUE(src.create(4, 3, true));
  std::memcpy(src.lock(LOCK_WRITE), "0123456789ab", 12);
  src.unlock();
  VertexBuffer copy;
  ASSERT_TRUE(copy.createCopy(src));
  EXPECT_TRUE(copy.dynamic);
  // Without a second argument the copy takes the kind of its source; 0 makes it static and 1
  // dynamic.
  ASSERT_TRUE(copy.createCopy(src, 0));
  EXPECT_FALSE(copy.dynamic);
  EXPECT_EQ(std::memcmp(copy.lockRead(), "0123456789ab", 12), 0);
  copy.unlockRead();
  // Copying a buffer onto itself has to succeed.
  EXPECT_TRUE(copy.createCopy(copy));

  IndexBuffer ib, ib_copy;
  ASSERT_TRUE(ib.create(6, false, false));
  ib.lock(LOCK_WRITE);
  ib.setQuad(0, 10, 11, 12, 13);
  ib.unlock();
  ASSERT_TRUE(ib_copy.createCopy(ib, 1));
  EXPECT_TRUE(ib_copy.dynamic);
  EXPECT_FALSE(ib_copy.bit16);
  const Int *indices = reinterpret_cast<const Int *>(ib_copy.lockRead());
  // A quad becomes the triangles 10, 11, 13 and 13, 11, 12, which share the diagonal from 11 to
  // 13.
  EXPECT_EQ(std::vector<Int>(indices, indices + 6), (std::vector<Int>{10, 11, 13, 13, 11, 12}));
  ib_copy.unlockRead();
}

TEST_F(VertexBufferTest, SetQuadAndSetTriWriteOnlyInsideTheBuffer) {
  IndexBuffer ib;
  ASSERT_TRUE(ib.create(6, true, false));
  ib.setQuad(0, 0, 1, 2, 3);  // not locked: nothing
  UShort *data = reinterpret_cast<UShort *>(ib.lock(LOCK_WRITE));
  // The fill value marks slots that nothing has written.
  std::fill(data, data + 6, 0xAAAA);
  ib.setQuad(0, 0, 1, 2, 3);
  EXPECT_EQ(std::vector<UShort>(data, data + 6), (std::vector<UShort>{0, 1, 3, 3, 1, 2}));
  ib.setTri(1, 0x12345, 5, 6);  // the low 16 bits
  EXPECT_EQ(std::vector<UShort>(data + 3, data + 6), (std::vector<UShort>{0x2345, 5, 6}));
  ib.setTri(2, 9, 9, 9);   // indices 6-8: outside
  ib.setTri(-1, 9, 9, 9);  // before the buffer
  // Quad -1 would be indices -6 to -1, in front of the locked memory.
  ib.setQuad(-1, 9, 9, 9, 9);
  EXPECT_EQ(std::vector<UShort>(data, data + 6), (std::vector<UShort>{0, 1, 3, 0x2345, 5, 6}));
  ib.unlock();

  IndexBuffer five;
  ASSERT_TRUE(five.create(5, true, false));
  UShort *d5 = reinterpret_cast<UShort *>(five.lock(LOCK_WRITE));
  std::fill(d5, d5 + 5, 0xAAAA);
  // A quad needs six indices; with five there, not even its first triangle is written.
  five.setQuad(0, 0, 1, 2, 3);
  EXPECT_EQ(std::vector<UShort>(d5, d5 + 5), std::vector<UShort>(5, 0xAAAA));
  five.unlock();
}

TEST(VertexBufferNoDevice, CreationFailsAndLocksGiveNull) {
  VertexBuffer vb;
  EXPECT_FALSE(vb.create(16, 2, false));
  EXPECT_TRUE(vb.create(16, 0, false));  // nothing to make
  EXPECT_EQ(vb.lock(LOCK_WRITE), nullptr);
  IndexBuffer ib;
  EXPECT_FALSE(ib.create(3, true, false));
  std::vector<Byte> bytes(9, 0);
  // Vertex size 4, count 1 and 4 data bytes make a well-formed file, so the load can fail only for
  // want of a device.
  bytes[1] = 4, bytes[5] = 1;
  bytes.resize(13);
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(vb.load(f));
  // Both calls must also work on a buffer that was never made.
  vb.unlock();
  vb.del();
}
