/*
 * Checks how AreaPath numbers the connected walkable cells of a square grid, resamples the grid
 * and stores it. Grids are written as rows of characters and read back as rows of region digits,
 * so results compare as text. The storage tests run through files in memory: some bytes come from
 * save, others are put together by hand to carry links, the version-0 layout or damaged values. A
 * refused load has to leave the object empty, not half filled.
 */
#include "game/AreaPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/File.h"
#include "game/WorldSettings.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// A grid from rows: '#' blocked, any other character walkable.
AreaPath AreaPathFrom(const std::vector<std::string> &rows) {
  // The side is the number of rows, so each row needs as many characters as there are rows. There
  // is no rebuild here: RegionsTable expects changed() to be still set and calls rebuild itself
  // before it reads region numbers.
  AreaPath p;
  p.create(Int(rows.size()));
  for (Int y = 0; y < Int(rows.size()); y++)
    for (Int x = 0; x < Int(rows[y].size()); x++) p.walkable(x, y, rows[y][x] != '#');
  return p;
}

// The grid's cells as rows: '#' blocked, else the region number as a digit (or '+' above 9).
std::vector<std::string> AreaPathRows(const AreaPath &p) {
  std::vector<std::string> rows(size_t(p.resolution()), std::string(size_t(p.resolution()), ' '));
  for (Int y = 0; y < p.resolution(); y++)
    for (Int x = 0; x < p.resolution(); x++) {
      const Byte v = p.cell(x, y);
      // Blocked has to be tested first, because its value is above 9 too and would otherwise show
      // as '+'. Unlabelled cells do show as '+'.
      rows[size_t(y)][size_t(x)] = v == AreaPath::Blocked ? '#' : v > 9 ? '+' : char('0' + v);
    }
  return rows;
}

Bytes AreaPathSaved(const AreaPath &p) {
  File f;
  f.writeMem();
  // An ASSERT cannot be used in a function that returns a value, so after a failed save the caller
  // still gets whatever was written.
  EXPECT_TRUE(p.save(f));
  return Bytes(f.memData(), f.memData() + f.size());
}

Bool AreaPathLoad(AreaPath &p, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return p.load(f);
}

// A version-1 payload of a side x side grid of the given cells, groups and links.
Bytes AreaPathPayload(Int version, Byte groups, Int width, Int height, const Bytes &cells, const std::vector<AreaPathLink> &links) {
  File f;
  f.writeMem();
  // Version 0 stores the raw cells first and the group count after them, with no size, so width
  // and height go unused. Version 1 stores the group count first and the cells as an image. Both
  // end with the link count and three bytes per link. Nothing is checked here, which lets
  // BadPayloadsFail ask for inconsistent values.
  f.putVarUInt(UInt(version));
  if (version == 0) {
    f.put(cells.data(), Int(cells.size()));
    f.putByte(groups);
  } else {
    f.putByte(groups);
    Image map(width, height, 1, IMAGE_I8, IMAGE_MODE_MEMORY, 1);
    // The image's rows lie pitch bytes apart, which can be more than width, while cells is packed.
    // In a grid 3 wide, cell (1, 2) comes from index 1 + 2 * 3 = 7.
    for (Int y = 0; y < height; y++)
      for (Int x = 0; x < width; x++) map.data()[x + y * Int(map.pitch())] = cells[size_t(x + y * width)];
    EXPECT_TRUE(map.save(f));
  }
  f.putUInt(UInt(links.size()));
  for (const AreaPathLink &l : links) f.putByte(l.low).putByte(l.high).putByte(l.cost);
  return Bytes(f.memData(), f.memData() + f.size());
}

void ExpectAreaPathEmpty(const AreaPath &p) {
  EXPECT_EQ(p.resolution(), 0);
  EXPECT_EQ(p.groups(), 0);
  EXPECT_EQ(p.links().elms(), 0);
  EXPECT_FALSE(p.changed());
}

TEST(AreaPath, RegionsTable) {
  struct Case {
    const char *name;
    std::vector<std::string> rows, regions;
  };
  // Two cells that touch at a corner join only if at least one of the two cells between them is
  // walkable. Numbers are given from the last cell backwards, so in the last case (2, 2) gets 0,
  // (0, 2) gets 1, (2, 0) gets 2 and (0, 0) gets 3.
  const Case cases[] = {
      {"all walkable", {"...", "...", "..."}, {"000", "000", "000"}},
      {"all blocked", {"##", "##"}, {"##", "##"}},
      {"corner touch, both between blocked", {".#", "#."}, {"1#", "#0"}},
      {"corner touch, one between walkable", {"..", "#."}, {"00", "#0"}},
      {"anti-diagonal touch, both between blocked", {"#.", ".#"}, {"#1", "0#"}},
      {"anti-diagonal touch, one between walkable", {"#.", ".."}, {"#0", "00"}},
      {"numbered from the last cell backwards", {".#.", "###", ".#."}, {"3#2", "###", "1#0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    AreaPath p = AreaPathFrom(c.rows);
    EXPECT_TRUE(p.changed());
    p.rebuild();
    EXPECT_FALSE(p.changed());
    EXPECT_EQ(AreaPathRows(p), c.regions);
    // The expected count is the highest digit plus one: "3#2" gives 4, and a grid of '#' alone
    // gives 0.
    Int groups = 0;
    for (const std::string &r : c.regions)
      for (char ch : r)
        if (ch != '#' && ch - '0' + 1 > groups) groups = ch - '0' + 1;
    EXPECT_EQ(p.groups(), groups);
    EXPECT_EQ(p.links().elms(), 0);  // every touching pair of cells lies in one region
    Bool open = true;
    for (const std::string &r : c.rows) open = open && r.find('#') == std::string::npos;
    EXPECT_EQ(p.allWalkable(), open);
  }
}

TEST(AreaPath, MoreRegionsThanAByteNumbers) {
  // A 32 x 32 checkerboard has 512 single-cell regions: 254 are numbered, the rest are walkable
  // cells in no region.
  AreaPath p;
  p.create(32);
  // Walkable cells meet only at corners here, with both cells between them blocked, so no two of
  // them join.
  for (Int y = 0; y < 32; y++)
    for (Int x = 0; x < 32; x++) p.walkable(x, y, (x + y) % 2 == 0);
  p.rebuild();
  EXPECT_EQ(p.groups(), 254);
  Int numbered = 0, unlabelled = 0;
  for (Int y = 0; y < 32; y++)
    for (Int x = 0; x < 32; x++) {
      const Byte v = p.cell(x, y);
      if (v < 254) numbered++;
      if (v == AreaPath::Unlabelled) unlabelled++;
    }
  EXPECT_EQ(numbered, 254);
  EXPECT_EQ(unlabelled, 512 - 254);
  // Numbering starts at the last cell, which is walkable since 31 + 31 is even, so it is in the
  // first region.
  EXPECT_EQ(p.cell(31, 31), 0);
  AreaPath back;
  EXPECT_TRUE(AreaPathLoad(back, AreaPathSaved(p)));  // the unlabelled cells load as they are
}

TEST(AreaPath, ResampledGrids) {
  AreaPath p = AreaPathFrom({"#...", "#...", "....", "...#"});
  // Doubling the side turns each cell into a 2 x 2 block: the '#' at (3, 3) covers columns and
  // rows 6 and 7.
  p.resize(8);
  EXPECT_EQ(AreaPathRows(p), (std::vector<std::string>{"##000000", "##000000", "##000000", "##000000", "00000000", "00000000", "000000##", "000000##"}));

  WorldSettings settings;
  settings.pathRes(4);
  AreaPath blocked = AreaPathFrom({"##", "##"}), open;
  open.create(2);
  AreaPath q;
  // Each 2 x 2 source fills one quarter of the 4 x 4 result, and a null quarter comes out
  // walkable.
  q.createFromQuarters(&blocked, nullptr, nullptr, &open, settings);
  EXPECT_EQ(AreaPathRows(q), (std::vector<std::string>{"##00", "##00", "0000", "0000"}));
  // The two open quarters meet only at the centre, between two blocked ones, so they stay apart.
  // The numbers are there without a call to rebuild from the test.
  q.createFromQuarters(nullptr, &blocked, &blocked, nullptr, settings);
  EXPECT_EQ(AreaPathRows(q), (std::vector<std::string>{"11##", "11##", "##00", "##00"}));  // two regions

  AreaPath half;
  half.createFromHalf(p, true, true, settings);  // the high quarter: rows and columns 4..7
  EXPECT_EQ(AreaPathRows(half), (std::vector<std::string>{"0000", "0000", "00##", "00##"}));
  // The source is now 4 wide and its quarter only 2, so the cells are stretched to reach the side
  // of 4 from the settings.
  half.createFromHalf(half, false, false, settings);  // its own low quarter, made from a copy
  EXPECT_EQ(AreaPathRows(half), (std::vector<std::string>{"0000", "0000", "0000", "0000"}));
}

TEST(AreaPath, SaveLoadRoundTrip) {
  AreaPath p = AreaPathFrom({"..#.", "..#.", "####", "...."});
  p.rebuild();
  ASSERT_EQ(p.groups(), 3);
  const Bytes saved = AreaPathSaved(p);
  EXPECT_EQ(saved[0], 1);  // version
  EXPECT_EQ(saved[1], 3);  // groups
  AreaPath back;
  // Starts with another size and a pending change, so the load has to replace the grid and clear
  // changed().
  back.create(2).walkable(0, 0, false);
  EXPECT_TRUE(back.changed());
  ASSERT_TRUE(AreaPathLoad(back, saved));
  EXPECT_EQ(AreaPathRows(back), AreaPathRows(p));
  EXPECT_EQ(back.groups(), 3);
  EXPECT_FALSE(back.changed());
  EXPECT_EQ(AreaPathSaved(back), saved);
}

TEST(AreaPath, LinksWithWorldCostsRoundTrip) {
  // Links as the world reads them: straight (5) and diagonal (7) adjacencies of three regions.
  const Bytes cells = {0, 255, 1, 255, 255, 255, 2, 255, 2};
  const Bytes payload = AreaPathPayload(1, 3, 3, 3, cells, {{0, 1, 5}, {1, 2, 7}});
  AreaPath p;
  ASSERT_TRUE(AreaPathLoad(p, payload));
  ASSERT_EQ(p.links().elms(), 2);
  EXPECT_EQ(p.links()[0].cost, 5);
  EXPECT_EQ(p.links()[1].low, 1);
  EXPECT_EQ(p.links()[1].high, 2);
  EXPECT_EQ(p.links()[1].cost, 7);
  EXPECT_EQ(AreaPathSaved(p), payload);
}

TEST(AreaPath, VersionZeroPayload) {
  // Version 0 stores no side, so the payload has to hold exactly 32 x 32 cells.
  Bytes cells(32 * 32, 255);
  for (Int x = 0; x < 32; x++) cells[size_t(x + 5 * 32)] = 0;  // row 5 walkable
  cells[size_t(31 + 31 * 32)] = 1;
  AreaPath p;
  ASSERT_TRUE(AreaPathLoad(p, AreaPathPayload(0, 2, 32, 32, cells, {})));
  EXPECT_EQ(p.resolution(), 32);
  EXPECT_EQ(p.groups(), 2);
  EXPECT_TRUE(p.walkable(7, 5));
  EXPECT_FALSE(p.walkable(7, 6));
  EXPECT_EQ(p.cell(31, 31), 1);
}

TEST(AreaPath, BadPayloadsFail) {
  const Bytes cells = {0, 255, 1, 255};
  // Each named case below departs from this valid payload in one respect or builds its own: a
  // region number must be below the group count, so with 2 groups a link to region 2 is refused.
  const Bytes good = AreaPathPayload(1, 2, 2, 2, cells, {{0, 1, 5}});
  struct Case {
    const char *name;
    Bytes bytes;
  };
  Bytes huge_links = AreaPathPayload(1, 2, 2, 2, cells, {});
  huge_links[huge_links.size() - 1] = 0x7F;  // count 0x7F000000 with nothing after it
  const Case cases[] = {
      {"version 2", [&] { Bytes b = good; b[0] = 2; return b; }()},
      {"cell region at groups", AreaPathPayload(1, 1, 2, 2, cells, {})},
      {"link region at groups", AreaPathPayload(1, 2, 2, 2, cells, {{0, 2, 5}})},
      {"version-0 cell region at groups", AreaPathPayload(0, 0, 32, 32, Bytes(32 * 32, 0), {})},
      {"map not square", AreaPathPayload(1, 2, 4, 1, cells, {})},
      {"link count past the end", huge_links},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    AreaPath p;
    // Filled beforehand, so that an empty grid afterwards shows the load cleared it.
    p.create(4).walkable(1, 1, false);
    EXPECT_FALSE(AreaPathLoad(p, c.bytes));
    ExpectAreaPathEmpty(p);
  }
  // Tries every proper prefix, the empty one included. The whole payload loads at the end, so the
  // failures come from the cuts.
  for (size_t n = 0; n < good.size(); n++) {
    SCOPED_TRACE(testing::Message() << "short by " << good.size() - n);
    AreaPath p;
    EXPECT_FALSE(AreaPathLoad(p, Bytes(good.begin(), good.begin() + Long(n))));
    ExpectAreaPathEmpty(p);
  }
  AreaPath p;
  EXPECT_TRUE(AreaPathLoad(p, good));
}
}  // namespace
