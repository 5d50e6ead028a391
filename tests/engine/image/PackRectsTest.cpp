#include "image/PackRects.h"

#include <gtest/gtest.h>

#include <climits>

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

// Every placement lies in its page, at least pad pixels from every other one on the same page to
// its right or below (the slots do not overlap).
void ExpectApart(const Packed &p, Int pad) {
  for (Int i = 0; i < p.rects.elms(); i++) {
    const AtlasPlacement &a = p.rects[i];
    ASSERT_LT(a.page, p.pages.elms());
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
// The same, and every placement has its input's size.
void ExpectValid(const Memc<PackInput> &inputs, const Packed &p, Int pad) {
  for (Int i = 0; i < inputs.elms(); i++) {
    EXPECT_EQ(p.rects[i].rect.max.x - p.rects[i].rect.min.x, inputs[i].size.x);
    EXPECT_EQ(p.rects[i].rect.max.y - p.rects[i].rect.min.y, inputs[i].size.y);
  }
  ExpectApart(p, pad);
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

  // Too many for one page of 64: several pages, none above the maximum, nothing lost; the
  // first page is the candidate that placed the most area.
  Memc<PackInput> many;
  for (Int i = 0; i < 30; i++) many.add(PackInput{VecI2(10 + random.below(30), 10 + random.below(30)), VecI2(0, 0)});
  Packed pages = Pack(many, 1, false, 64);
  ASSERT_TRUE(pages.ok);
  ASSERT_GT(pages.pages.elms(), 2);
  for (const VecI2 &page : pages.pages) EXPECT_TRUE(page.x <= 64 && page.y <= 64);
  EXPECT_TRUE(pages.pages[0].x == 64 && pages.pages[0].y == 64);
  ExpectValid(many, pages, 1);
}

TEST(PackRects, CandidatesAndTurns) {
  // 30 x 10 and 10 x 30 with turns: the half pages of side 32 place only one; the square's shelf
  // lays the tall one along its first shelf (reported turned) and opens a second shelf.
  Memc<PackInput> two = Inputs({VecI2(30, 10), VecI2(10, 30)});
  Packed turned;
  turned.ok = PackRects(two, turned.rects, turned.pages, true, 0, false, false, false, 1024);
  ASSERT_TRUE(turned.ok);
  ASSERT_EQ(turned.pages.elms(), 1);
  EXPECT_TRUE(turned.pages[0].x == 32 && turned.pages[0].y == 32);
  EXPECT_EQ(turned.rects[1].rect.max.x - turned.rects[1].rect.min.x, 30);
  EXPECT_EQ(turned.rects[1].rect.max.y - turned.rects[1].rect.min.y, 10);
  // Without turns each keeps its shape.
  Packed upright = Pack(two, 0, false, 1024);
  ASSERT_TRUE(upright.ok);
  EXPECT_EQ(upright.rects[1].rect.max.y - upright.rects[1].rect.min.y, 30);

  // Only square pages; and compact (maximal rectangles alone) still takes everything.
  Memc<PackInput> strip = Inputs({VecI2(60, 10), VecI2(60, 10)});
  Packed square;
  square.ok = PackRects(strip, square.rects, square.pages, false, 0, false, false, true, 1024);
  ASSERT_TRUE(square.ok);
  EXPECT_EQ(square.pages[0].x, square.pages[0].y);
  Packed compact;
  compact.ok = PackRects(strip, compact.rects, compact.pages, false, 0, false, true, false, 1024);
  ASSERT_TRUE(compact.ok);
  EXPECT_EQ(compact.pages.elms(), 1);
  ExpectValid(strip, compact, 0);
}

TEST(PackRects, RefusedArguments) {
  Memc<PackInput> one = Inputs({VecI2(5, 5)}), zero = Inputs({VecI2(0, 0)});
  Memc<AtlasPlacement> rects;
  Memc<VecI2> pages;
  struct Case {
    const Memc<PackInput> *inputs;
    Int border, max_size;
    Bool ok;
  } cases[] = {
      {&one, 0, 0, false},        {&one, 0, -5, false},        {&zero, 0, 0, true},  // nothing to pack needs no page
      {&one, 0, 70000, false},    {&one, INT_MAX, 64, false},  {&one, -7, 8, true},  // a negative border counts as 0
  };
  for (const Case &c : cases) EXPECT_EQ(PackRects(*c.inputs, rects, pages, false, c.border, false, false, false, c.max_size), c.ok) << c.max_size;
  EXPECT_FALSE(PackRects(Inputs({VecI2(PackSideLimit + 1, 1)}), rects, pages, false, 0, false, false, false, 64));
  EXPECT_FALSE(PackRects(Inputs({VecI2(PackSideLimit, 1)}), rects, pages, false, 1, false, false, false, 64));  // with its pad

  Memc<RectI> placed;
  VecI2 page(0, 0);
  EXPECT_FALSE(PackRectsInto(one, placed, VecI2(PackPageLimit + 1, 8), false, 0, false, false));
  EXPECT_FALSE(PackRectsInto(Inputs({VecI2(0, 5)}), placed, VecI2(64, 64), false, 0, false, false));
  EXPECT_FALSE(PackRectsSmallest(Inputs({VecI2(0, 0), VecI2(0, 5)}), placed, page, false, 0, false, false, false, 512));
  EXPECT_FALSE(PackRectsSmallest(one, placed, page, false, 0, false, false, false, 0));
  EXPECT_TRUE(PackRectsSmallest(zero, placed, page, false, 0, false, false, false, 512));
  EXPECT_FALSE(PackRectsSmallest(Inputs({VecI2(600, 1)}), placed, page, false, 0, false, false, false, 512));
}

TEST(PackRects, IntoOnePageAndTheSmallestPage) {
  Memc<RectI> placed;
  VecI2 page(0, 0);
  ASSERT_TRUE(PackRectsSmallest(Inputs({VecI2(100, 100)}), placed, page, false, 0, false, false, false, 512));
  EXPECT_TRUE(page.x == 128 && page.y == 128);
  EXPECT_TRUE(placed[0].min.x == 0 && placed[0].max.x == 100 && placed[0].max.y == 100);

  // Four 30 x 30 fit a 64 x 64 page, not a 59 x 64 one; the quarter page of 128 takes 4 x 1.
  Memc<PackInput> four = Inputs({VecI2(30, 30), VecI2(30, 30), VecI2(30, 30), VecI2(30, 30)});
  EXPECT_TRUE(PackRectsInto(four, placed, VecI2(64, 64), false, 2, false, false));
  EXPECT_FALSE(PackRectsInto(four, placed, VecI2(59, 64), false, 0, false, false));
  EXPECT_TRUE(PackRectsInto(four, placed, VecI2(64, 64), false, 2, false, true));
  ASSERT_TRUE(PackRectsSmallest(four, placed, page, false, 2, false, false, false, 512));
  EXPECT_TRUE(page.x == 64 && page.y == 64);
  ASSERT_TRUE(PackRectsSmallest(four, placed, page, false, 2, false, false, true, 512));
  EXPECT_TRUE(page.x == 64 && page.y == 64);
}

// Seeded random sets of each kind, with and without turns, border, alignment and compact:
// every input placed once, in a page within the limit, with its size (or turned), apart from
// the others by its pad.
TEST(PackRects, RandomSetsPackSoundly) {
  struct Kind {
    Int min_w, max_w, min_h, max_h;
  } kinds[] = {{4, 24, 8, 30}, {1, 200, 1, 200}, {1, 4, 50, 300}};
  Random random(21, 8);
  Int sets = 0;
  for (const Kind &kind : kinds)
    for (Int flags = 0; flags < 16; flags++) {
      Bool rotate = flags & 1, align = flags & 2, compact = flags & 4;
      Int border = flags & 8 ? 2 : 0;
      Memc<PackInput> inputs;
      Int n = 20 + random.below(120);
      for (Int i = 0; i < n; i++)
        inputs.add(PackInput{VecI2(random.range(kind.min_w, kind.max_w), random.range(kind.min_h, kind.max_h)),
                             VecI2(random.range(-5, 5), random.range(-5, 5))});
      Packed p;
      p.ok = PackRects(inputs, p.rects, p.pages, rotate, border, align, compact, false, 512);
      ASSERT_TRUE(p.ok) << flags;
      for (const VecI2 &page : p.pages) EXPECT_TRUE(page.x <= 512 && page.y <= 512);
      for (Int i = 0; i < n; i++) {
        const AtlasPlacement &a = p.rects[i];
        VecI2 size(a.rect.max.x - a.rect.min.x, a.rect.max.y - a.rect.min.y), want = inputs[i].size;
        EXPECT_TRUE((size.x == want.x && size.y == want.y) || (rotate && size.x == want.y && size.y == want.x)) << i;
      }
      ExpectApart(p, border);  // alignment moves a rectangle within its slot, by less than its extra 3
      sets++;
    }
  EXPECT_EQ(sets, 48);
}
}  // namespace
