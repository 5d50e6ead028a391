/*
 * Checks the binary and text forms of shapes. A shape is saved to a memory file, its bytes are
 * compared with the expected layout, and the bytes are loaded into a shape that held something
 * else before. The layout is a version byte, a kind byte and the fields as little-endian floats.
 * Damaged streams must fail and leave an empty shape. The text tests reuse the same counting
 * shapes, so a swapped or missing field shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "file/File.h"
#include "geometry/Shape.h"
#include "support/Bytes.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Each kind with its fields, in the file form's order, set to 1, 2, 3, ...
Shape CountingShape(SHAPE_TYPE type) {
  // The constructor arguments follow the stored order of the fields, so the float at index i holds
  // i + 1. The pyramid shows why this matters: its direction, perpendicular and position come
  // first, and scale and height are floats 10 and 11.
  switch (type) {
    case SHAPE_POINT: return Shape(Vec(1, 2, 3));
    case SHAPE_EDGE: return Shape(Edge{{Vec(1, 2, 3), Vec(4, 5, 6)}});
    case SHAPE_RECT: return Shape(Rect(Vec2(1, 2), Vec2(3, 4)));
    case SHAPE_BOX: return Shape(Box(Vec(1, 2, 3), Vec(4, 5, 6)));
    case SHAPE_OBOX:
      return Shape(OBox{Box(Vec(1, 2, 3), Vec(4, 5, 6)), Matrix(Vec(7, 8, 9), Vec(10, 11, 12), Vec(13, 14, 15), Vec(16, 17, 18))});
    case SHAPE_CIRCLE: return Shape(Circle(1, Vec2(2, 3)));
    case SHAPE_BALL: return Shape(Ball(1, Vec(2, 3, 4)));
    case SHAPE_CAPSULE: return Shape(Capsule(1, 2, Vec(3, 4, 5), Vec(6, 7, 8)));
    case SHAPE_TUBE: return Shape(Tube(1, 2, Vec(3, 4, 5), Vec(6, 7, 8)));
    case SHAPE_TORUS: return Shape(Torus(1, 2, Vec(3, 4, 5), Vec(6, 7, 8)));
    case SHAPE_CONE: return Shape(Cone(1, 2, 3, Vec(4, 5, 6), Vec(7, 8, 9)));
    case SHAPE_PYRAMID: return Shape(Pyramid(OrientP(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9)), 10, 11));
    case SHAPE_PLANE: return Shape(Plane{Vec(1, 2, 3), Vec(4, 5, 6)});
    default: return Shape();
  }
}
Bytes Saved(const Shape &shape, Bool *result = nullptr) {
  // The bytes are copied out of the memory file before it goes away. After a refused save the
  // result is empty, and the flag tells the two outcomes apart.
  File f;
  f.writeMem();
  Bool ok = shape.save(f);
  if (result) *result = ok;
  return Bytes(f.memData(), f.memData() + f.size());
}
// Loads the bytes into a shape that starts as a ball.
Bool LoadInto(Shape &shape, const Bytes &bytes) {
  // Starting from a ball makes a load that leaves the shape alone visible: the kind would still be
  // a ball instead of none.
  shape = Shape(Ball(5, Vec(1, 1, 1)));
  File f(bytes.data(), Int(bytes.size()));
  return shape.load(f);
}
std::string TextOfShape(const Shape &s, Bool name) { return XNTest::Narrow(XNTest::Chars(s.asText(name)).c_str()); }
}  // namespace

TEST(ShapeFile, EveryKindRoundTripsFieldByField) {
  // Member sizes in bytes, indexed by kind, four per float. The oriented box is the largest: 6
  // floats for the box and 12 for the matrix make 72. A new kind needs its entry here and a case
  // in CountingShape.
  const Int sizes[SHAPE_NUM] = {0, 12, 24, 16, 24, 72, 12, 16, 32, 32, 32, 36, 44, 24};
  for (Int k = 0; k < Int(SHAPE_NUM); k++) {
    SCOPED_TRACE(k);
    const Shape shape = CountingShape(SHAPE_TYPE(k));
    Bool saved;
    Bytes bytes = Saved(shape, &saved);
    EXPECT_TRUE(saved);
    // The 2 extra bytes are the version and the kind. This check must stop the test on failure,
    // because the loop below indexes bytes up to the expected size.
    ASSERT_EQ(Int(bytes.size()), 2 + sizes[k]);
    EXPECT_EQ(ShapeTypeBytes(SHAPE_TYPE(k)), sizes[k]);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], k);
    for (Int i = 0; i < sizes[k] / 4; i++) {  // little-endian floats 1, 2, 3, ...
      const Flt expected = Flt(i + 1);
      UInt bits;
      std::memcpy(&bits, &expected, 4);
      // Field i starts at byte 2 + 4 * i. For field 0 the value 1.0 has the bits 0x3F800000,
      // stored as 00 00 80 3F. The top byte is widened to unsigned before the shift by 24, so it
      // cannot run into the sign bit of an int.
      EXPECT_EQ(bytes[2 + i * 4] | bytes[3 + i * 4] << 8 | bytes[4 + i * 4] << 16 | UInt(bytes[5 + i * 4]) << 24, bits) << "field " << i;
    }
    Shape back;
    ASSERT_TRUE(LoadInto(back, bytes));
    EXPECT_EQ(back.type, k);
    // Only the bytes that belong to this kind are compared. For the empty shape that is 0 bytes,
    // so there the kind check above does the work.
    EXPECT_EQ(std::memcmp(back.bytes, shape.bytes, sizes[k]), 0);
  }
  // Odd values come back bit for bit.
  Shape odd(Ball(std::numeric_limits<Flt>::quiet_NaN(), Vec(-0.0f, std::numeric_limits<Flt>::infinity(), 1e-40f)));
  Shape back;
  ASSERT_TRUE(LoadInto(back, Saved(odd)));
  // Memory is compared, not values: NaN never equals itself, and -0 equals 0, so a float
  // comparison would reject a good copy or miss a lost sign. The 16 bytes are the ball's four
  // floats.
  EXPECT_EQ(std::memcmp(back.bytes, odd.bytes, 16), 0);
}

TEST(ShapeFile, BadStreamsLeaveNone) {
  EXPECT_EQ(Saved(Shape()), (Bytes{0, 0}));
  Shape shape;
  // An empty shape is valid content, so the load succeeds. The refused streams below end with the
  // same kind and differ only in the returned result.
  EXPECT_TRUE(LoadInto(shape, Bytes{0, 0}));
  EXPECT_EQ(shape.type, SHAPE_NONE);

  Bytes ball = Saved(CountingShape(SHAPE_BALL));
  struct Case {
    const char *name;
    Bytes bytes;
  };
  // Each row breaks one part of the stream. Kinds run from 0 to 13, which makes 14 the first
  // unknown one. The short ball has 17 of its 18 bytes, so the kind is readable and the failure
  // comes only while reading the fields.
  for (const Case &k : {
           Case{"version 1", XNTest::Join({1}, Bytes(ball.begin() + 1, ball.end()))},
           // Version 0 in a longer variable-length form than the one byte saving writes.
           Case{"over-long version, none", Bytes{0x80, 0x00, 0x00}},
           Case{"over-long version, ball", XNTest::Join({0x80, 0x00}, Bytes(ball.begin() + 1, ball.end()))},
           Case{"kind 14", Bytes{0, 14, 0, 0, 0, 0}},
           Case{"kind 255", Bytes{0, 255}},
           Case{"short member", Bytes(ball.begin(), ball.end() - 1)},
           Case{"no kind", Bytes{0}},
           Case{"empty", Bytes{}},
       }) {
    EXPECT_FALSE(LoadInto(shape, k.bytes)) << k.name;
    EXPECT_EQ(shape.type, SHAPE_NONE) << k.name;
  }
  // An unknown kind is refused before anything is written.
  shape = CountingShape(SHAPE_BOX);
  shape.type = SHAPE_TYPE(14);
  // Starts as true so that the false below must come from the save. The empty result shows that
  // not even the version byte was written.
  Bool saved = true;
  EXPECT_TRUE(Saved(shape, &saved).empty());
  EXPECT_FALSE(saved);
}

TEST(ShapeText, Forms) {
  const char *expected[SHAPE_NUM] = {
      "",
      "Point(1.000, 2.000, 3.000)",
      "Edge(Point0: 1.000, 2.000, 3.000, Point1: 4.000, 5.000, 6.000)",
      "Rectangle(Min: 1.000, 2.000, Max: 3.000, 4.000)",
      "Box(Min: 1.000, 2.000, 3.000, Max: 4.000, 5.000, 6.000)",
      "OrientedBox(Min: 1.000, 2.000, 3.000, Max: 4.000, 5.000, 6.000)",  // the matrix is not shown
      "Circle(Radius: 1.000, Pos: 2.000, 3.000)",
      "Ball(Radius: 1.000, Pos: 2.000, 3.000, 4.000)",
      "Capsule(Radius: 1.000, Height: 2.000, Pos: 3.000, 4.000, 5.000, Up: 6.000, 7.000, 8.000)",
      "Tube(Radius: 1.000, Height: 2.000, Pos: 3.000, 4.000, 5.000, Up: 6.000, 7.000, 8.000)",
      "Torus(MainRadius: 1.000, TubeRadius: 2.000, Pos: 3.000, 4.000, 5.000, Up: 6.000, 7.000, 8.000)",
      "Cone(LowerRadius: 1.000, HigherRadius: 2.000, Height: 3.000, Pos: 4.000, 5.000, 6.000, Up: 7.000, 8.000, 9.000)",
      "Pyramid(Scale: 10.000, Height: 11.000, Pos: 7.000, 8.000, 9.000, Dir: 1.000, 2.000, 3.000)",  // perp is not shown
      "Plane(Pos: 1.000, 2.000, 3.000, Normal: 4.000, 5.000, 6.000)",
  };
  for (Int k = 0; k < Int(SHAPE_NUM); k++) EXPECT_EQ(TextOfShape(CountingShape(SHAPE_TYPE(k)), true), expected[k]);
  // Without the name, the kind and the parentheses go and the numbers keep their three decimals.
  EXPECT_EQ(TextOfShape(CountingShape(SHAPE_POINT), false), "1.000, 2.000, 3.000");
  EXPECT_EQ(TextOfShape(Shape(), false), "");
  Shape unknown = CountingShape(SHAPE_BALL);
  unknown.type = SHAPE_TYPE(20);
  EXPECT_EQ(TextOfShape(unknown, true), "");
  const Flt inf = std::numeric_limits<Flt>::infinity();
  EXPECT_EQ(TextOfShape(Shape(Ball(std::numeric_limits<Flt>::quiet_NaN(), Vec(inf, -inf, -1.5f))), true), "Ball(Radius: NaN, Pos: Inf, -Inf, -1.500)");
  EXPECT_EQ(XNTest::Chars(ShapeTypeName(SHAPE_OBOX)), u"OrientedBox");
  // One past the last kind is a legal question here: it yields an empty name.
  EXPECT_EQ(XNTest::Chars(ShapeTypeName(SHAPE_TYPE(14))), u"");
}
