/*
 * Checks the grouping of element indexes into slices of one shared list. The caller creates the
 * groups, writes a count into each, then calls set, which lays out the slices and, given a group
 * per element, fills them in element order. Single groups can then be edited in place.
 */
#include "memory/GroupIndex.h"

#include <gtest/gtest.h>

#include <vector>

#include "application/Application.h"

using namespace XN;

namespace {
std::vector<Int> Members(const IndexGroup &g) { return std::vector<Int>(g.elm, g.elm + g.elms); }

// The group points into the vector without copying, so the vector must outlive it and keep its
// size.
IndexGroup Group(std::vector<Int> &storage) { return IndexGroup{Int(storage.size()), storage.data()}; }
}  // namespace

TEST(GroupIndex, ListsElementsByGroupInOrder) {
  GroupIndex gi;
  gi.create(3, 5);
  Int counts[] = {2, 0, 3};
  // Counts come before set because they size the slices: 2, 0 and 3 start at 0, 2 and 2.
  for (Int g = 0; g < 3; g++) gi.group[g].elms = counts[g];
  Int group_of[] = {2, 0, 2, 0, 2};
  gi.set(group_of);
  EXPECT_EQ(Members(gi.group[0]), (std::vector<Int>{1, 3}));
  EXPECT_EQ(Members(gi.group[1]), (std::vector<Int>{}));
  EXPECT_EQ(Members(gi.group[2]), (std::vector<Int>{0, 2, 4}));
  EXPECT_EQ(gi.max, 3);
  EXPECT_EQ(gi.total, 5);

  // The same through the per-element array.
  for (Int i = 0; i < 5; i++) gi.group_of_elm[i] = group_of[4 - i];
  for (Int g = 0; g < 3; g++) gi.group[g].elms = counts[g];
  gi.set();
  EXPECT_EQ(Members(gi.group[0]), (std::vector<Int>{1, 3}));
  EXPECT_EQ(Members(gi.group[2]), (std::vector<Int>{0, 2, 4}));
}

TEST(GroupIndex, WithoutAGroupArrayOnlySlices) {
  GroupIndex gi;
  gi.create(3, 0);
  EXPECT_EQ(gi.elm_list, nullptr);
  // Without elements to place, set turns the counts into slice starts and resets them to 0.
  for (Int g = 0; g < 3; g++) gi.group[g].elms = 1;
  gi.set();
  ASSERT_NE(gi.elm_list, nullptr);
  for (Int g = 0; g < 3; g++) {
    EXPECT_EQ(gi.group[g].elms, 0);
    EXPECT_EQ(gi.group[g].elm, gi.elm_list + g);
  }
  gi.reset();  // no element capacity: the arrays go
  EXPECT_EQ(gi.elm_list, nullptr);

  gi.create(2, 5);
  Int *list = gi.elm_list;
  gi.reset();
  EXPECT_EQ(gi.elm_list, list);
  EXPECT_EQ(gi.group[1].elms, 0);
}

TEST(GroupIndex, IndexGroupsSliceForTheUser) {
  Int live = App.live_allocs;
  {
    IndexGroups ig;
    ig.create(2);
    ig.group[0].elms = 2;
    ig.group[1].elms = 1;
    ig.set();
    EXPECT_EQ(ig.total, 3);
    EXPECT_EQ(ig.max, 2);
    // This is how a user appends: write at the count, then raise it. Group 1 starts at index 2,
    // behind the two slots of group 0.
    ig.group[1].elm[ig.group[1].elms++] = 9;
    EXPECT_EQ(ig.elm_list[2], 9);
    ig.reset();
    EXPECT_EQ(ig.elm_list, nullptr);
    EXPECT_EQ(ig.group[0].elms, 0);
  }
  EXPECT_EQ(App.live_allocs, live);
}

TEST(GroupIndex, EditingOneGroup) {
  std::vector<Int> a{7, 1, 7, 7};
  IndexGroup g = Group(a);
  g.removeAll(7);
  EXPECT_EQ(Members(g), (std::vector<Int>{1}));

  std::vector<Int> b{1, 7, 2, 7};
  g = Group(b);
  g.removeFirst(7);
  EXPECT_EQ(Members(g), (std::vector<Int>{1, 7, 2}));
  g.removeFirst(9);
  g.replace(7, 3);
  EXPECT_EQ(Members(g), (std::vector<Int>{1, 3, 2}));
  // The last element fills the gap, so {1, 3, 2} becomes {2, 3}; index 5 is out of range and
  // changes nothing.
  g.remove(0);
  g.remove(5);
  EXPECT_EQ(Members(g), (std::vector<Int>{2, 3}));
}
