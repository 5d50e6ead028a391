#include "game/PathMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/Compress.h"
#include "file/File.h"
#include "game/PathSettings.h"
#include "game/PathWorld.h"
#include "geometry/Shape.h"
#include "support/Bytes.h"
#include "support/NonFinite.h"
#include "support/PathAreas.h"

using namespace XN;
using XNTest::Bytes;

namespace {
Bytes PathSaved(const PathMesh &mesh) {
  File f;
  f.writeMem();
  EXPECT_TRUE(mesh.save(f));
  Bytes bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}

Bool PathLoaded(PathMesh &mesh, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return mesh.load(f);
}

// The record parts of a saved mesh: the tile and the packed heightfield.
struct PathRecordParts {
  Bytes tile, packed;
  explicit PathRecordParts(const Bytes &saved) {
    Int n, m;
    std::memcpy(&n, &saved[1], 4);
    tile.assign(saved.begin() + 5, saved.begin() + 5 + n);
    std::memcpy(&m, &saved[5 + n], 4);
    packed.assign(saved.begin() + 9 + n, saved.begin() + 9 + n + m);
  }
  Bytes join() const {
    Bytes out{0};
    for (const Bytes *part : {&tile, &packed}) {
      const Int n = Int(part->size());
      out.insert(out.end(), reinterpret_cast<const Byte *>(&n), reinterpret_cast<const Byte *>(&n) + 4);
      out.insert(out.end(), part->begin(), part->end());
    }
    return out;
  }
};

// The packed form of a heightfield record, LZMA at level 1: the load reads a stream of any
// level, and level 1's 64 KiB dictionary is set up far faster than the 4 MiB one of the level
// the engine packs with, for the same record.
Bytes PathCompressed(const Bytes &record) {
  File src(record.data(), Int(record.size())), dest;
  dest.writeMem();
  EXPECT_TRUE(Compress(src, dest, COMPRESS_LZMA, 1));
  Bytes out(size_t(dest.size()));
  dest.pos(0);
  dest.get(out.data(), Int(out.size()));
  return out;
}

// A 2 x 2 heightfield record without border, one span in each cell; cells and links as given.
Bytes PathSmallHeightfield(const UInt (&cells)[4], UInt span_count, UInt link) {
  File f;
  f.writeMem();
  f.putVarUInt(0);
  for (UInt v : {2u, 2u, span_count, 20u, 7u, 0u}) f.putVarUInt(v);
  f.put(UShort(0));
  f.put(UShort(0));
  for (Flt v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 0.5f, 0.1f}) f.put(v);
  for (UInt c : cells) f.putUInt(c);
  for (UInt i = 0; i < span_count; i++) {
    f.put(UShort(0));
    f.put(UShort(0));
    f.putUInt(link | 10u << 24);
  }
  for (UInt i = 0; i < span_count; i++) f.putByte(1);
  f.putByte(0);
  Bytes out(size_t(f.size()));
  f.pos(0);
  f.get(out.data(), Int(out.size()));
  return out;
}

struct PathMeshBuilt : testing::Test {
  PathSettings settings;
  MeshBase ground;
  PathMesh mesh;
  PathMeshBuilt() {
    XNTest::PathArea(ground, VecI2(1, 2));
    EXPECT_TRUE(mesh.create(ground, VecI2(1, 2), settings));
  }
};
}  // namespace

TEST(PathSettingsTest, DefaultsLimitsAndRecord) {
  PathSettings s;
  EXPECT_FLOAT_EQ(s.areaSize(), 32);
  EXPECT_FLOAT_EQ(s.maxSlope(), 0.7853982f);
  EXPECT_FLOAT_EQ(s.cellSize(), 1.0f / 3);
  EXPECT_EQ(s.cellSize(0).cellSize(), 0.001f);
  EXPECT_EQ(s.maxSlope(3).maxSlope(), 1.5707964f);
  EXPECT_EQ(s.maxSlope(-1).maxSlope(), 0.f);
  EXPECT_EQ(s.agentRadius(-2).agentRadius(), 0.f);
  EXPECT_EQ(s.areaSize(0).areaSize(), 3.5e-5f);
  EXPECT_EQ(s.cellHeight(NAN).cellHeight(), 0.001f);
  EXPECT_FALSE(s == PathSettings());
  EXPECT_TRUE(s.reset() == PathSettings());
  EXPECT_TRUE(PathSettings().maxClimb(0.70003f) == PathSettings());

  s.agentHeight(3);
  File f;
  f.writeMem();
  ASSERT_TRUE(s.save(f));
  EXPECT_EQ(f.size(), 29);
  f.pos(0);
  PathSettings loaded;
  ASSERT_TRUE(loaded.load(f));
  EXPECT_EQ(loaded.agentHeight(), 3.f);

  Bytes bytes(29);
  f.pos(0);
  f.get(bytes.data(), 29);
  for (Int size = 0; size < 29; size++) {  // every truncation
    File cut(bytes.data(), size);
    PathSettings t;
    t.agentHeight(5);
    EXPECT_FALSE(t.load(cut)) << size;
    EXPECT_TRUE(t == PathSettings());
  }
  bytes[0] = 1;
  File other(bytes.data(), 29);
  EXPECT_FALSE(loaded.load(other));
  EXPECT_TRUE(loaded == PathSettings());
}

// An infinite cell size used to load (it passes the lower limit) and then the settings no longer
// equalled themselves after a save and load: every value of a record must be finite.
TEST(PathSettingsTest, NonFiniteValuesFromAFileAreRefused) {
  File f;
  f.writeMem();
  ASSERT_TRUE(PathSettings().agentHeight(3).save(f));
  Bytes good(29);
  f.pos(0);
  f.get(good.data(), 29);
  for (Flt odd : {XNTest::FltInf, -XNTest::FltInf, XNTest::NaN})
    for (Int field = 0; field < 7; field++) {
      Bytes bytes = good;
      std::memcpy(bytes.data() + 1 + 4 * field, &odd, 4);
      File in(bytes.data(), 29);
      PathSettings s;
      s.agentHeight(5);
      EXPECT_FALSE(s.load(in)) << odd << " in field " << field;
      EXPECT_TRUE(s == PathSettings());
    }
  File in(good.data(), 29);
  PathSettings s;
  ASSERT_TRUE(s.load(in));
  EXPECT_EQ(s.agentHeight(), 3.f);
}

TEST_F(PathMeshBuilt, DefaultsGiveTheGridAndTile) {
  const PathMeshInfo info = mesh.info();
  EXPECT_EQ(XNTest::PathPair(info.cell), XNTest::PathPair(VecI2(1, 2)));
  EXPECT_EQ(XNTest::PathPair(info.grid), XNTest::PathPair(VecI2(104, 104)));  // 96 cells of 1/3 and a border of 4 on each side
  EXPECT_GT(info.tileBytes, 0);
  EXPECT_FLOAT_EQ(info.agentClimb, 0.7f);
  EXPECT_FLOAT_EQ(info.agentRadius, 0.33f);
  EXPECT_EQ(info.unwalkableSpans, 0);
  EXPECT_FALSE(info.inWorld);
}

TEST(PathMeshTest, ErodedSpansAreDroppedUnlessTheRadiusIs0) {
  // A ground with a steep ridge across it: the spans beside it and beside the area's edge erode.
  MeshBase ground;
  XNTest::PathArea(ground, VecI2(0, 0), 32, 18, [](Flt x, Flt) { return x > 14 && x < 18 ? 6.f : 0.f; });
  PathSettings settings;
  PathMesh mesh;
  ASSERT_TRUE(mesh.create(ground, VecI2(0, 0), settings.agentRadius(0)));
  EXPECT_EQ(mesh.info().unwalkableSpans, 0);
  const Int all = mesh.info().spans;
  EXPECT_GT(mesh.info().tileBytes, 0);
  ASSERT_TRUE(mesh.create(ground, VecI2(0, 0), settings.agentRadius(1)));
  EXPECT_EQ(mesh.info().unwalkableSpans, 0);
  EXPECT_LT(mesh.info().spans, all - 4 * 96);  // at least the rings beside the ridge went
  EXPECT_EQ(mesh.info().grid.x, 108);  // a border of 3 cells of radius and 3 more on each side
}

TEST(PathMeshTest, EmptyMeshRecord) {
  PathMesh mesh;
  EXPECT_EQ(PathSaved(mesh), (Bytes{0, 0, 0, 0, 0}));
  PathMesh loaded;
  ASSERT_TRUE(PathLoaded(loaded, Bytes{0, 0, 0, 0, 0}));
  EXPECT_EQ(loaded.info().tileBytes, 0);
}

TEST_F(PathMeshBuilt, RecordRoundTripAndLazyHeightfield) {
  const Bytes saved = PathSaved(mesh);
  PathMesh loaded;
  ASSERT_TRUE(PathLoaded(loaded, saved));
  PathMeshInfo info = loaded.info();
  EXPECT_EQ(XNTest::PathPair(info.cell), XNTest::PathPair(VecI2(1, 2)));
  EXPECT_EQ(info.tileBytes, mesh.info().tileBytes);
  EXPECT_GT(info.packedBytes, 0);
  EXPECT_EQ(XNTest::PathPair(info.grid), XNTest::PathPair(VecI2(0, 0)));  // still packed
  EXPECT_EQ(PathSaved(loaded), saved);

  const Shape box(Box(Vec(40, -1, 80), Vec(44, 3, 84)));
  ASSERT_TRUE(loaded.rebuild(&box, 1));  // the first obstacle unpacks the heightfield
  info = loaded.info();
  EXPECT_EQ(info.packedBytes, 0);
  EXPECT_EQ(XNTest::PathPair(info.grid), XNTest::PathPair(VecI2(104, 104)));
  EXPECT_GT(info.obstacleTileBytes, 0);
  ASSERT_TRUE(loaded.rebuild(&box, 1));  // and it stays unpacked
  EXPECT_EQ(loaded.info().packedBytes, 0);
  loaded.compressHeightfield();
  EXPECT_GT(loaded.info().packedBytes, 0);
  ASSERT_TRUE(loaded.rebuild(nullptr, 0));
  EXPECT_EQ(loaded.info().obstacleTileBytes, 0);
}

TEST_F(PathMeshBuilt, BadRecordsLeaveTheMeshEmpty) {
  const Bytes saved = PathSaved(mesh);
  PathMesh loaded;
  Bytes version = saved;
  version[0] = 1;
  EXPECT_FALSE(PathLoaded(loaded, version));
  EXPECT_EQ(loaded.info().tileBytes, 0);
  for (size_t size = 0; size < saved.size(); size += size < 64 ? 1 : 97) {  // truncations
    EXPECT_FALSE(PathLoaded(loaded, Bytes(saved.begin(), saved.begin() + size))) << size;
    EXPECT_EQ(loaded.info().tileBytes, 0);
  }
  Bytes negative = saved;
  negative[4] = 0x80;
  EXPECT_FALSE(PathLoaded(loaded, negative));
}

TEST_F(PathMeshBuilt, TileThatDoesNotFitIsRebuiltFromTheHeightfield) {
  const PathRecordParts parts(PathSaved(mesh));
  const Int good = mesh.info().tileBytes;
  struct Case {
    const char *name;
    std::function<void(Bytes &)> spoil;
  };
  const Case cases[] = {
      {"magic", [](Bytes &t) { t[0] ^= 1; }},
      {"version", [](Bytes &t) { t[4] = 6; }},
      {"short", [](Bytes &t) { t.resize(t.size() - 4); }},
      {"long", [](Bytes &t) { t.insert(t.end(), 4, 0); }},
      {"poly count", [](Bytes &t) { t[24] += 1; }},
      {"header only", [](Bytes &t) { t.resize(40); }},
  };
  for (const Case &c : cases) {
    PathRecordParts spoilt = parts;
    c.spoil(spoilt.tile);
    PathMesh loaded;
    ASSERT_TRUE(PathLoaded(loaded, spoilt.join())) << c.name;
    EXPECT_EQ(loaded.info().tileBytes, good) << c.name;
    EXPECT_EQ(XNTest::PathPair(loaded.info().cell), XNTest::PathPair(VecI2(1, 2))) << c.name;
    EXPECT_FLOAT_EQ(loaded.info().agentRadius, 0.5f / 3) << c.name;  // half a cell inside the border's radius
    // Without a heightfield to rebuild from, the load fails.
    spoilt.packed.clear();
    EXPECT_FALSE(PathLoaded(loaded, spoilt.join())) << c.name;
    EXPECT_EQ(loaded.info().tileBytes, 0) << c.name;
  }
}

TEST_F(PathMeshBuilt, BadHeightfieldsFailCleanly) {
  const PathRecordParts parts(PathSaved(mesh));
  struct Case {
    const char *name;
    Bytes record;
  };
  const Case cases[] = {
      {"cell past the spans", PathSmallHeightfield({0 | 1u << 24, 1 | 1u << 24, 2 | 1u << 24, 3 | 2u << 24}, 4, 0xFFFFFF)},
      {"link past a cell's count", PathSmallHeightfield({0 | 1u << 24, 1 | 1u << 24, 2 | 1u << 24, 3 | 1u << 24}, 4, 0xFFFFC1)},
      {"link off the grid", PathSmallHeightfield({0 | 1u << 24, 1 | 1u << 24, 2 | 1u << 24, 3 | 1u << 24}, 4, 0xFFFFC0)},
      {"version", Bytes{1}},
      {"short", Bytes{0, 2, 2}},
  };
  // The record itself is sound when all links are unconnected.
  PathRecordParts sound = parts;
  sound.tile[0] ^= 1;
  sound.packed = PathCompressed(PathSmallHeightfield({0 | 1u << 24, 1 | 1u << 24, 2 | 1u << 24, 3 | 1u << 24}, 4, 0xFFFFFF));
  PathMesh loaded;
  EXPECT_TRUE(PathLoaded(loaded, sound.join()));
  for (const Case &c : cases) {
    // With a bad tile the load needs the heightfield and fails.
    PathRecordParts spoilt = parts;
    spoilt.tile[0] ^= 1;
    spoilt.packed = PathCompressed(c.record);
    EXPECT_FALSE(PathLoaded(loaded, spoilt.join())) << c.name;
    EXPECT_EQ(loaded.info().tileBytes, 0) << c.name;
    // With a good tile the load succeeds; the first obstacle finds the record bad and empties it.
    spoilt.tile = parts.tile;
    ASSERT_TRUE(PathLoaded(loaded, spoilt.join())) << c.name;
    const Shape box(Box(Vec(40, -1, 80), Vec(44, 3, 84)));
    EXPECT_FALSE(loaded.rebuild(&box, 1)) << c.name;
    EXPECT_EQ(loaded.info().tileBytes, 0) << c.name;
  }
}

TEST_F(PathMeshBuilt, FlippedTileBytesLoadSafely) {
  // Damage anywhere in the tile: either it still fits (and goes into a world and answers a
  // query) or it is rebuilt from the heightfield; never a read outside the data.
  const PathRecordParts parts(PathSaved(mesh));
  UInt state = 12345;
  for (Int round = 0; round < 100; round++) {
    PathRecordParts spoilt = parts;
    for (Int flips = 0; flips < 3; flips++) {
      state = state * 1664525u + 1013904223u;
      spoilt.tile[(state >> 8) % spoilt.tile.size()] ^= Byte(1 << (state % 8));
    }
    PathMesh loaded;
    ASSERT_TRUE(PathLoaded(loaded, spoilt.join())) << round;
    EXPECT_GT(loaded.info().tileBytes, 0) << round;
    PathWorld world;
    ASSERT_TRUE(world.create(32));
    world.setTile(loaded, true);
    Vec out;
    world.nearest(Vec(48, 0, 80), Vec(4, 4, 4), out);
  }
}

TEST_F(PathMeshBuilt, FlippedHeightfieldBytesLoadSafely) {
  // Damage in the heightfield record, with a tile that needs it: the load either rebuilds a tile
  // from what is left or fails with the mesh empty; never a read outside the record.
  PathRecordParts parts(PathSaved(mesh));
  parts.tile[0] ^= 1;
  File packed(parts.packed.data(), Int(parts.packed.size())), unpacked;
  ASSERT_TRUE(Decompress(packed, unpacked, true, 1 << 28));
  Bytes record(size_t(unpacked.size()));
  unpacked.pos(0);
  unpacked.get(record.data(), Int(record.size()));
  UInt state = 777;
  for (Int round = 0; round < 24; round++) {
    Bytes spoilt = record;
    for (Int flips = 0; flips < 2; flips++) {
      state = state * 1664525u + 1013904223u;
      // Half the flips in the header and the first cells, where they matter most.
      const size_t at = round % 2 ? (state >> 8) % 80 : (state >> 8) % spoilt.size();
      spoilt[at] ^= Byte(1 << (state % 8));
    }
    PathRecordParts parts2 = parts;
    parts2.packed = PathCompressed(spoilt);
    PathMesh loaded;
    if (!PathLoaded(loaded, parts2.join())) {
      EXPECT_EQ(loaded.info().tileBytes, 0) << round;
    }
  }
}

TEST(PathMeshTest, DroppedSpansAreRelinked) {
  // After erosion drops spans, every link of the saved heightfield names the first kept span of
  // the neighbour cell that leaves room (20 cells) and differs in floor by at most the climb (7).
  MeshBase ground;
  XNTest::PathArea(ground, VecI2(0, 0), 32, 18, [](Flt x, Flt z) { return x > 14 && x < 18 ? 6.f : z > 20 ? 0.4f : 0.f; });
  PathMesh mesh;
  ASSERT_TRUE(mesh.create(ground, VecI2(0, 0), PathSettings()));
  const PathRecordParts parts(PathSaved(mesh));
  File packed(parts.packed.data(), Int(parts.packed.size())), f;
  ASSERT_TRUE(Decompress(packed, f, true, 1 << 28));
  f.pos(0);
  ASSERT_EQ(f.getVarUInt(), 0u);
  const UInt w = f.getVarUInt(), h = f.getVarUInt(), spans = f.getVarUInt(), walk_h = f.getVarUInt(), climb = f.getVarUInt();
  f.getVarUInt();
  f.pos(f.pos() + 4 + 32);
  std::vector<UInt> cells(w * h), span_y(spans), span_h(spans), links(spans);
  for (UInt &c : cells) c = f.getUInt();
  for (UInt i = 0; i < spans; i++) {
    UShort y, reg;
    f.get(y);
    f.get(reg);
    const UInt packed_span = f.getUInt();
    span_y[i] = y;
    span_h[i] = packed_span >> 24;
    links[i] = packed_span & 0xFFFFFF;
  }
  for (UInt i = 0; i < spans; i++) EXPECT_NE(f.getByte(), 0) << i;  // no unwalkable span is left
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(walk_h, 20u);
  const Int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1};
  Int checked = 0;
  for (Int y = 0; y < Int(h); y++)
    for (Int x = 0; x < Int(w); x++)
      for (UInt i = cells[x + y * w] & 0xFFFFFF, end = i + (cells[x + y * w] >> 24); i < end; i++)
        for (Int dir = 0; dir < 4; dir++) {
          UInt expected = 0x3F;
          const Int nx = x + dx[dir], ny = y + dy[dir];
          if (nx >= 0 && ny >= 0 && nx < Int(w) && ny < Int(h)) {
            const UInt n = cells[nx + ny * w];
            for (UInt k = 0; k < (n >> 24); k++) {
              const UInt j = (n & 0xFFFFFF) + k;
              const Int bot = std::max(span_y[i], span_y[j]), top = std::min(span_y[i] + span_h[i], span_y[j] + span_h[j]);
              if (top - bot >= Int(walk_h) && std::abs(Int(span_y[j]) - Int(span_y[i])) <= Int(climb)) {
                expected = k;
                break;
              }
            }
          }
          EXPECT_EQ(links[i] >> (dir * 6) & 0x3F, expected) << x << " " << y << " " << dir;
          checked++;
        }
  EXPECT_GT(checked, 4 * 5000);
}
