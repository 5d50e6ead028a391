/*
 * Pins down the stored forms of a Blocks area: the standalone file in versions 0 and 1, and the
 * data form whose material names live in a table shared by several areas. Expected bytes are
 * written out by hand, so a change of layout shows even if save and load still agree with each
 * other. Files that are damaged or cut short must be refused and leave the area empty, whatever it
 * held before.
 */
#include <gtest/gtest.h>

#include "file/File.h"
#include "game/Blocks.h"
#include "file/StrSet.h"
#include "support/ByteWriter.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct BlocksFile : testing::Test {
  AnyMaterials any;
  MaterialPtr stone{u"stone"}, grass{u"grass"};

  static Bool Load(Blocks &b, const Bytes &bytes) {
    File f(bytes.data(), Int(bytes.size()));
    return b.load(f, nullptr);
  }
  // Checks the mesh as well as the cells, since a refused load must not leave parts behind.
  static void ExpectEmpty(const Blocks &b) {
    EXPECT_EQ(b.resolution(), 0);
    EXPECT_EQ(b.subDivision(), 0);
    EXPECT_EQ(b.layers().elms(), 0);
    EXPECT_EQ(b.types().elms(), 0);
    EXPECT_EQ(b.palette().elms(), 0);
    EXPECT_EQ(b.mesh.partCount(), 0);
  }
  // How many cuts of bytes read (Blocks &, File &) accepts into b; each refused one must leave
  // b empty.
  template <typename Read> static int CutsAccepted(const Bytes &bytes, Blocks &b, Read read) {
    // The same b serves for all the cuts, so anything a refused load left in it is caught at that
    // cut.
    return CutFilesAccepted(bytes, [&](File &f) {
      const Bool ok = read(b, f);
      if (!ok && (b.resolution() || b.layers().elms() || b.palette().elms())) ADD_FAILURE() << "not emptied";
      return ok;
    });
  }
  // Two areas alike in everything the stored forms keep.
  static void ExpectSame(const Blocks &a, const Blocks &b) {
    EXPECT_EQ(a.resolution(), b.resolution());
    EXPECT_EQ(a.subDivision(), b.subDivision());
    // The counts are asserted before each loop because the loops index both areas by a's count.
    // Meshes are not compared.
    ASSERT_EQ(a.palette().elms(), b.palette().elms());
    for (Int i = 0; i < a.palette().elms(); i++) EXPECT_TRUE(a.palette()[i] == b.palette()[i]) << i;
    ASSERT_EQ(a.types().elms(), b.types().elms());
    for (Int i = 0; i < a.types().elms(); i++) EXPECT_EQ(a.types()[i], b.types()[i]) << i;
    ASSERT_EQ(a.layers().elms(), b.layers().elms());
    for (Int i = 0; i < a.layers().elms(); i++) {
      const BlocksLayer &p = a.layers()[i], &q = b.layers()[i];
      EXPECT_EQ(p.y, q.y);
      ASSERT_EQ(p.cells.elms(), q.cells.elms());
      for (Int k = 0; k < p.cells.elms(); k++) EXPECT_EQ(p.cells[k], q.cells[k]) << i << ":" << k;
    }
  }

  // The small area: R 2, one material, one type, one layer (y 3, cells 1 0 / 0 1), not built.
  static ByteWriter SmallHead(UInt version = 1, UInt layers = 1) {
    ByteWriter w;
    w.varuint(version).varuint(2).varuint(1);
    w.varuint(1).byte(2).byte(0).byte(255).byte(0x44).raw("stone", 5);  // palette: null, "stone"
    w.varuint(2).bytes({0, 0, 0, 1, 1, 1});                              // types
    w.byte(0).varuint(layers);                                            // not built
    return w;
  }
  static Bytes Small(UInt layer_version = 0) {
    // The cells run along x first, then z: 1, 0, 0, 1 puts type 1 at (0, 0) and (1, 1).
    return SmallHead().varuint(layer_version).byte(0x42).bytes({1, 0, 0, 1}).b;  // y 3: positive, 3 - 1
  }
  // A version-0 file: R 3, palette "stone", "grass" (no null entry stored), two layers.
  static Bytes Version0() {
    ByteWriter w;
    // Unlike version 1, the counts are fixed 32-bit values, and neither a sub-division nor a type
    // list is stored; the load has to supply both.
    w.varuint(0).i32(3).i32(2).str32("stone").str32("grass").byte(0).i32(2);
    w.varuint(0).byte(0x00).bytes({0, 1, 0, 0, 1, 0, 0, 0, 0});
    w.varuint(0).byte(0x40).bytes({1, 1, 1, 0, 0, 0, 0, 0, 0});
    return w.b;
  }
};
}  // namespace

TEST_F(BlocksFile, SmallAreaSavedByteForByte) {
  Blocks b;
  b.create(2, 1);
  ASSERT_TRUE(b.set(0, 3, 0, stone));
  ASSERT_TRUE(b.set(1, 3, 1, stone));
  EXPECT_EQ(Written([&](File &f) { return b.save(f, nullptr); }), Small());
  Blocks back;
  // Loads the handwritten bytes and not the saved ones, so reading is checked even if saving went
  // wrong.
  ASSERT_TRUE(Load(back, Small()));
  ExpectSame(b, back);
  EXPECT_TRUE(back.material(VecI(1, 3, 1)) == stone);
}

TEST_F(BlocksFile, Version0GivesSubdivision1AndATypePerEntry) {
  Blocks b;
  ASSERT_TRUE(Load(b, Version0()));
  EXPECT_EQ(b.resolution(), 3);
  EXPECT_EQ(b.subDivision(), 1);
  ASSERT_EQ(b.palette().elms(), 2);
  ASSERT_EQ(b.types().elms(), 2);
  // With no stored types, the load makes type i name palette entry i on all its faces, which keeps
  // the old cell values valid as type numbers.
  EXPECT_EQ(b.types()[0], (BlocksType{0, 0, 0}));
  EXPECT_EQ(b.types()[1], (BlocksType{1, 1, 1}));
  EXPECT_EQ(b.layers().elms(), 2);
  EXPECT_EQ(b.type(1, 0, 0), 1);
  EXPECT_EQ(b.type(1, 0, 1), 1);
  // The second layer's key 0x40 reads as y 1, just as 0x42 reads as y 3 in the small area.
  EXPECT_EQ(b.type(2, 1, 0), 1);
  EXPECT_TRUE(b.material(VecI(1, 0, 0)) == grass);  // type 1 names entry 1
}

TEST_F(BlocksFile, BadFilesLeaveTheAreaEmpty) {
  struct Case {
    const char *what;
    Bytes bytes;
  };
  // Counts and sizes are checked against what can follow: a side of 40000 asks for 1,600,000,000
  // cells where three are given. In the case of descending keys, 0x42 is followed by 0x41, so y 3
  // comes before y 2. The sub-grid case is 40000 * 2 = 80000 wide.
  const Case cases[] = {
      {"version 2", SmallHead(2).varuint(0).byte(0x42).bytes({1, 0, 0, 1}).b},
      {"layer version 1", Small(1)},
      {"cells beyond the file",
       ByteWriter().varuint(1).varuint(40000).varuint(1).varuint(1).byte(0).varuint(0).byte(0).varuint(1).varuint(0).byte(0x40).bytes({1, 2, 3}).b},
      {"many layers", ByteWriter().varuint(1).varuint(2).varuint(1).varuint(1).byte(0).varuint(0).byte(0).varuint(0xFFFFFFF).b},
      {"257 types", ByteWriter().varuint(1).varuint(0).varuint(1).varuint(1).byte(0).varuint(257).bytes(Bytes(771, 0)).b},
      {"keys not ascending", SmallHead(1, 2).varuint(0).byte(0x42).bytes({1, 0, 0, 1}).varuint(0).byte(0x41).bytes({1, 0, 0, 1}).b},
      {"sub-grid too wide", ByteWriter().varuint(1).varuint(40000).varuint(2).varuint(1).byte(0).varuint(0).byte(0).varuint(0).b},
      {"version 0 negative resolution", ByteWriter().varuint(0).i32(-1).i32(0).byte(0).i32(0).b},
  };
  for (const Case &c : cases) {
    Blocks b;
    // The area holds a block first, so being empty afterwards proves the load cleared it.
    b.create(4, 2);
    ASSERT_TRUE(b.set(0, 0, 0, stone));
    EXPECT_FALSE(Load(b, c.bytes)) << c.what;
    ExpectEmpty(b);
  }
  // No shortened form of either version may load, so the count of accepted cuts is 0.
  for (const Bytes &good : {Small(), Version0()}) {
    Blocks b;
    EXPECT_EQ(CutsAccepted(good, b, [](Blocks &into, File &f) { return into.load(f, nullptr); }), 0);
  }
}

// With resolution 0 any sub-division passes the sub-grid's size check, so the sub-division has a
// limit of its own: the widest layer. Values of 2^31 and above would not fit its Int.
TEST_F(BlocksFile, SubdivisionCheckedOnItsOwn) {
  const StrSet table;
  struct Case {
    UInt s;
    Bool loads;
  };
  // The limit is where the square of the width still fits an Int: 46340 squared is 2147395600,
  // while 46341 squared is 2147488281, above 2147483647.
  for (const Case c : {Case{46340, true}, Case{46341, false}, Case{0x80000000u, false}, Case{0xFFFFFFFFu, false}}) {
    SCOPED_TRACE(c.s);
    // Version 1, R 0, s, an empty palette (list version 1), no types, not built, no layers.
    Blocks b;
    EXPECT_EQ(Load(b, ByteWriter().varuint(1).varuint(0).varuint(c.s).varuint(1).byte(0).varuint(0).byte(0).varuint(0).b), c.loads);
    // R 0, s, an empty palette, no types, no layers.
    const Bytes data = ByteWriter().varuint(0).varuint(c.s).byte(0).varuint(0).varuint(0).b;
    File f(data.data(), Int(data.size()));
    Blocks d;
    // The data form has its own reader, so the limit has to hold there too. It has no version,
    // palette list version or built flag in front of its fields.
    EXPECT_EQ(d.loadData(f, table), c.loads);
    for (const Blocks *loaded : {&b, &d}) {
      if (c.loads) EXPECT_EQ(loaded->subDivision(), Int(c.s));
      else ExpectEmpty(*loaded);
    }
  }
}

TEST_F(BlocksFile, TwoAreasThroughOneNameTable) {
  Blocks a, b;
  a.create(3, 1);
  b.create(2, 2);
  // Covers a layer below zero, a block with differing faces and, in b, a sub-division of 2 with
  // the materials met in the other order.
  ASSERT_TRUE(a.set(0, -2, 0, stone) && a.set(2, 7, 2, grass, stone, grass));
  ASSERT_TRUE(b.set(1, 0, 1, grass) && b.set(0, 1, 0, stone));
  Memc<Str> names;
  // The names of both areas must be collected before the table is made, since both are saved
  // against it.
  a.addNames(names);
  b.addNames(names);
  const StrSet table(names);
  const Bytes bytes = Written([&](File &f) { return table.save(f) && a.saveData(f, table) && b.saveData(f, table); });

  File f(bytes.data(), Int(bytes.size()));
  StrSet read;
  Blocks a2, b2;
  // Reads in the order of writing: the table first, because the areas' materials are looked up in
  // it.
  ASSERT_TRUE(read.load(f) && a2.loadData(f, read) && b2.loadData(f, read));
  // Each loadData has to consume exactly its own bytes, or the next area would start at the wrong
  // place.
  EXPECT_TRUE(f.end());
  ExpectSame(a, a2);
  ExpectSame(b, b2);

  // Every cut of one area's data fails and empties it.
  const Bytes one = Written([&](File &w) { return a.saveData(w, table); });
  Blocks cut;
  EXPECT_EQ(CutsAccepted(one, cut, [&](Blocks &into, File &f) { return into.loadData(f, table); }), 0);
}
