// Gradient lists in module files: the exact bytes written, a round trip, a point of another
// version skipped by its 4 bytes, and short or oversized lists refused with the list emptied and
// the reads after them giving zeros.
#include <gtest/gtest.h>

#include <cstring>

#include "GradientList.h"
#include "file/File.h"
#include "support/Bytes.h"

using namespace XN;
using namespace noise;
using XNTest::Bytes;

namespace {
Bytes Saved(const Memb<Gradient> &points) {
  File f;
  f.writeMem();
  EXPECT_TRUE(GradientList::save(points, f));
  const Byte *data = f.memData();
  return Bytes(data, data + f.size());
}

Memb<Gradient> Points(std::initializer_list<Gradient> list) {
  Memb<Gradient> points;
  for (const Gradient &g : list) points.New() = g;
  return points;
}

// A point as the list holds it: version, position and colour bytes r, g, b, a.
Bytes PointBytes(Int version, Dbl position, Color c) {
  Bytes out(16);
  std::memcpy(out.data(), &version, 4);
  std::memcpy(out.data() + 4, &position, 8);
  out[12] = c.r, out[13] = c.g, out[14] = c.b, out[15] = c.a;
  return out;
}
}  // namespace

TEST(GradientListTest, WritesCountThenVersionPositionAndColourBytes) {
  EXPECT_EQ(Saved(Memb<Gradient>()), Bytes{0});
  Bytes expected{2};
  expected = XNTest::Join(expected, PointBytes(0, -0.25, Color(1, 2, 3, 4)));
  expected = XNTest::Join(expected, PointBytes(0, 0.75, Color(250, 251, 252, 253)));
  EXPECT_EQ(Saved(Points({{-0.25, Color(1, 2, 3, 4)}, {0.75, Color(250, 251, 252, 253)}})), expected);

  // 200 points: a two-byte count.
  Memb<Gradient> many;
  for (Int i = 0; i < 200; i++) many.New() = Gradient{Dbl(i), Color(Byte(i), 0, 0, 255)};
  Bytes bytes = Saved(many);
  ASSERT_EQ(bytes.size(), 2 + 200 * 16u);
  EXPECT_EQ(bytes[0], 0xC8);
  EXPECT_EQ(bytes[1], 0x01);
}

TEST(GradientListTest, LoadsWhatWasSavedAndLeavesTheFileAfterIt) {
  Memb<Gradient> saved = Points({{0.5, Color(9, 8, 7, 6)}, {-1, Color(0, 0, 255, 255)}, {2, Color(255, 0, 0, 255)}});
  Bytes bytes = XNTest::Join(Saved(saved), Bytes{0x2A, 0, 0, 0});
  File f(bytes.data(), Int(bytes.size()));
  Memb<Gradient> loaded = Points({{7, Color(1, 1, 1, 1)}});  // replaced
  ASSERT_TRUE(GradientList::load(loaded, f));
  ASSERT_EQ(loaded.elms(), 3);
  for (Int i = 0; i < 3; i++) {
    EXPECT_EQ(loaded[i].position, saved[i].position);
    EXPECT_EQ(loaded[i].color, saved[i].color);
  }
  EXPECT_EQ(f.getInt(), 42);
}

TEST(GradientListTest, PointOfAnotherVersionIsSkippedByItsVersionOnly) {
  // Three whole points, the second of version 1: the third is read from the second's last 12
  // bytes (version 0 from the position's low half, position 4.0 from its high half and the
  // colour bytes 0, 0, 0x10, 0x40, colour from the third's version), leaving 12 bytes unread.
  Bytes bytes{3};
  bytes = XNTest::Join(bytes, PointBytes(0, 0.5, Color(1, 2, 3, 4)));
  bytes = XNTest::Join(bytes, PointBytes(1, 0.0, Color(0, 0, 0x10, 0x40)));
  bytes = XNTest::Join(bytes, PointBytes(0, 0.25, Color(5, 6, 7, 8)));
  File f(bytes.data(), Int(bytes.size()));
  Memb<Gradient> points;
  ASSERT_TRUE(GradientList::load(points, f));
  ASSERT_EQ(points.elms(), 3);
  EXPECT_EQ(points[0].position, 0.5);
  EXPECT_EQ(points[0].color, Color(1, 2, 3, 4));
  EXPECT_EQ(points[1].position, 0.0);
  EXPECT_EQ(points[1].color, Color(0, 0, 0, 0));
  EXPECT_EQ(points[2].position, 4.0);
  EXPECT_EQ(points[2].color, Color(0, 0, 0, 0));
  EXPECT_EQ(f.left(), 12);

  // A strict reading refuses the list at that version: emptied, false.
  File strict(bytes.data(), Int(bytes.size()));
  points.New();
  EXPECT_FALSE(GradientList::load(points, strict, true));
  EXPECT_EQ(points.elms(), 0);
}

TEST(GradientListTest, ShortOrOversizedListsEmptyTheListAndLeaveZerosBehind) {
  const Bytes one = XNTest::Join(Bytes{1}, PointBytes(0, 0.5, Color(1, 2, 3, 4)));
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"cut inside a point", Bytes(one.begin(), one.end() - 3)},
      {"a second point missing", XNTest::Join(Bytes{2}, Bytes(one.begin() + 1, one.end()))},
      {"no count", Bytes{}},
      {"a count cut short", Bytes{0x80}},
      // 2^28 - 1 points promised by a few bytes: refused before the list grows.
      {"a count beyond the file", XNTest::Join(Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes(one.begin() + 1, one.end()))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    Memb<Gradient> points = Points({{1, Color(1, 1, 1, 1)}});
    EXPECT_FALSE(GradientList::load(points, f));
    EXPECT_EQ(points.elms(), 0);
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(f.getInt(), 0);
  }
}
