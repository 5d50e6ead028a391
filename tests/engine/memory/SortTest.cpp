/*
 * Checks sorting and binary search over plain arrays and the container kinds, with std::sort or
 * hand-worked results as the reference. One random input is copied into each container in turn,
 * sorted, and read back as a vector for comparison. The int comparisons go through one counting
 * function, so some tests can also bound or rule out compare calls. Further tests cover the order
 * of equal keys, elements larger than 64 KB, insertion indexes for absent values, and comparing an
 * element with a value of another type.
 */
#include "memory/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "memory/Memb.h"
#include "memory/Memc.h"
#include "thread/MemcLocked.h"
#include "memory/Meml.h"
#include "memory/Memt.h"
#include "memory/Memx.h"

using namespace XN;

namespace {
// Shared by all tests here and never reset on its own, so a test that reads it must set it to 0
// first.
Long Compares = 0;

// Compares by < and > instead of subtracting, so that no pair of values can overflow the result.
Int CountedCompareInt(const Int &a, const Int &b) {
  Compares++;
  return a < b ? -1 : a > b ? 1 : 0;
}
Int CompareRaw(CPtr a, CPtr b) { return CountedCompareInt(*static_cast<const Int *>(a), *static_cast<const Int *>(b)); }

struct Keyed {
  Int key, seq;
};
// Subtraction gives the sign only while the difference fits an Int, which holds for the small keys
// used here.
Int CompareKey(const Keyed &a, const Keyed &b) { return a.key - b.key; }
Int CompareKeyToValue(const Keyed &a, const Int &key) { return a.key - key; }

// The seed fixes the sequence, so a failure repeats. Values are shifted to lie around zero: a
// range of 3 gives -1, 0 and 1.
std::vector<Int> RandomInts(Int n, UInt seed, Int range) {
  std::mt19937 rng(seed);
  std::vector<Int> v(n);
  for (Int &x : v) x = Int(rng() % UInt(range)) - range / 2;
  return v;
}

template <typename C> std::vector<Int> SortedValues(const C &c) {
  std::vector<Int> out;
  for (Int i = 0; i < c.elms(); i++) out.push_back(c[i]);
  return out;
}
// Chosen over the template for a Meml. It follows the next links from the first node instead of
// indexing, so a list whose links were broken by sorting shows up here.
std::vector<Int> SortedValues(const Meml<Int> &l) {
  std::vector<Int> out;
  for (MemlNode *node = l.first(); node; node = node->next) out.push_back(Meml<Int>::elm(node));
  return out;
}

template <typename C> void Fill(C &c, const std::vector<Int> &values) {
  for (Int v : values) c.New() = v;
}
}  // namespace

TEST(Sort, AgreesWithStdSortForEveryContainerKind) {
  for (Int n : {2, 17, 18, 100, 5000}) {
    for (Int range : {3, 1000000}) {  // many duplicates, few duplicates
      std::vector<Int> input = RandomInts(n, UInt(n * 31 + range), range);
      std::vector<Int> expected = input;
      std::sort(expected.begin(), expected.end());
      SCOPED_TRACE(testing::Message() << n << " elements below " << range);

      std::vector<Int> array = input;
      Sort(array.data(), n, Int(sizeof(Int)), CompareRaw);
      EXPECT_EQ(array, expected);

      Memc<Int> memc;
      Fill(memc, input);
      memc.sort(CountedCompareInt);
      EXPECT_EQ(SortedValues(memc), expected);

      Memt<Int, 64> memt;
      Fill(memt, input);
      memt.sort(CountedCompareInt);
      EXPECT_EQ(SortedValues(memt), expected);

      Memb<Int> memb(16);
      Fill(memb, input);
      memb.sort(CountedCompareInt);
      EXPECT_EQ(SortedValues(memb), expected);

      Memx<Int> memx(16);
      Fill(memx, input);
      memx.removeValid(0);  // a removed slot in the middle of the slots
      // Puts back the value just removed, so the contents still match expected although the slots
      // no longer follow the order of insertion.
      memx.New() = input[0];
      std::multiset<const Int *> addresses;
      for (Int i = 0; i < n; i++) addresses.insert(&memx[i]);
      memx.sort(CountedCompareInt);
      EXPECT_EQ(SortedValues(memx), expected);
      memx.verify();
      std::multiset<const Int *> after;
      for (Int i = 0; i < n; i++) after.insert(&memx[i]);
      EXPECT_EQ(after, addresses);  // only the valid order changed

      Meml<Int> meml;
      Fill(meml, input);
      // Taken before the sort; the same address must still belong to the list afterwards, at
      // whatever index.
      Int *first_elm = &meml[0];
      meml.sort(CountedCompareInt);
      EXPECT_EQ(SortedValues(meml), expected);
      EXPECT_GE(meml.index(first_elm), 0);  // nodes are relinked, not copied
      for (Int i = 0; i < n; i++) ASSERT_EQ(meml[i], expected[i]);  // both link directions agree

      std::vector<Int> ints = input;
      Sort(ints.data(), n);
      EXPECT_EQ(ints, expected);
      // The inputs stay within 500000 of zero, which a Flt holds exactly, so the conversion
      // neither merges nor reorders values.
      std::vector<Flt> flts(input.begin(), input.end());
      Sort(flts.data(), n);
      EXPECT_TRUE(std::is_sorted(flts.begin(), flts.end()));
      std::vector<Dbl> dbls(input.begin(), input.end());
      Sort(dbls.data(), n);
      EXPECT_TRUE(std::is_sorted(dbls.begin(), dbls.end()));
      EXPECT_EQ(std::multiset<Dbl>(dbls.begin(), dbls.end()), std::multiset<Dbl>(input.begin(), input.end()));
    }
  }
}

TEST(Sort, FewElementsCallNoCompare) {
  Int one = 5;
  // Clears what earlier tests in the same run have counted.
  Compares = 0;
  Sort(&one, 1, Int(sizeof(Int)), CompareRaw);
  // A null array is accepted together with a count of 0.
  Sort(nullptr, 0, Int(sizeof(Int)), CompareRaw);
  Memb<Int> memb;
  memb.sort(CountedCompareInt);
  Meml<Int> meml;
  meml.add(1);
  meml.sort(CountedCompareInt);
  EXPECT_EQ(Compares, 0);
}

TEST(Sort, ShortRangesUseInsertionAndKeepEqualElementsInOrder) {
  std::vector<Keyed> v;
  // The keys run 0, 1, 2, 0, 1, 2 and so on, while seq records the starting place. Equal keys must
  // therefore come out with rising seq.
  for (Int i = 0; i < 17; i++) v.push_back({Int((i * 7) % 3), i});
  Sort(v.data(), Int(v.size()), Int(sizeof(Keyed)), CompareKey);
  for (Int i = 1; i < 17; i++) {
    ASSERT_LE(v[i - 1].key, v[i].key);
    if (v[i - 1].key == v[i].key) {
      EXPECT_LT(v[i - 1].seq, v[i].seq);
    }
  }
}

TEST(Sort, SortedReversedAndEqualInputsTakeNLogNCompares) {
  const Int n = 100000;
  std::vector<Int> sorted(n), reversed(n), equal(n, 7);
  for (Int i = 0; i < n; i++) sorted[i] = i, reversed[i] = n - i;
  // About 4.98 million compares for 100000 elements, against some 10 billion for a quadratic sort.
  // Inputs already in order, reversed or all equal are the ones that drive a poorly chosen pivot
  // to that.
  const Long bound = Long(3 * n * std::log2(n));
  std::vector<Int> *inputs[] = {&sorted, &reversed, &equal};
  for (Int k = 0; k < 3; k++) {
    std::vector<Int> *v = inputs[k];
    std::vector<Int> expected = *v;
    std::sort(expected.begin(), expected.end());
    Compares = 0;
    Sort(v->data(), n, Int(sizeof(Int)), CompareRaw);
    EXPECT_EQ(*v, expected);
    EXPECT_LT(Compares, bound) << k;
  }
}

TEST(Sort, LargeElementsKeepTheirBytes) {
  struct Big {
    Int key;
    // Makes an element larger than 65535 bytes, so a size or offset cut to 16 bits would corrupt
    // it.
    Byte fill[70000];
  };
  std::vector<Big> v(20);
  for (Int i = 0; i < 20; i++) {
    // 13 and 20 have no common factor, so the keys 0, 13, 6, 19 and so on take each value from 0
    // to 19 once. After sorting, element i must have key i and a fill of i.
    v[i].key = (i * 13) % 20;
    std::fill(std::begin(v[i].fill), std::end(v[i].fill), Byte(v[i].key));
  }
  // The unary plus turns the lambda into a plain function pointer, from which the element type can
  // be deduced.
  Sort(v.data(), 20, Int(sizeof(Big)), +[](const Big &a, const Big &b) { return a.key - b.key; });
  for (Int i = 0; i < 20; i++) {
    ASSERT_EQ(v[i].key, i);
    EXPECT_EQ(v[i].fill[69999], Byte(i));
  }
}

TEST(BinarySearch, FindsOrGivesTheInsertionIndex) {
  // For an absent value, index is where it would be inserted to keep the order: 15 belongs before
  // 20, at 1, and 99 goes at the end, at 5.
  struct Case {
    Int value;
    Bool found;
    Int index;
  } cases[] = {{-5, false, 0}, {10, true, 0}, {15, false, 1}, {30, true, 2}, {50, true, 4}, {99, false, 5}};
  std::vector<Int> values{10, 20, 30, 40, 50};
  Memc<Int> memc;
  Memb<Int> memb(2);
  Memx<Int> memx(2);
  Meml<Int> meml;
  Fill(memc, values);
  Fill(memb, values);
  Fill(memx, values);
  Fill(meml, values);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    auto expect = [&](const char *form, Bool found, Int index) {
      EXPECT_EQ(found, c.found) << form;
      EXPECT_EQ(index, c.index) << form;
    };
    Int index = -1;
    Bool found = BinarySearch(values.data(), 5, Int(sizeof(Int)), &c.value, index, CompareRaw);
    expect("array", found, index);
    // The assignment resets index and passes it by reference in one step, so a search that leaves
    // it untouched cannot pass on the result of the one before.
    found = memc.binarySearch(&c.value, index = -1, CountedCompareInt);
    expect("Memc", found, index);
    found = memb.binarySearch(&c.value, index = -1, CountedCompareInt);
    expect("Memb", found, index);
    found = memx.binarySearch(&c.value, index = -1, CountedCompareInt);
    expect("Memx", found, index);
    found = meml.binarySearch(&c.value, index = -1, CountedCompareInt);
    expect("Meml", found, index);
    EXPECT_EQ(BinaryFind(values.data(), 5, c.value, CountedCompareInt) != nullptr, c.found);
  }
  Int index = -1, value = 3;
  // Searching nothing still writes index: it goes from -1 to 0, the only place for an insertion.
  EXPECT_FALSE(BinarySearch(nullptr, 0, Int(sizeof(Int)), &value, index, CompareRaw));
  EXPECT_EQ(index, 0);
  Meml<Int> empty;
  EXPECT_FALSE(empty.binarySearch(&value, index, CountedCompareInt));
  EXPECT_EQ(index, 0);
}

TEST(BinarySearch, ComparesAnElementWithAValueOfAnotherType) {
  Memc<Keyed> m;
  for (Int k : {4, 1, 3}) m.add({k, k * 10});
  m.sort(CompareKey);
  Int key = 3, index;
  // The comparison takes the element first and the sought value second. Sorted by key the seq
  // values are 10, 30, 40, so finding key 3 leads to 30.
  ASSERT_TRUE(m.binarySearch(&key, index, CompareKeyToValue));
  EXPECT_EQ(m[index].seq, 30);
}

TEST(Sort, MemcLockedSortsAndSearchesUnderItsLock) {
  MemcLocked m(Int(sizeof(Int)), nullptr, nullptr);
  m.setNum(3);
  Int values[] = {3, 1, 2};
  // Elements are reached through untyped pointers, so each access casts to the type whose size was
  // given to the constructor.
  for (Int i = 0; i < 3; i++) *static_cast<Int *>(m[i]) = values[i];
  m.sort(CompareRaw);
  Int key = 2, index;
  EXPECT_TRUE(m.binarySearch(&key, index, CompareRaw));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(*static_cast<Int *>(m[0]), 1);
}
