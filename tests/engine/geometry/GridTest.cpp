/*
 * Exercises a sparse grid kept as a tree: an inner cell splits into 3 by 3 children, and a leaf
 * stands for one integer coordinate. get makes a missing leaf, growing the root outward threefold
 * per step until it covers the coordinate, while find only looks. The tests follow that growth
 * through ranges and child slots, then cover removal, the optional lookup table, rectangle visits,
 * coordinate limits, typed data and threaded visits. Leaf creation is observed through a callback
 * that receives a user pointer.
 */
#include "geometry/Grid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <utility>
#include <vector>

#include "geometry/RectIncludes.h"
#include "thread/ThreadPool.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
using Coords = std::vector<std::pair<Int, Int>>;

// A grid that records the coordinates announced by created.
struct RecordingGrid : _Grid {
  Coords created;
  RecordingGrid() {
    // The lambda captures nothing and reaches the list through the user pointer. That pointer
    // refers to this object's own member, so a copied or moved grid would still write to the old
    // list.
    setCallbacks([](_Cell &, const VecI2 &xy, Ptr user) { static_cast<Coords *>(user)->push_back({xy.x, xy.y}); },
                 nullptr, &created);
  }
};

struct Range {
  Int min, max;
};
// x[0] and x[3] are the first and last coordinates covered, both inclusive. x[1] and x[2] are the
// last ones of the first two thirds: a cell over -4..4 holds -2 and 1 there, so its children cover
// -4..-2, -1..1 and 2..4.
Range XRange(const _Cell *cell) { return {cell->x[0], cell->x[3]}; }
Range YRange(const _Cell *cell) { return {cell->y[0], cell->y[3]}; }
Bool operator==(const Range &a, const Range &b) { return a.min == b.min && a.max == b.max; }

Bool Equal(const RectI &a, const RectI &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
}  // namespace

TEST(RectIIncludes, EdgesIncludedEmptyNever) {
  RectI r{{-1, 2}, {3, 4}};
  EXPECT_TRUE(RectIIncludes({-1, 2}, r));
  EXPECT_TRUE(RectIIncludes({3, 4}, r));
  EXPECT_FALSE(RectIIncludes({4, 4}, r));
  EXPECT_FALSE(RectIIncludes({0, 1}, r));
  // A maximum below the minimum means an empty rectangle, which holds nothing, not even its own
  // min corner.
  EXPECT_FALSE(RectIIncludes({0, 0}, RectI{{0, 0}, {-1, -1}}));
}

TEST(Grid, FirstLeafIsTheRoot) {
  RecordingGrid grid;
  RectI rect;
  EXPECT_FALSE(grid.size(rect));
  // size writes zeros even when it returns false.
  EXPECT_TRUE(Equal(rect, RectI{{0, 0}, {0, 0}}));
  _Cell *cell = grid.get({5, -7});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(grid.root(), cell);
  EXPECT_TRUE(cell->leaf());
  EXPECT_EQ(grid.created, (Coords{{5, -7}}));
  EXPECT_TRUE(grid.size(rect));
  EXPECT_TRUE(Equal(rect, RectI{{5, -7}, {5, -7}}));
  // A second get returns the same leaf and does not announce it again.
  EXPECT_EQ(grid.get({5, -7}), cell);
  EXPECT_EQ(grid.created.size(), 1u);
}

TEST(Grid, RootGrowsToSideThree) {
  RecordingGrid grid;
  _Cell *a = grid.get({0, 0}), *b = grid.get({1, 0});
  const _Cell *root = grid.root();
  ASSERT_FALSE(root->leaf());
  EXPECT_TRUE(XRange(root) == (Range{-1, 1}));
  EXPECT_TRUE(YRange(root) == (Range{-1, 1}));
  // Child slots count x first, then y: slot = column + 3 * row. In the root over -1..1, (0, 0) is
  // column 1 of row 1, slot 4, and (1, 0) is slot 5.
  EXPECT_EQ(root->child[4], a);
  EXPECT_EQ(root->child[5], b);
  EXPECT_EQ(a->parent, root);
  EXPECT_EQ(root->parent, nullptr);
  // Inner cells get no data and are not announced; only the two leaves appear in created.
  EXPECT_EQ(root->data, nullptr);
  EXPECT_EQ(grid.created, (Coords{{0, 0}, {1, 0}}));
}

TEST(Grid, RootGrowsToSideNine) {
  RecordingGrid grid;
  // x = 2 lies outside -1..1, so the root grows twice, to side 3 and then to side 9.
  _Cell *a = grid.get({0, 0}), *b = grid.get({2, 0});
  const _Cell *root = grid.root();
  EXPECT_TRUE(XRange(root) == (Range{-4, 4}));
  EXPECT_TRUE(YRange(root) == (Range{-4, 4}));
  EXPECT_EQ(root->x[1], -2);
  EXPECT_EQ(root->x[2], 1);
  const _Cell *middle = root->child[4], *right = root->child[5];
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_TRUE(XRange(middle) == (Range{-1, 1}));
  EXPECT_TRUE(XRange(right) == (Range{2, 4}));
  EXPECT_TRUE(YRange(right) == (Range{-1, 1}));
  EXPECT_EQ(middle->child[4], a);
  EXPECT_EQ(right->child[3], b);
  EXPECT_EQ(grid.find({2, 0}), b);
  // (3, 0) falls inside the existing cell over 2..4 but has no leaf, while (40, 0) is outside the
  // root; both give null.
  EXPECT_EQ(grid.find({3, 0}), nullptr);
  EXPECT_EQ(grid.find({40, 0}), nullptr);
  RectI rect;
  EXPECT_TRUE(grid.size(rect));
  EXPECT_TRUE(Equal(rect, RectI{{0, 0}, {2, 0}}));
}

TEST(Grid, SizeFindsTheExtremeLeaves) {
  RecordingGrid grid;
  // The four extremes come from four different leaves, so no single leaf decides the result.
  Coords coords{{10, -3}, {-20, 5}, {7, 40}, {-2, -60}, {33, 1}};
  for (auto [x, y] : coords) grid.get({x, y});
  RectI rect;
  EXPECT_TRUE(grid.size(rect));
  EXPECT_TRUE(Equal(rect, RectI{{-20, -60}, {33, 40}}));
  grid.removeCell(grid.find({33, 1}));
  grid.removeCell(grid.find({-2, -60}));
  EXPECT_TRUE(grid.size(rect));
  // The remaining leaves are (10, -3), (-20, 5) and (7, 40). Inner cells left childless by the
  // removals must not widen the result.
  EXPECT_TRUE(Equal(rect, RectI{{-20, -3}, {10, 40}}));
}

TEST(Grid, LookupTableAnswersInsideItsRectangle) {
  RecordingGrid grid;
  _Cell *inside = grid.get({1, 1}), *outside = grid.get({9, 9});
  RectI rect{{0, 0}, {3, 2}};
  grid.fastAccess(&rect);
  EXPECT_EQ(grid.find({1, 1}), inside);  // written when the table was made
  EXPECT_EQ(grid.find({2, 2}), nullptr);
  EXPECT_EQ(grid.find({9, 9}), outside);  // outside: the tree
  // A leaf made after the table must be entered into it too, or find would keep answering null
  // here.
  _Cell *added = grid.get({3, 0});
  EXPECT_EQ(grid.find({3, 0}), added);
  grid.removeCell(added);
  EXPECT_EQ(grid.find({3, 0}), nullptr);  // the entry went with the leaf
  grid.del();
  EXPECT_EQ(grid.find({1, 1}), nullptr);
  EXPECT_TRUE(Equal(grid.lookupRect(), rect));  // del keeps the rectangle
  // max.x is below min.x, so this rectangle is empty and turns the table off, as null does below.
  RectI backwards{{5, 5}, {4, 9}};
  grid.fastAccess(&backwards);
  EXPECT_TRUE(Equal(grid.lookupRect(), RectI{{0, 0}, {-1, -1}}));
  grid.fastAccess(nullptr);
  EXPECT_TRUE(Equal(grid.lookupRect(), RectI{{0, 0}, {-1, -1}}));
}

TEST(Grid, RemoveCellKeepsAncestors) {
  RecordingGrid grid;
  grid.get({0, 0});
  _Cell *leaf = grid.get({5, 5});
  // Read before the removal, because leaf must not be used afterwards.
  _Cell *parent = leaf->parent;
  grid.removeCell(leaf);
  EXPECT_EQ(grid.find({5, 5}), nullptr);
  for (_Cell *c : parent->child) EXPECT_EQ(c, nullptr);
  _Cell *again = grid.get({5, 5});
  EXPECT_EQ(again->parent, parent);  // the childless ancestors are reused
  // Removing the root drops the whole tree, including the leaf at (0, 0).
  grid.removeCell(const_cast<_Cell *>(grid.root()));
  EXPECT_EQ(grid.root(), nullptr);
  RectI rect;
  EXPECT_FALSE(grid.size(rect));
  grid.removeCell(nullptr);
}

TEST(Grid, FuncCreateMakesEveryCellOfTheRectangleOnce) {
  RecordingGrid grid;
  grid.get({0, 0});
  RectI rect{{-3, -2}, {6, 4}};
  Coords visited;
  grid.funcCreate(rect, [](_Cell &cell, Ptr user) { static_cast<Coords *>(user)->push_back({cell.x[0], cell.y[0]}); },
                  &visited);
  // The set drops duplicates, so equal sizes prove that no cell was visited twice. The rectangle
  // has 10 columns (-3..6) and 7 rows (-2..4), hence 70.
  std::set<std::pair<Int, Int>> distinct(visited.begin(), visited.end());
  EXPECT_EQ(visited.size(), 70u);
  EXPECT_EQ(distinct.size(), 70u);
  for (auto [x, y] : distinct) EXPECT_TRUE(RectIIncludes({x, y}, rect));
  EXPECT_EQ(grid.created.size(), 70u);  // (0, 0) came from the first get
  grid.created.clear();
  Coords again;
  grid.funcCreate(rect, [](_Cell &cell, Ptr user) { static_cast<Coords *>(user)->push_back({cell.x[0], cell.y[0]}); },
                  &again);
  EXPECT_EQ(again.size(), 70u);
  EXPECT_TRUE(grid.created.empty());
  Coords inside;
  RectI part{{0, 0}, {1, 1}};
  grid.func(part, [](_Cell &cell, Ptr user) { static_cast<Coords *>(user)->push_back({cell.x[0], cell.y[0]}); }, &inside);
  // All four leaves share the parent over -1..1, so this fixes the order within one parent only.
  EXPECT_EQ(inside, (Coords{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));  // rows of x within rows of y
  RectI empty{{3, 3}, {2, 2}};
  grid.funcCreate(empty, [](_Cell &, Ptr) { ADD_FAILURE(); }, nullptr);
  EXPECT_TRUE(grid.created.empty());
}

TEST(Grid, CoordinatesBeyondTheSupportedRangeAreRefused) {
  RecordingGrid grid;
  // The last pair holds the extreme Int values, where careless arithmetic in a range check would
  // overflow.
  for (VecI2 xy : {VecI2{GridMaxCoord + 1, 0}, VecI2{0, -GridMaxCoord - 1}, VecI2{0x7FFFFFFF, -0x7FFFFFFF - 1}}) {
    EXPECT_EQ(grid.get(xy), nullptr);
    EXPECT_EQ(grid.find(xy), nullptr);
  }
  EXPECT_EQ(grid.root(), nullptr);
  grid.get({0, 0});
  // The far corner needs 19 growth steps: one get takes up to 12.
  EXPECT_EQ(grid.get({GridMaxCoord, GridMaxCoord}), nullptr);
  _Cell *far = grid.get({GridMaxCoord, GridMaxCoord});
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->x[0], GridMaxCoord);
  EXPECT_TRUE(XRange(grid.root()) == (Range{-GridMaxCoord, GridMaxCoord}));
  _Cell *near = grid.get({-GridMaxCoord, -GridMaxCoord});
  ASSERT_NE(near, nullptr);
  EXPECT_TRUE(XRange(grid.root()) == (Range{-GridMaxCoord, GridMaxCoord}));  // no growth beyond
  EXPECT_EQ(grid.get({GridMaxCoord + 1, 0}), nullptr);
  RectI rect;
  EXPECT_TRUE(grid.size(rect));
  EXPECT_TRUE(Equal(rect, RectI{{-GridMaxCoord, -GridMaxCoord}, {GridMaxCoord, GridMaxCoord}}));
  RectI edge{{GridMaxCoord - 1, 0}, {GridMaxCoord + 2, 0}};
  Int visits = 0;
  grid.funcCreate(edge, [](_Cell &, Ptr n) { ++*static_cast<Int *>(n); }, &visits);
  EXPECT_EQ(visits, 2);  // the cells beyond the range are not made
}

namespace {
// live counts constructions minus destructions; it is a plain Int, so areas must be made and
// deleted on one thread. visits is atomic because pool threads raise it.
struct Area {
  VecI2 xy;
  Ptr user;
  std::atomic<Int> visits{0};
  static inline Int live = 0;
  Area(const VecI2 &xy, Ptr user) : xy(xy), user(user) { live++; }
  ~Area() { live--; }
};
}  // namespace

TEST(Grid, TypedGridMakesAndDeletesTheData) {
  Int user = 0;
  {
    Grid<Area> grid(&user);
    _Cell *cell = grid.get({4, 2});
    Area *area = Grid<Area>::data(cell);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->xy.x, 4);
    EXPECT_EQ(area->xy.y, 2);
    EXPECT_EQ(area->user, &user);
    grid.get({-4, 9});
    EXPECT_EQ(Area::live, 2);
    grid.removeCell(cell);
    // Removing a leaf deletes its data at once; the other area goes with the grid at the end of
    // the scope.
    EXPECT_EQ(Area::live, 1);
  }
  EXPECT_EQ(Area::live, 0);
}

TEST(GridDeathTest, DataWithoutDestructorStops) {
  // The grid stops the process, so this runs in a child process. Any non-null data serves, as the
  // destroy callback is null.
  EXPECT_EXIT(
      {
        _Grid grid;
        grid.setCallbacks([](_Cell &cell, const VecI2 &, Ptr) { cell.data = &cell; }, nullptr, nullptr);
        grid.get({1, 2});
        grid.del();
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("'_Cell.del' Cell has data but no data destructor") + "\n$");
}

TEST(GridThreaded, MtFuncVisitsEveryLeafOnce) {
  ThreadPool pool;
  pool.create(false, 3);
  Grid<Area> grid;
  RectI rect{{-40, -30}, {59, 49}};  // 8000 leaves
  // Makes all the leaves up front on this thread, because mtFunc visits only those that exist.
  grid.funcCreate(rect, [](_Cell &, Ptr) {}, nullptr);
  auto visit = [](_Cell &cell, Ptr, Int thread_index) {
    // One more index is allowed than the 3 passed to create.
    EXPECT_LT(thread_index, 4);
    Grid<Area>::data(&cell)->visits++;
  };
  grid.mtFunc(pool, visit, nullptr);
  Int total = 0;
  grid.func(
      [](_Cell &cell, Ptr total) {
        EXPECT_EQ(Grid<Area>::data(&cell)->visits.load(), 1);
        ++*static_cast<Int *>(total);
      },
      &total);
  EXPECT_EQ(total, 8000);
  RectI part{{0, 0}, {9, 9}};
  grid.mtFunc(pool, part, visit, nullptr);
  Int twice = 0;
  // Only the 10 by 10 leaves of part have now been visited a second time; the comparison adds 1
  // for each of them.
  grid.func([](_Cell &cell, Ptr n) { *static_cast<Int *>(n) += Grid<Area>::data(&cell)->visits.load() == 2; }, &twice);
  EXPECT_EQ(twice, 100);
  _Grid empty;
  // Without a root there is nothing to visit, so visit, which needs an Area in the cell, is not
  // called.
  empty.mtFunc(pool, visit, nullptr);
}
