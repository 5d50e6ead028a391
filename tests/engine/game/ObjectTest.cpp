/*
 * Checks Object: its file format from version 0 to 7, the settings and parameters it takes from
 * its chain of bases, and its placement. Most tests save to or load from bytes in memory, some of
 * them written field by field with ByteWriter to imitate old versions; the ObjectFiles tests use
 * real files, because bases are then found through the global ObjectCache. A rule checked again
 * and again is that a failed load returns false and leaves the object as newly constructed.
 */
#include "game/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "support/BuiltData.h"
#include "support/ByteWriter.h"
#include "support/SafeSave.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;

namespace {
Bytes Saved(const Object &o) {
  return XNTest::Written([&](File &f) { return o.save(f); });
}
Bool Load(const Bytes &b, Object &o) {
  File f(b.data(), Int(b.size()));
  return o.load(f);
}
Param IntParam(CChar8 *name, Int v) {
  Param p;
  p.name = name;
  p.type = PARAM_INT;
  p.value.i = v;
  return p;
}
// Returns the object to its constructed state and says whether it is there.
Bool IsFresh(const Object &o) {
  // Equality leaves the matrix out, so the position is compared separately; the axes are not
  // looked at.
  Object fresh;
  return o == fresh && o.matrix.pos == fresh.matrix.pos && !o.base();
}
// Twelve floats of 4 bytes, three unit axes and then a zero position, make the 48 bytes of the
// matrix.
ByteWriter &Matrix48(ByteWriter &w) {
  return w.flts({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
}
// The object types "OBJ_STATIC", "OBJ_CHR" with ids 1 and 2 in word 3, filled for one test.
struct ObjectTypes {
  // ObjType is global, so it is filled here and emptied in the destructor; a test must keep this
  // object alive while it loads types by name. Elements count from 0, which makes OBJ_CHR element
  // 1.
  ObjectTypes() {
    EnumElm elms[2];
    elms[0].setName("OBJ_STATIC").id.zero().i[3] = 1;
    elms[1].setName("OBJ_CHR").id.zero().i[3] = 2;
    ObjType.create(Str(u"OBJ_TYPE"), Memp<EnumElm>(elms, 2));
  }
  ~ObjectTypes() { ObjType.del(); }
};
}  // namespace

TEST(Object, EmptyVersion7FileIs58BytesAndLoadsTheDefaults) {
  Object o;
  // The parameter is there to be removed: loading an empty file must replace what the object held,
  // not add to it.
  o.params.add(IntParam("x", 1));
  Object empty;
  Bytes b = Saved(empty);
  ASSERT_EQ(b.size(), 58u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{'O', 'B', 'J', 0, 7}));
  ASSERT_TRUE(Load(b, o));
  EXPECT_TRUE(IsFresh(o));
  EXPECT_EQ(o.access(), 1);
  EXPECT_EQ(o.mode(), 0);
  EXPECT_EQ(o.alignBits(), 12);
  EXPECT_EQ(o.type(), UIDZero);
  EXPECT_EQ(o.mesh().get(), nullptr);
  EXPECT_EQ(o.physBody().get(), nullptr);
}

TEST(Object, BadFilesFailWithTheObjectReset) {
  Object full;
  full.access(true, 2).mode(true, 1).align(true, 1, 2, 3).type(true, UID().zero().randomize());
  full.params.add(IntParam("a", 1)).add(IntParam("b", 2));
  full.sub_objs.New().access(true, 3);
  Bytes good = Saved(full);
  Object back;
  ASSERT_TRUE(Load(good, back));
  EXPECT_TRUE(back == full);

  Bytes wrong_magic = good, version8 = good;
  // Byte 3 is the zero that ends the magic "OBJ", and byte 4 is the version, raised here from 7 to
  // 8.
  wrong_magic[3] = 1;
  version8[4] = 8;
  for (const Bytes &bad : {wrong_magic, version8}) {
    Object o = full;
    EXPECT_FALSE(Load(bad, o));
    EXPECT_TRUE(IsFresh(o));
  }
  EXPECT_EQ(XNTest::CutFilesAccepted(good, [](File &f) {
              Object o;
              // A value unlike the default shows whether a failed load really resets the object or
              // merely leaves it untouched.
              o.access(true, 3);
              Bool loaded = o.load(f);
              EXPECT_TRUE(loaded || IsFresh(o));
              return loaded;
            }),
            0);
  // Counts far beyond the bytes there fail before anything is allocated.
  Bytes empty = Saved(Object());
  ByteWriter huge;
  // An empty object ends in two counts of one byte each. Both are cut off, and a count of
  // 0x7FFFFFFF followed by a zero takes their place.
  huge.bytes(Bytes(empty.begin(), empty.end() - 2)).varuint(0x7FFFFFFF).byte(0);
  Object o;
  EXPECT_FALSE(Load(huge.b, o));
  // Sub-objects nest up to 256 levels; a deeper file fails instead of exhausting the stack.
  for (auto [levels, loads] : {std::pair{256, true}, {257, false}}) {
    Object nested;
    Object *inner = &nested;
    // Each object gets a single sub-object, so no list grows again and the pointer to the
    // innermost one stays valid.
    for (Int i = 0; i < levels; i++) inner = &inner->sub_objs.New();
    EXPECT_EQ(Load(Saved(nested), o), loads) << levels;
  }
}

TEST(Object, SettingsComeFromTheBase) {
  Object root, base, o;
  root.params.add(IntParam("deep", 7));
  base.base(&root);
  base.access(true, 2).constant(true, true);
  base.matrix.setAxisLengths(Vec(2, 2, 2));
  base.params.add(IntParam("near", 1));
  // A quarter turn with axes of length 3, so that orientation and length can be told apart once
  // the base is set.
  o.matrix = Matrix(Vec(0, 3, 0), Vec(-3, 0, 0), Vec(0, 0, 3), Vec(5, 6, 7));
  o.base(&base);
  EXPECT_EQ(o.access(), 2);
  EXPECT_TRUE(o.constant());
  // The value 5 is not taken: the override bit stays clear and the base's 2 still shows.
  o.access(true, 5);
  EXPECT_EQ(o.access(), 2);
  EXPECT_FALSE(o.overrides(OBJ_OVR_ACCESS));
  // Axes of the base's lengths in the object's own orientation.
  EXPECT_NEAR(o.matrix.x.y, 2, 1e-6f);
  EXPECT_NEAR(o.matrix.y.x, -2, 1e-6f);
  EXPECT_NEAR(o.matrix.z.z, 2, 1e-6f);
  EXPECT_EQ(o.matrix.pos, Vec(5, 6, 7));
  // Without a base the axes go back to length 1 and the access to its default of 1.
  o.base(nullptr);
  EXPECT_NEAR(o.matrix.x.length(), 1, 1e-6f);
  EXPECT_EQ(o.access(), 1);
  o.base(&base);

  // The search ignores case and climbs from the object through base to root, where "deep" is
  // found.
  ASSERT_NE(o.findParam(u"DEEP"), nullptr);
  EXPECT_EQ(o.findParam(u"deep")->value.i, 7);
  EXPECT_EQ(o.getParam(u"near").value.i, 1);
  EXPECT_EQ(o.findParam(u"none"), nullptr);
  // Where findParam returns null, getParam ends the program with a message.
  EXPECT_DEATH(o.getParam(u"none"), "Parameter \"none\" not found in Object\\.");
}

TEST(Object, BasesThatWouldCloseALoopAreRefused) {
  Object a, b, c;
  b.base(&c);
  a.base(&b);
  // The chain is a, b, c at this point, so c resting on a would close it. The call is ignored and
  // c stays without a base.
  c.base(&a);
  EXPECT_EQ(c.base().get(), nullptr);
  a.base(&a);
  EXPECT_EQ(a.base().get(), &b);
  // A search for a name that isn't there visits the whole chain, so it returns only if the chain
  // has an end.
  EXPECT_EQ(a.findParam(u"missing"), nullptr);
}

TEST(Object, EqualityIgnoresTheMatrix) {
  Object a, b;
  a.params.add(IntParam("p", 1));
  b.params.add(IntParam("p", 1));
  b.matrix.pos = Vec(1, 2, 3);
  b.matrix.setAxisLengths(Vec(2, 3, 4));
  EXPECT_TRUE(a == b);
  b.params[0].value.i = 2;
  EXPECT_FALSE(a == b);
  b.params[0].value.i = 1;
  b.sub_objs.New();
  EXPECT_FALSE(a == b);
  // Both now have one sub-object, but with different modes, so the comparison has to go into the
  // contents and not stop at the count.
  a.sub_objs.New().mode(true, 1);
  EXPECT_FALSE(a == b);
}

TEST(Object, ConvertOldAccessTable) {
  // Codes 1 to 4 become access 0 to 3, and other codes give 0. Codes 1 and 3 also mean constant.
  // The override bit is set where that differs from the base: code 1 over a constant base needs
  // just OBJ_CONST, while code 0 over it needs OBJ_OVR_CONST to switch constant off.
  struct Case {
    Int code;
    Bool base_constant;
    Byte access;
    UInt const_bits;  // OBJ_OVR_CONST | OBJ_CONST as they end
  } cases[] = {
      {1, false, 0, OBJ_OVR_CONST | OBJ_CONST}, {1, true, 0, OBJ_CONST},   {2, false, 1, 0},          {3, true, 2, OBJ_CONST},
      {4, false, 3, 0},                          {0, false, 0, 0},          {0, true, 0, OBJ_OVR_CONST}, {9, true, 0, OBJ_OVR_CONST},
  };
  for (const Case &c : cases) {
    Object base, o;
    base.constant(true, c.base_constant);
    o.base(&base);
    o.convertOldAccess(c.code);
    EXPECT_EQ(o.access(), c.access) << c.code << " " << c.base_constant;
    EXPECT_EQ(o.flags() & (OBJ_OVR_CONST | OBJ_CONST), c.const_bits) << c.code << " " << c.base_constant;
    EXPECT_TRUE(o.overrides(OBJ_OVR_ACCESS));
  }
}

TEST(Object, AlignedMatrixMovesThePositionAgainstTheBox) {
  // Align 1 takes half the axis length off the position, 3 adds it, and 0 and 2 leave it alone.
  // With scale 2 and aligns (3, 1, 2), (1, 2, 3) becomes (1 + 1, 2 - 1, 3) = (2, 1, 3).
  struct Case {
    Int x, y, z;
    Flt scale;
    Vec pos;
  } cases[] = {
      {0, 0, 0, 1, Vec(1, 2, 3)},
      {1, 2, 3, 1, Vec(0.5f, 2, 3.5f)},
      {0, 3, 0, 2, Vec(1, 3, 3)},
      {3, 1, 2, 2, Vec(2, 1, 3)},
  };
  for (const Case &c : cases) {
    Object o;
    o.align(true, c.x, c.y, c.z);
    o.matrix.setAxisLengths(Vec(c.scale, c.scale, c.scale));
    o.matrix.pos = Vec(1, 2, 3);
    Matrix m = o.alignedMatrix();
    for (Int k = 0; k < 3; k++) EXPECT_NEAR((&m.pos.x)[k], (&c.pos.x)[k], 1e-5f) << c.x << c.y << c.z << " axis " << k;
    EXPECT_EQ(m.x, o.matrix.x);
  }
  // Without a mesh the centre is the position moved by half the x axis against align 1 and 3.
  Object o;
  o.align(true, 1, 0, 3);
  o.matrix.setAxisLengths(Vec(2, 5, 5));
  o.matrix.pos = Vec(1, 2, 3);
  // The x axis has length 2, so the step is 1 on z as well, although that axis is 5 long: 3 + 1 =
  // 4.
  EXPECT_EQ(o.center(), Vec(0, 2, 4));
}

TEST(Object, OldVersionsTypeAndAccessRules) {
  ObjectTypes types;
  auto v0 = [](Byte flags) {
    ByteWriter w;
    // The length of 4 takes in the string's closing zero, which is part of the magic.
    w.raw("OBJ", 4).byte(0).byte(0).byte(2).byte(flags);
    Matrix48(w);
    w.bytes(Bytes(256, 0)).u32(0).u32(0);
    return w.b;
  };
  Object o;
  ASSERT_TRUE(Load(v0(0), o));
  EXPECT_EQ(o.type(), UIDZero);
  EXPECT_EQ(o.access(), 0);  // the old access code 0
  // The same bytes yield a type once the override flag is set; without it the type stays zero.
  ASSERT_TRUE(Load(v0(OBJ_OVR_TYPE), o));
  EXPECT_EQ(o.type(), ObjType.elmID(1));
  EXPECT_EQ(XNTest::CutFilesAccepted(v0(0), [](File &f) { return Object().load(f); }), 0);

  auto v5 = [](const std::string &type, Int params) {
    ByteWriter w;
    w.raw("OBJ", 4).varuint(5).byte(OBJ_OVR_TYPE);
    Matrix48(w).u32(0).str32(type).u32(UInt(params));
    // The parameters are written by Param's own save, so this part of the old file follows the
    // current parameter format.
    for (Int i = 0; i < params; i++) w.bytes(XNTest::Written([](File &f) { return IntParam("p", 1).save(f); }));
    return w.u32(0).b;
  };
  struct Case {
    std::string type;
    Int params;
    Byte access;
  } cases[] = {{"OBJ_STATIC", 0, 1}, {"obj_static", 1, 0}, {"OBJ_CHR", 0, 0}, {"", 0, 1}};
  for (const Case &c : cases) {
    ASSERT_TRUE(Load(v5(c.type, c.params), o)) << c.type;
    EXPECT_EQ(o.access(), c.access) << c.type << " " << c.params;
    EXPECT_EQ(o.params.elms(), c.params);
  }
  // The last case had an empty type name, and the object is reused, so no type may remain from the
  // cases before it.
  EXPECT_EQ(o.type(), UIDZero);
  ASSERT_TRUE(Load(v5("OBJ_CHR", 0), o));
  EXPECT_EQ(o.type(), ObjType.elmID(1));
}

// Files in a data folder of the test's own, loaded through the "Object" cache.
class ObjectFiles : public testing::Test {
 protected:
  // The order counts: data is built from the folder's path. The destructor's body runs before
  // either member is destroyed, so the cached objects go first.
  XNTest::TempFolder folder;
  XNTest::BuiltData data{folder.path};
  ~ObjectFiles() override { ObjectCache.del(); }

  // A version 6 file naming base (empty: none).
  Str write(const std::string &name, const std::string &base) {
    ByteWriter w;
    w.raw("OBJ", 4).varuint(6).byte(0).byte(0);
    Matrix48(w).str32(base).u32(0).u32(0);
    return folder.file(name, w.b);
  }
};

TEST_F(ObjectFiles, TwoFilesNamingEachOtherAreRefused) {
  Str a = write("a.obj", "b.obj");
  // The upper-case spelling must still be recognised as the file being loaded, or the loop would
  // go unnoticed.
  write("b.obj", "A.OBJ");
  Object o;
  o.access(true, 3);
  EXPECT_FALSE(o.load(a));
  EXPECT_TRUE(IsFresh(o));
  write("c.obj", "c.obj");
  EXPECT_EQ(ObjectCache.get(u"c.obj"), nullptr);
  // Once b.obj names no base the same load succeeds, so the earlier failure has not been
  // remembered.
  write("b.obj", "");
  EXPECT_TRUE(o.load(a));
  EXPECT_NE(o.base().get(), nullptr);
}

TEST_F(ObjectFiles, ThreeLevelChainSavedAndLoadedThroughTheCache) {
  UID ids[3];
  Char names[3][UID::FileNameLength + 1];
  for (Int i = 0; i < 3; i++) ids[i].randomize().fileName(names[i]);
  // Level 2 is the root; level i has the parameter "level i" and, below the root, a base.
  for (Int i = 2; i >= 0; i--) {
    // The root is saved first because each lower level looks up its base by id, and that file must
    // already exist.
    Object o;
    o.params.add(IntParam(i == 2 ? "root" : i == 1 ? "middle" : "top", i));
    o.params.add(IntParam("shared", i));
    o.params.sort(ParamCompare);
    if (i < 2) o.base(ObjectPtr(ids[i + 1]));
    if (i == 1) o.access(true, 2);
    ASSERT_TRUE(o.save(XNTest::Name(folder / XNTest::Narrow(names[i]))));
  }
  // Saving has already put the bases in the cache; emptying it makes the load below read the whole
  // chain from the files.
  ObjectCache.del();
  Object top;
  ASSERT_TRUE(top.load(XNTest::Name(folder / XNTest::Narrow(names[0]))));
  ASSERT_NE(top.base().get(), nullptr);
  EXPECT_EQ(top.base().id(), ids[1]);
  // The top sets no access itself; the 2 comes from the middle level.
  EXPECT_EQ(top.access(), 2);
  // All three levels have "shared", and the nearest one wins: the top's 0, not the root's 2.
  for (auto [name, value] : {std::pair{u"root", 2}, {u"middle", 1}, {u"top", 0}, {u"shared", 0}}) {
    ASSERT_NE(top.findParam(name), nullptr);
    EXPECT_EQ(top.findParam(name)->value.i, value);
  }
}

TEST(ObjectSave, ByNameKeepsThePreviousFileOnFailure) {
  // The object is built anew inside the callback, so every call writes the same content under
  // whatever name it is given.
  XNTest::ExpectSafeSave("Object::save", [](const Str &name) {
    Object o;
    o.params.add(IntParam("weight", 5));
    return o.save(name);
  });
}
