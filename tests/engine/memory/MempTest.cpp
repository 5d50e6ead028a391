/*
 * Runs one set of list operations through `Memp`, a common front for several containers and for
 * plain arrays. A `Memp` refers to what it was made from, so edits through it show up in the
 * container itself. Over a plain array the count is fixed: calls that would leave it unchanged
 * pass, and those that would alter it stop the program with a text that depends on the build. The
 * last tests pin down these texts and show that `MemPtr` names the same class.
 */
#include "memory/Memp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Variant.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
// Indexing yields a pointer to the element, and going through it works for kinds whose elements do
// not lie side by side.
std::vector<Int> Values(const Memp<Int> &p) {
  std::vector<Int> out;
  for (Int i = 0; i < p.elms(); i++) out.push_back(*p[i]);
  return out;
}

// The same list operations through a Memp over each kind of container.
template <typename C> void Exercise(C &container, MempMode mode) {
  // Adds the mode to failure messages, since the same lines run for each container kind.
  SCOPED_TRACE(Int(mode));
  Memp<Int> p(container);
  EXPECT_EQ(p.mode(), mode);
  for (Int i = 0; i < 4; i++) p.New() = i;
  EXPECT_EQ(Values(p), (std::vector<Int>{0, 1, 2, 3}));
  // Passing true keeps the order, so the rest moves down; filling the gap with the last element
  // would give {3, 1, 2}.
  p.remove(0, true);
  EXPECT_EQ(Values(p), (std::vector<Int>{1, 2, 3}));
  p.removeLast();
  EXPECT_EQ(Values(p), (std::vector<Int>{1, 2}));
  // Returns the old count, 2, which is where the added elements start. Their content is not
  // checked, and the later `setNum(1)` drops them.
  EXPECT_EQ(p.addNum(2), 2);
  EXPECT_EQ(p.elms(), 4);
  p.setNum(1);
  EXPECT_EQ(Values(p), (std::vector<Int>{1}));
  // Growing access stops the program in MEMX mode, as the table of stops further down shows, so
  // that kind skips this step.
  if (mode != MempMode::MEMX) {
    *p(2) = 5;  // growing access: zero-filled up to index 2
    EXPECT_EQ(Values(p), (std::vector<Int>{1, 0, 5}));
  }
  p.clear();
  EXPECT_EQ(p.elms(), 0);
  // Asking the container directly proves that the edits reached it and not a copy.
  EXPECT_EQ(container.elms(), 0);
}
}  // namespace

TEST(Memp, DrivesEveryContainerKind) {
  Memc<Int> c;
  Memt<Int, 8> t;  // grows past its inline part
  Memb<Int> b(2);
  // Slots come in blocks of 2, so four elements also exercise the step to a second block.
  Memx<Int> x(2);
  Meml<Int> l;
  Exercise(c, MempMode::MEMC);
  Exercise(t, MempMode::MEMT);
  Exercise(b, MempMode::MEMB);
  Exercise(x, MempMode::MEMX);
  Exercise(l, MempMode::MEML);
}

TEST(Memp, DrivesMems) {
  Mems<Int> s;
  Exercise(s, MempMode::MEMS);
}

TEST(Memp, DataOfContiguousKinds) {
  Memc<Int> c;
  c.add(4).add(5);
  // Equal addresses show that the container's own storage is handed out, with no copy in between.
  EXPECT_EQ(Memp<Int>(c).data(), c.data());
  Memt<Int> t;
  EXPECT_EQ(Memp<Int>(t).data(), t.data());  // the inline buffer
  Int array[3] = {1, 2, 3};
  EXPECT_EQ(Memp<Int>(array, 3).data(), array);
}

TEST(Memp, PlainArraysPassCallsThatChangeNothing) {
  // The array is longer than the count given to `Memp`, which keeps `p[7]` inside real storage
  // although it lies past the count.
  Int array[8] = {1, 2, 3, 4};  // a Memp over the first 4
  Memp<Int> p(array, 4);
  EXPECT_EQ(p.mode(), MempMode::PTR);
  EXPECT_EQ(p.elms(), 4);
  EXPECT_EQ(p[7], array + 7);  // unchecked: past its count
  EXPECT_EQ(p(3), array + 3);
  // None of these calls alters the count: the size is already 4, the removal indices are out of
  // range, and zero elements are added.
  p.setNum(4);
  p.remove(9);
  p.remove(-1);
  EXPECT_EQ(p.addNum(0), 4);
  EXPECT_EQ(Values(p), (std::vector<Int>{1, 2, 3, 4}));

  // A default `Memp` has no elements, so clearing it or removing its last one has nothing to
  // change and passes.
  Memp<Int> none;
  EXPECT_EQ(none.elms(), 0);
  none.clear();
  none.removeLast();
  none.setNum(0);

  Int single = 9;
  // A single variable is treated as an array of one.
  Memp<Int> one(single);
  EXPECT_EQ(one.elms(), 1);
  EXPECT_EQ(*one[0], 9);
}

TEST(Memp, MemtAssignsFromAnyKind) {
  Meml<Int> l;
  l.add(3).add(1).add(2);
  Memt<Int> t;
  // The elements come from separate list nodes and must land side by side in list order.
  t = Memp<Int>(l);
  EXPECT_EQ(std::vector<Int>(t.begin(), t.end()), (std::vector<Int>{3, 1, 2}));
  const Memc<Int> c;
  // The source is empty, so the three earlier elements have to go.
  t = c;  // from a constant container, through Memp
  EXPECT_EQ(t.elms(), 0);
}

// Every stop of Memp by mode and operation, with the text each program gives.
TEST(MempVariants, EveryStopHasItsText) {
  struct Case {
    const char *what;
    std::function<void()> call;
    std::string tutorial, editor;
  };
  // Static objects can be used by lambdas without being captured. `ptr` and `empty` are captured
  // by value and are constant inside the lambdas, so the calls made on them must be allowed on a
  // constant `Memp`.
  static Int array[4];
  static Memb<Int> memb;
  static Memx<Int> memx;
  static Meml<Int> meml;
  Memp<Int> ptr(array, 4), empty;
  const Case cases[] = {
      {"PTR New", [=] { empty.New(); }, "'Memp.New' does not support PTR mode", "'MemPtr.New' does not support PTR mode"},
      {"PTR addNum", [=] { ptr.addNum(1); }, "'Memp.addNum' does not support PTR mode",
       "'Memp.addNum' does not support PTR mode"},
      {"PTR setNum", [=] { ptr.setNum(5); }, "'Memp.setNum' does not support PTR mode",
       "'MemPtr.setNum' does not support PTR mode"},
      {"PTR clear", [=] { ptr.clear(); }, "'Memp.clear' does not support PTR mode",
       "'MemPtr.clear' does not support PTR mode"},
      {"PTR remove", [=] { ptr.remove(2); }, "'Memp.remove' does not support PTR mode",
       "'MemPtr.remove' does not support PTR mode"},
      {"PTR removeLast", [=] { ptr.removeLast(); }, "'Memp.removeLast' does not support PTR mode",
       "'MemPtr.removeLast' does not support PTR mode"},
      {"PTR operator()", [=] { ptr(7); }, "'Memp.operator(Int)' PTR mode out of range",
       "'Memp.operator(Int)' PTR mode out of range"},
      {"PTR operator(-1)", [=] { ptr(-1); }, "'Memp.operator(Int)' PTR mode out of range",
       "'Memp.operator(Int)' PTR mode out of range"},
      {"MEMX operator()", [] { Memp<Int>{memx}(2); }, "'Memp.operator(Int)' does not support MEMX mode",
       "'Memp.operator(Int)' does not support MEMX mode"},
      {"MEMB data", [] { Memp<Int>{memb}.data(); }, "'Memp.data' does not support MEMB mode",
       "'MemPtr.data' does not support MEMB mode"},
      {"MEMX data", [] { Memp<Int>{memx}.data(); }, "'Memp.data' does not support MEMX mode",
       "'MemPtr.data' does not support MEMX mode"},
      {"MEML data", [] { Memp<Int>{meml}.data(); }, "'Memp.data' does not support MEML mode",
       "'MemPtr.data' does not support MEML mode"},
      {"MEMC negative index", [] { Memc<Int> c; Memp<Int>{c}(-1); }, "i<0 inside _Memc.operator()(Int i)",
       "i<0 inside _Memc.operator()(Int i)"},
  };
  for (const Case &c : cases) {
    const std::string &text = EditorBuild() ? c.editor : c.tutorial;
    // Each call runs in its own child process, so a stop ends only that child and the loop goes
    // on. The anchors at both ends demand this text and nothing else.
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(255), "^" + XNTest::ExactText(text) + "\n$") << c.what;
  }
}

TEST(MempVariants, MemPtrIsTheSameClass) {
  Memc<Int> c;
  MemPtr<Int> p(c);
  p.New() = 3;
  // The copy refers to the same container, so it sees the element that was added through `p`.
  Memp<Int> q = p;
  EXPECT_EQ(q.elms(), 1);
  EXPECT_EQ(*q[0], 3);
}
