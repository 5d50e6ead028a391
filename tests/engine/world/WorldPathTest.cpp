// The world's 2-D path graph over generated worlds whose area files hold only a path grid.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "file/ChunkWriter.h"
#include "game/AreaPath.h"
#include "math/Color.h"
#include "support/PhysicsWorld.h"
#include "world/World.h"

using namespace XN;

namespace {
// A grid of res x res cells given as rows of text, '#' blocked (row 0 first).
struct WorldPathGrid {
  VecI2 cell;
  std::vector<std::string> rows;
};

// A mode-2 world of 32-unit areas whose files hold only the given grids, every one made active.
struct WorldPathTest : testing::Test {
  XNTest::TempFolder folder;
  XNTest::PhysicsWorld physics;
  WorldClass world;

  void Make(const std::vector<WorldPathGrid> &grids) {
    const Str name = XNTest::Name(folder.path + "/World");
    ASSERT_TRUE(CreateWorld(name, WorldSettings()));
    Memc<AreaState> states;
    for (const WorldPathGrid &g : grids) {
      const Int res = Int(g.rows.size());
      AreaPath grid;
      grid.create(res);
      for (Int y = 0; y < res; y++)
        for (Int x = 0; x < res; x++)
          if (g.rows[y][x] == '#') grid.walkable(x, y, false);
      grid.rebuild();
      File f;
      ASSERT_TRUE(f.write(name + "/Area/" + g.cell.x + ", " + g.cell.y));
      {
        ChunkWriter w(f);
        ASSERT_TRUE(grid.save(*w.beginChunk(u"AreaPath", 0)));
        w.end();
      }
      ASSERT_TRUE(f.flushOK());
      states.add(AreaState{g.cell, 3});
    }
    world.mode(2);
    ASSERT_TRUE(world.loadTry(name));
    world.areaSetState(states, false);
  }
  void TearDown() override { world.del(false); }

  // The centre of grid cell (x, y) of the area at cell in a grid of res cells.
  static Vec At(const VecI2 &cell, Int x, Int y, Int res) { return Vec((cell.x + (x + 0.5f) / res) * 32, 0, (cell.y + (y + 0.5f) / res) * 32); }
  Int Node(const VecI2 &cell, Int x, Int y, Int res) const { return world.pathNode(At(cell, x, y, res)); }
  // The cost of the link from a to b; -1 without one.
  Int Cost(Int a, Int b) const {
    const WorldPathNode &n = world.pathGraph().nodes()[a];
    for (Int l = 0; l < n.links; l++)
      if (world.pathGraph().links()[n.first_link + l].node == b) return world.pathGraph().links()[n.first_link + l].cost;
    return -1;
  }
  // Whether route (from `to` back to the node after from) steps along links from from to to.
  bool Walks(Int from, Int to, const Memc<Int> &route) const {
    if (!route.elms() || route[0] != to) return false;
    Int at = from;
    for (Int i = route.elms() - 1; i >= 0; i--) {
      if (Cost(at, route[i]) < 0) return false;
      at = route[i];
    }
    return true;
  }
};

TEST_F(WorldPathTest, AdjacentAreasRegionsLinkStraightAcrossAndDiagonally) {
  // Left area: regions at (3, 0) and (3, 3); right area: at (0, 0) and (0, 2). (3, 0) meets (0, 0)
  // straight across; (3, 3) meets (0, 2) only diagonally.
  Make({{VecI2(0, 0), {"###.", "####", "####", "###."}}, {VecI2(1, 0), {".###", "####", ".###", "####"}}});
  EXPECT_EQ(world.pathGraph().nodes().elms() >= 4, true);
  const Int a = Node(VecI2(0, 0), 3, 0, 4), b = Node(VecI2(0, 0), 3, 3, 4), c = Node(VecI2(1, 0), 0, 0, 4), d = Node(VecI2(1, 0), 0, 2, 4);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(c, 0);
  ASSERT_GE(d, 0);
  EXPECT_EQ(std::set<Int>({a, b, c, d}).size(), 4u);
  EXPECT_EQ(Cost(a, c), 5);
  EXPECT_EQ(Cost(c, a), 5);
  EXPECT_EQ(Cost(b, d), 7);
  EXPECT_EQ(Cost(d, b), 7);
  EXPECT_EQ(Cost(a, d), -1);
  EXPECT_EQ(Cost(b, c), -1);
  // Each region node names its area and region.
  EXPECT_EQ(world.pathGraph().nodes()[c].kind, 1);
  EXPECT_TRUE(world.pathGraph().nodes()[c].xy.x == 1 && world.pathGraph().nodes()[c].xy.y == 0);
  // Blocked cells and cells outside any grid have no node.
  EXPECT_EQ(Node(VecI2(0, 0), 0, 1, 4), -1);
  EXPECT_FALSE(world.walkable(At(VecI2(0, 0), 0, 1, 4)));
  EXPECT_TRUE(world.walkable(At(VecI2(0, 0), 3, 0, 4)));
  EXPECT_EQ(world.pathNode(Vec(-5, 0, 5)), -1);
  EXPECT_EQ(world.areaPath(VecI2(-1, 0)), nullptr);
  VecI2 grid_cell;
  EXPECT_EQ(world.pathNode(At(VecI2(1, 0), 0, 2, 4), &grid_cell), d);
  EXPECT_TRUE(grid_cell.x == 0 && grid_cell.y == 2);
}

TEST_F(WorldPathTest, FindsRoutesAcrossAreasAndNoneBetweenDisconnectedRegions) {
  const std::vector<std::string> open = {"....", "....", "....", "...."};
  // Three areas in a row, a fourth two cells further (no area between), and in the first area a
  // pocket walled off from the rest.
  Make({{VecI2(0, 0), {"....", "....", "###.", ".#.."}}, {VecI2(1, 0), open}, {VecI2(2, 0), open}, {VecI2(4, 0), open}});
  const Int from = Node(VecI2(0, 0), 3, 0, 4), middle = Node(VecI2(1, 0), 0, 0, 4), to = Node(VecI2(2, 0), 0, 0, 4);
  const Int pocket = Node(VecI2(0, 0), 0, 3, 4), far = Node(VecI2(4, 0), 0, 0, 4);
  for (Bool hierarchical : {false, true}) {
    SCOPED_TRACE(hierarchical ? "hierarchical" : "flat");
    const auto find = [&](Int a, Int b, Memc<Int> &route) { return hierarchical ? world.findPathHierarchical(a, b, route) : world.findPath(a, b, route); };
    Memc<Int> route;
    ASSERT_TRUE(find(from, to, route));
    ASSERT_EQ(route.elms(), 2);
    EXPECT_EQ(route[0], to);
    EXPECT_EQ(route[1], middle);
    EXPECT_TRUE(find(to, from, route));
    EXPECT_TRUE(Walks(to, from, route));
    // The same node: true with no route; numbers out of range and disconnected regions: false.
    EXPECT_TRUE(find(from, from, route));
    EXPECT_EQ(route.elms(), 0);
    route.add(7);
    EXPECT_FALSE(find(from, far, route));
    EXPECT_EQ(route.elms(), 0);
    EXPECT_FALSE(find(pocket, to, route));
    EXPECT_FALSE(find(-1, to, route));
    EXPECT_FALSE(find(from, world.pathGraph().nodes().elms(), route));
  }
}

TEST_F(WorldPathTest, GridsAreRebuiltAndAreasLeaveTheGraph) {
  const std::vector<std::string> open = {"....", "....", "....", "...."};
  Make({{VecI2(0, 0), {"####", "####", "####", "####"}}, {VecI2(1, 0), open}, {VecI2(2, 0), open}});
  // A grid of blocked cells adds no node; an edited grid is relabelled by the next graph.
  EXPECT_EQ(world.pathGraph().nodes().elms() >= 2, true);
  Int regions = 0;
  for (const WorldPathNode &n : world.pathGraph().nodes()) regions += n.kind == 1;
  EXPECT_EQ(regions, 2);
  EXPECT_EQ(Node(VecI2(0, 0), 3, 3, 4), -1);
  AreaPath *grid = world.areaPath(VecI2(0, 0));
  ASSERT_NE(grid, nullptr);
  grid->walkable(3, 3, true);
  world.buildPathGraph();
  const Int corner = Node(VecI2(0, 0), 3, 3, 4);
  ASSERT_GE(corner, 0);
  Memc<Int> route;
  EXPECT_TRUE(world.findPath(corner, Node(VecI2(2, 0), 3, 3, 4), route));
  // An area leaving the active state leaves the graph: no route through it.
  Memc<AreaState> states;
  states.add(AreaState{VecI2(1, 0), 2});
  world.areaSetState(states, false);
  EXPECT_NE(world.areaPath(VecI2(1, 0)), nullptr);  // its grid stays while it is loaded
  EXPECT_EQ(Node(VecI2(1, 0), 0, 0, 4), -1);
  EXPECT_FALSE(world.findPath(Node(VecI2(0, 0), 3, 3, 4), Node(VecI2(2, 0), 3, 3, 4), route));
  states[0].target = 0;
  world.areaSetState(states, false);
  EXPECT_EQ(world.areaPath(VecI2(1, 0)), nullptr);
}

TEST_F(WorldPathTest, DrawPathLaysEachRegionCellOnTheGround) {
  const std::vector<std::string> open = {"....", "....", "....", "...."};
  Make({{VecI2(0, 0), {"..##", "..##", "####", "###."}}, {VecI2(1, 0), open}});
  XNTest::RecordingVtxInd rec;
  // A region of four cells without links: one filled quad per cell inside its corner of the area,
  // on the ground (the areas have no height image).
  const Int pocket = Node(VecI2(0, 0), 0, 0, 4);
  ASSERT_GE(pocket, 0);
  EXPECT_EQ(world.pathGraph().nodes()[pocket].parent, -1);
  world.drawPath(pocket, Color(255, 0, 0, 255));
  ASSERT_EQ(rec.batches.size(), 4u);
  for (const std::string &b : rec.batches) EXPECT_EQ(b.rfind("strip 4 ", 0), 0u) << b;
  for (const Vec &v : rec.drawn3D) EXPECT_TRUE(v.x >= 0 && v.x <= 16 && v.z >= 0 && v.z <= 16 && v.y == 0) << v.x << " " << v.z;
  // The corner cell and the open area beside it share a cluster: drawing it draws both regions'
  // 1 + 16 cells.
  const Int corner = Node(VecI2(0, 0), 3, 3, 4), cluster = world.pathGraph().nodes()[corner].parent;
  ASSERT_GE(cluster, 0);
  EXPECT_EQ(world.pathGraph().nodes()[cluster].kind, 0);
  rec.batches.clear();
  world.drawPath(cluster, Color(0, 255, 0, 255));
  EXPECT_EQ(rec.batches.size(), 17u);
  // Numbers out of range draw nothing.
  rec.batches.clear();
  world.drawPath(-1, Color(0, 255, 0, 255));
  world.drawPath(world.pathGraph().nodes().elms(), Color(0, 255, 0, 255));
  EXPECT_EQ(rec.batches.size(), 0u);
}

// Which cells of the whole world connect, found on the cells themselves: cells touching by a side
// connect; touching by a corner, when one of the two cells between is walkable or they lie in
// different areas.
struct WorldPathCells {
  Int areas, res;
  std::vector<std::string> rows;  // areas x res rows of areas x res cells
  bool open(Int x, Int y) const { return x >= 0 && y >= 0 && x < areas * res && y < areas * res && rows[y][x] != '#'; }
  std::vector<Int> components() const {
    const Int side = areas * res;
    std::vector<Int> label(size_t(side * side), -1);
    Int next = 0;
    for (Int s = 0; s < side * side; s++) {
      if (label[s] >= 0 || !open(s % side, s / side)) continue;
      std::vector<Int> stack = {s};
      label[s] = next;
      while (!stack.empty()) {
        const Int c = stack.back(), x = c % side, y = c / side;
        stack.pop_back();
        for (Int dy = -1; dy <= 1; dy++)
          for (Int dx = -1; dx <= 1; dx++) {
            const Int tx = x + dx, ty = y + dy;
            if (!open(tx, ty) || label[ty * side + tx] >= 0) continue;
            const bool other_area = tx / res != x / res || ty / res != y / res;
            if (dx && dy && !other_area && !open(tx, y) && !open(x, ty)) continue;
            label[ty * side + tx] = next;
            stack.push_back(ty * side + tx);
          }
      }
      next++;
    }
    return label;
  }
};

TEST_F(WorldPathTest, HierarchicalSearchAgreesWithTheFlatOneOverARandomWorld) {
  WorldPathCells cells{5, 8, {}};
  std::mt19937 random(150);
  for (Int y = 0; y < 40; y++) {
    std::string row;
    for (Int x = 0; x < 40; x++) row += random() % 100 < 45 ? '#' : '.';
    cells.rows.push_back(row);
  }
  std::vector<WorldPathGrid> grids;
  for (Int ay = 0; ay < 5; ay++)
    for (Int ax = 0; ax < 5; ax++) {
      WorldPathGrid g{VecI2(ax, ay), {}};
      for (Int y = 0; y < 8; y++) g.rows.push_back(cells.rows[ay * 8 + y].substr(size_t(ax * 8), 8));
      grids.push_back(g);
    }
  Make(grids);
  const std::vector<Int> label = cells.components();
  // One walkable cell of each region node, with its component.
  std::map<Int, Int> component;
  for (Int y = 0; y < 40; y++)
    for (Int x = 0; x < 40; x++) {
      if (!cells.open(x, y)) continue;
      const Int node = Node(VecI2(x / 8, y / 8), x % 8, y % 8, 8);
      ASSERT_GE(node, 0);
      const auto found = component.find(node);
      if (found == component.end()) component[node] = label[y * 40 + x];
      else ASSERT_EQ(found->second, label[y * 40 + x]) << "one region in two components";
    }
  ASSERT_GT(component.size(), 100u);
  // Every fifth node against every node.
  const std::vector<std::pair<Int, Int>> nodes(component.begin(), component.end());
  Int connected = 0, apart = 0;
  for (size_t i = 0; i < nodes.size(); i += 5)
    for (const auto &[b, cb] : nodes) {
      const auto [a, ca] = nodes[i];
      if (a == b) continue;
      Memc<Int> flat, hierarchical;
      const bool f = world.findPath(a, b, flat), h = world.findPathHierarchical(a, b, hierarchical);
      ASSERT_EQ(f, ca == cb) << a << " " << b;
      ASSERT_EQ(h, f) << a << " " << b;
      if (!f) {
        apart++;
        continue;
      }
      connected++;
      ASSERT_TRUE(Walks(a, b, flat)) << a << " " << b;
      ASSERT_TRUE(Walks(a, b, hierarchical)) << a << " " << b;
    }
  EXPECT_GT(connected, 100);
  EXPECT_GT(apart, 100);
}
}  // namespace
