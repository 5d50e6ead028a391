/*
 * Checks palettes, which turn materials or identifiers into small indexes with entry 0 kept for
 * null, and the stream forms of material lists. The fixture replaces the loader of the global
 * Materials cache with one that records each requested name, so tests can tell a cache hit from a
 * new load. Save results are captured as bytes, compared or cut short, and loaded again. Reference
 * counts show who still holds a material, above all after a removal or a failed load.
 */
#include "cache/Palette.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "CacheFakes.h"
#include "file/File.h"
#include "cache/CacheRefList.h"
#include "mesh/MaterialPtr.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;
using namespace XNTest;

namespace {

// Materials load from every name except those in missing; loads are recorded.
struct MaterialScript {
  Memc<Str> tried;
  Memc<Str> missing;
};
// The name is recorded before the result is known, so failed attempts are counted too.
Bool LoadMaterial(Material &, const Str &file, Ptr user) {
  MaterialScript &script = *static_cast<MaterialScript *>(user);
  script.tried.add(file);
  return !Listed(script.missing, file);
}

struct PaletteFixture : testing::Test {
  MaterialScript script;
  FakeFiles files;

  // The cache is global, so it is emptied first; materials left from elsewhere would be found
  // without a call to the loader.
  PaletteFixture() {
    Materials.del();
    Materials.setLoadUser(LoadMaterial, &script);
  }
  // The loader is taken out again because script, which it points to, dies with the fixture.
  ~PaletteFixture() override {
    Materials.del();
    Materials.setLoadUser(nullptr, nullptr);
  }

  static MaterialPtr Named(const char16_t *name) { return MaterialPtr(name); }
  // The bytes a saver wrote into a memory File.
  template <typename Save> static Bytes Saved(Save save) {
    // Collects what save writes and copies it out before the File and its memory go.
    File f;
    f.writeMem();
    EXPECT_TRUE(save(f));
    const Byte *data = f.memData();
    return Bytes(data, data + f.size());
  }
  // Ends each name with ";", so a null entry shows as a bare ";": null, a, b gives ";a;b;".
  static std::u16string Names(const Memc<MaterialPtr> &list) {
    std::u16string names;
    for (const MaterialPtr &m : list) names += Chars(m.name()) + u";";
    return names;
  }
};
}  // namespace

TEST_F(PaletteFixture, IndexSequenceOfMaterials) {
  Palette<MaterialPtr> palette;
  MaterialPtr a = Named(u"a"), b = Named(u"b");
  EXPECT_EQ(PaletteIndex(palette, MaterialPtr()), 0);
  EXPECT_EQ(palette.list.elms(), 1);
  EXPECT_EQ(PaletteIndex(palette, a), 1);
  EXPECT_EQ(PaletteIndex(palette, a), 1);
  EXPECT_EQ(PaletteIndex(palette, b), 2);
  // last follows the index most recently returned and goes back to 1 when a is requested again.
  EXPECT_EQ(palette.last, 2);
  EXPECT_EQ(PaletteIndex(palette, a), 1);  // found by the search
  EXPECT_EQ(palette.last, 1);
  EXPECT_EQ(PaletteIndex(palette, MaterialPtr()), 0);
  // One reference is the local a and the other the list entry; repeated requests add none.
  EXPECT_EQ(Materials.ptrCount(a), 2);  // the palette holds one reference
  EXPECT_EQ(Names(palette.list), u";a;b;");
}

TEST_F(PaletteFixture, NewPaletteGetsItsNullEntryBeforeTheFirstMaterial) {
  Palette<MaterialPtr> palette;
  // The first material gets 1, not 0, because the null entry is put in ahead of it.
  EXPECT_EQ(PaletteIndex(palette, Named(u"a")), 1);
  EXPECT_EQ(Names(palette.list), u";a;");
}

TEST_F(PaletteFixture, FullPaletteRefusesNewEntries) {
  Palette<MaterialPtr> palette;
  // Fills indexes 1 to 254, which with the null entry makes 255.
  for (Int i = 1; i < PaletteMaxEntries; i++) {
    Str name("m");
    name += i;
    ASSERT_EQ(PaletteIndex(palette, MaterialPtr(name)), i);
  }
  ASSERT_EQ(palette.list.elms(), 255);
  MaterialPtr extra = Named(u"extra");
  // A full palette answers -1, which PaletteIndex0 turns into 0, the null entry.
  EXPECT_EQ(PaletteIndex(palette, extra), -1);
  EXPECT_EQ(PaletteIndex0(palette, extra), 0);
  EXPECT_EQ(palette.list.elms(), 255);
  // The refused material is referenced by the local pointer alone.
  EXPECT_EQ(Materials.ptrCount(extra), 1);
  // Entries already present are still found when the palette is full.
  EXPECT_EQ(PaletteIndex0(palette, palette.list[254]), 254);
}

TEST(Palette, IndexSequenceOfIdentifiers) {
  Palette<UID> palette;
  UID a = MakeID(1), b = MakeID(2, 3);
  // The zero identifier plays the part of the null material and gets index 0.
  EXPECT_EQ(PaletteIndex(palette, MakeID(0)), 0);
  EXPECT_EQ(PaletteIndex(palette, a), 1);
  EXPECT_EQ(PaletteIndex(palette, a), 1);
  EXPECT_EQ(PaletteIndex(palette, b), 2);
  EXPECT_FALSE(palette.list[0].valid());
  // Null, a and b occupy 0 to 2, so new identifiers continue at 3 and fill the palette up to 254.
  for (UInt i = 3; i < 255; i++) ASSERT_EQ(PaletteIndex(palette, MakeID(i, 7)), Int(i));
  EXPECT_EQ(PaletteIndex(palette, MakeID(9, 9)), -1);
  EXPECT_EQ(PaletteIndex0(palette, MakeID(9, 9)), 0);
  EXPECT_EQ(PaletteIndex0(palette, b), 2);
}

TEST_F(PaletteFixture, RemoveUnusedCompactsAndRemaps) {
  Memc<MaterialPtr> list;
  list.add(MaterialPtr()).add(Named(u"a")).add(Named(u"b")).add(Named(u"c"));
  // A raw pointer holds no reference, so it does not keep the material alive for the check below.
  Material *b = list[2];
  const Bool used[] = {false, true, false, true};
  Byte remap[4] = {9, 9, 9, 9};
  EXPECT_TRUE(RemoveUnused(list, used, remap));
  EXPECT_EQ(Names(list), u";a;c;");
  // Null stays at 0 although used[0] is false, a stays at 1, the dropped b maps to 0, and c moves
  // from 3 to 2.
  EXPECT_EQ(Bytes(remap, remap + 4), (Bytes{0, 1, 0, 2}));
  EXPECT_FALSE(Materials.contains(b));  // its reference was released
  // Entry 0 is never a candidate for removal, so nothing goes here. The call returns false and
  // leaves the remap table unwritten, so a caller may apply the table only after true.
  const Bool all[] = {false, true, true};
  Byte untouched[3] = {9, 9, 9};
  EXPECT_FALSE(RemoveUnused(list, all, untouched));
  EXPECT_EQ(Bytes(untouched, untouched + 3), (Bytes{9, 9, 9}));
  EXPECT_EQ(list.elms(), 3);
  // Removing entry 0 does nothing, which keeps the null entry in place.
  RemoveEntry(list, 0);
  EXPECT_EQ(list.elms(), 3);
  RemoveEntry(list, 1);
  EXPECT_EQ(Names(list), u";c;");
}

TEST_F(PaletteFixture, NamesFormRoundTrip) {
  Memc<MaterialPtr> list;
  list.add(MaterialPtr()).add(Named(u"mat/a")).add(Named(u"mat\\b"));
  Bytes bytes = Saved([&](File &f) { return SaveNames(list, f, u"mat"); });
  ASSERT_GE(bytes.size(), 4u);
  // The list starts with its count as 32 bits, low byte first, with the null entry included.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{3, 0, 0, 0}));
  Memc<MaterialPtr> loaded;
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(LoadNames(loaded, f, u"mat"));
  ASSERT_EQ(loaded.elms(), 3);
  // Equal pointers: both lists refer to the same cached materials, one reference each.
  for (Int i = 0; i < 3; i++) EXPECT_EQ(loaded[i], list[i]);
  EXPECT_EQ(Materials.ptrCount(list[1]), 2);
  EXPECT_EQ(script.tried.elms(), 2);  // found again, not loaded again
}

TEST_F(PaletteFixture, IdentifiersFormRoundTrip) {
  UID ida = MakeID(0x1234), idb = MakeID(5, 6);
  Memc<MaterialPtr> list;
  list.add(MaterialPtr(ida)).add(MaterialPtr(idb));
  Bytes bytes = Saved([&](File &f) { return SaveIDs(list, f); });
  // Version 1 and count 2, then each identifier as a length and its bytes without the trailing
  // zeros. 0x1234 takes 2 bytes; (5, 6) takes 5, because the zeros between the two words have to
  // stay.
  EXPECT_EQ(bytes, (Bytes{1, 2, 2, 0x34, 0x12, 5, 5, 0, 0, 0, 6}));
  list.add(MaterialPtr());
  bytes = Saved([&](File &f) { return SaveIDs(list, f); });
  list.clear();  // the materials go: loading requires them anew
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(LoadIDs(list, f, nullptr));
  ASSERT_EQ(list.elms(), 3);
  EXPECT_TRUE(list[0].id() == ida);
  EXPECT_TRUE(list[1].id() == idb);
  EXPECT_EQ(list[2], nullptr);
}

TEST_F(PaletteFixture, IdentifiersFormVersionZeroHoldsNames) {
  File f;
  f.writeMem();
  f.putVarUInt(0).putByte(2);
  f.putStr32(Str(u"x")).putStr32(Str(u"y"));
  // Goes back to the start so that the bytes just written are read from the same File.
  f.pos(0);
  Memc<MaterialPtr> list;
  EXPECT_TRUE(LoadIDs(list, f, nullptr));
  EXPECT_EQ(Names(list), u"x;y;");
}

TEST_F(PaletteFixture, StringSetFormRoundTrip) {
  Memc<MaterialPtr> list;
  list.add(MaterialPtr()).add(Named(u"a")).add(Named(u"b")).add(Named(u"c"));
  Memc<Str> names;
  names.add(u"a").add(u"b");  // "c" is not in the set: written in full
  StrSet set(names, false, true);
  Bytes bytes = Saved([&](File &f) { return SaveSet(list, f, set); });
  // This form begins with a one-byte count.
  EXPECT_EQ(bytes[0], 4);
  Memc<MaterialPtr> loaded;
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(LoadSet(loaded, f, set));
  ASSERT_EQ(loaded.elms(), 4);
  for (Int i = 0; i < 4; i++) EXPECT_EQ(loaded[i], list[i]);
}

TEST_F(PaletteFixture, ByteCountFormsRefuseLongLists) {
  Memc<MaterialPtr> list;
  // One more than a byte count can express. Both savers must refuse before writing, hence the size
  // of 0 below.
  list.setNum(256);
  File f;
  f.writeMem();
  EXPECT_FALSE(SaveIDs(list, f));
  EXPECT_FALSE(SaveSet(list, f, StrSet()));
  EXPECT_EQ(f.size(), 0);
}

TEST_F(PaletteFixture, TruncatedListsAreDeletedWithTheirReferences) {
  Memc<MaterialPtr> named, identified;
  named.add(MaterialPtr()).add(Named(u"some/longer/name")).add(Named(u"other"));
  identified.add(MaterialPtr()).add(MaterialPtr(MakeID(0x123456))).add(MaterialPtr(MakeID(1, 2)));
  Bytes names = Saved([&](File &f) { return SaveNames(named, f, nullptr); });
  Bytes ids = Saved([&](File &f) { return SaveIDs(identified, f); });
  // Tries every shorter length down to one byte, so a cut falls inside counts, lengths and
  // contents alike.
  for (const Bytes *form : {&names, &ids})
    for (Int cut = 1; cut < Int(form->size()); cut++) {
      Memc<MaterialPtr> list;
      // The list starts with one material to show that a failed load also releases what was there
      // before. The temporary pointer is gone by the next line, so the list has the sole
      // reference.
      list.add(Named(u"held"));
      Material *held = list[0];
      // Taken after the held material was loaded, so that its own load is not counted.
      Int loads = script.tried.elms();
      File f(form->data(), Int(form->size()) - cut);
      Bool loaded = form == &names ? LoadNames(list, f, nullptr) : LoadIDs(list, f, nullptr);
      EXPECT_FALSE(loaded) << "cut " << cut;
      EXPECT_EQ(list.elms(), 0);
      // The storage is freed as well, not just the count set to zero.
      EXPECT_EQ(list.maxElms(), 0u);
      EXPECT_FALSE(Materials.contains(held));
      EXPECT_EQ(script.tried.elms(), loads);  // nothing was required from a bad list
    }
}

TEST_F(PaletteFixture, BadCountsAndVersionsAreRefused) {
  const Bytes cases[] = {
      {0xFF, 0xFF, 0xFF, 0xFF},                    // names: count -1
      {0x00, 0x00, 0x00, 0x10, 0, 0, 0, 0},        // names: count 2^28 with 4 bytes left
      {2, 0},                                      // identifiers: version 2
      {1, 3, 0, 0},                                // identifiers: 3 entries, 2 bytes
      {0, 1, 5, 0, 0, 0, 'a'},                     // identifiers version 0: a name cut short
  };
  for (Int i = 0; i < Int(std::size(cases)); i++) {
    Memc<MaterialPtr> list;
    File f(cases[i].data(), Int(cases[i].size()));
    // The first two cases are in the names form and the rest in the identifiers form, so new cases
    // have to keep that order.
    EXPECT_FALSE(i < 2 ? LoadNames(list, f, nullptr) : LoadIDs(list, f, nullptr)) << "case " << i;
    EXPECT_EQ(list.elms(), 0);
  }
  // No case may reach the loader, not even the last one, whose damage lies in a name rather than
  // in the count.
  EXPECT_EQ(script.tried.elms(), 0);
}
