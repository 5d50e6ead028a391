#include "image/PackRects.h"

#include <gtest/gtest.h>

#include "math/Random.h"
#include "memory/Memc.h"

using namespace XN;

namespace {
struct Packed {
  Bool ok;
  Memc<AtlasPlacement> rects;
  Memc<VecI2> pages;
};
Packed Pack(const Memc<PackInput> &inputs, Int border, Bool align, Int max_size) {
  Packed p;
  p.ok = PackRects(inputs, p.rects, p.pages, false, border, align, false, false, max_size);
  return p;
}
Memc<PackInput> Inputs(std::initializer_list<VecI2> sizes) {
  Memc<PackInput> inputs;
  for (const VecI2 &s : sizes) inputs.add(PackInput{s, VecI2(0, 0)});
  return inputs;
}

// Every placement lies in its page with its size, at least pad pixels from every other one on
// the same page to its right or below (the slots do not overlap).
void ExpectValid(const Memc<PackInput> &inputs, const Packed &p, Int pad) {
  for (Int i = 0; i < inputs.elms(); i++) {
    const AtlasPlacement &a = p.rects[i];
    ASSERT_LT(a.page, p.pages.elms());
    EXPECT_EQ(a.rect.max.x - a.rect.min.x, inputs[i].size.x);
    EXPECT_EQ(a.rect.max.y - a.rect.min.y, inputs[i].size.y);
    EXPECT_GE(a.rect.min.x, 0);
    EXPECT_GE(a.rect.min.y, 0);
    EXPECT_LE(a.rect.max.x + pad, p.pages[a.page].x);
    EXPECT_LE(a.rect.max.y + pad, p.pages[a.page].y);
    for (Int j = 0; j < i; j++) {
      const AtlasPlacement &b = p.rects[j];
      if (b.page != a.page) continue;
      Bool apart = a.rect.max.x + pad <= b.rect.min.x || b.rect.max.x + pad <= a.rect.min.x || a.rect.max.y + pad <= b.rect.min.y ||
                   b.rect.max.y + pad <= a.rect.min.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
}

TEST(PackRects, EdgeCases) {
  Packed empty = Pack(Inputs({}), 0, false, 64);
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.pages.elms(), 0);

  Packed zero = Pack(Inputs({VecI2(0, 0), VecI2(5, 5)}), 1, false, 64);
  ASSERT_TRUE(zero.ok);
  EXPECT_EQ(zero.rects[0].page, 0);
  EXPECT_EQ(zero.rects[0].rect.min.x | zero.rects[0].rect.min.y | zero.rects[0].rect.max.x | zero.rects[0].rect.max.y, 0);

  for (VecI2 bad : {VecI2(0, 5), VecI2(-1, 4), VecI2(65, 1)}) EXPECT_FALSE(Pack(Inputs({VecI2(2, 2), bad}), 0, false, 64).ok);
  EXPECT_FALSE(Pack(Inputs({VecI2(64, 1)}), 1, false, 64).ok);  // with its pad it no longer fits

  Packed four = Pack(Inputs({VecI2(64, 64), VecI2(64, 64), VecI2(64, 64), VecI2(64, 64)}), 0, false, 1024);
  ASSERT_TRUE(four.ok);
  ASSERT_EQ(four.pages.elms(), 1);
  EXPECT_EQ(four.pages[0].x, 128);
  EXPECT_EQ(four.pages[0].y, 128);
}

TEST(PackRects, AlignmentAndSeveralPages) {
  Memc<PackInput> anchored;
  Random random(3, 4);
  for (Int i = 0; i < 40; i++) anchored.add(PackInput{VecI2(1 + random.below(20), 1 + random.below(20)), VecI2(random.range(-9, 9), random.range(-9, 9))});
  Packed aligned = Pack(anchored, 2, true, 256);
  ASSERT_TRUE(aligned.ok);
  ExpectValid(anchored, aligned, 2);
  for (Int i = 0; i < anchored.elms(); i++) {
    EXPECT_EQ((aligned.rects[i].rect.min.x + anchored[i].anchor.x) & 3, 0);
    EXPECT_EQ((aligned.rects[i].rect.min.y + anchored[i].anchor.y) & 3, 0);
  }

  // Too many for one page of 64: every page full size but the last, nothing lost.
  Memc<PackInput> many;
  for (Int i = 0; i < 30; i++) many.add(PackInput{VecI2(10 + random.below(30), 10 + random.below(30)), VecI2(0, 0)});
  Packed pages = Pack(many, 1, false, 64);
  ASSERT_TRUE(pages.ok);
  ASSERT_GT(pages.pages.elms(), 2);
  for (Int p = 0; p + 1 < pages.pages.elms(); p++) EXPECT_EQ(pages.pages[p].x, 64);
  ExpectValid(many, pages, 1);
}
}  // namespace
