// Panel image draws on the memory device: the vertices each draw writes into the immediate
// layer (caught by the draws' hook) and the one indexed draw that sends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/gui/PanelImageSlices.h"
#include "geometry/Rect.h"
#include "graphics/VtxInd.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageMesh.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::BandedSlices;
using XNTest::RecordingVtxInd;

namespace {
std::vector<Vtx2DTex> Sent;

// Catches what the draws send for the life of a test; a draw's vertices replace the last ones.
class PanelImageDraws : public ::testing::Test {
 protected:
  void SetUp() override {
    PanelImageVerticesSent = [](const Vtx2DTex *v, Int n) { Sent.assign(v, v + n); };
  }
  void TearDown() override {
    PanelImageVerticesSent = nullptr;
    Sent.clear();
  }
  RecordingVtxInd rec;
};

const Rect Wide(Vec2(0, 0), Vec2(1, 0.5f));

std::vector<Vtx2DTex> MeshOf(const PanelImage &p, const Rect &rect) {
  std::vector<Vtx2DTex> v(PanelImageVertexCount(p));
  PanelImageVertices(p, rect, v.data());
  return v;
}
void ExpectLines(const std::vector<std::vector<Vec2>> &drawn, const std::vector<std::vector<Vec2>> &expected) {
  ASSERT_EQ(drawn.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++)
    for (Int e = 0; e < 2; e++) {
      EXPECT_NEAR(drawn[i][e].x, expected[i][e].x, 1e-6) << i;
      EXPECT_NEAR(drawn[i][e].y, expected[i][e].y, 1e-6) << i;
    }
}
Bool SameBits(const std::vector<Vtx2DTex> &a, const std::vector<Vtx2DTex> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vtx2DTex)) == 0;
}
}  // namespace

TEST_F(PanelImageDraws, OneReservationAndOneIndexedDrawWithTheCentreCellLast) {
  for (Bool uniform : {true, false}) {
    const PanelImage p = BandedSlices(uniform);
    const Int n = uniform ? 16 : 20;
    rec.batches.clear(), rec.tris2D.clear();
    p.draw(RED, BLUE, Wide);
    EXPECT_EQ(Int(Sent.size()), n);
    EXPECT_TRUE(SameBits(Sent, MeshOf(p, Wide))) << uniform;
    EXPECT_EQ(rec.batches, std::vector<std::string>{"tris 54 255,0,0,255"}) << uniform;
    EXPECT_EQ(VtxInd::queued, 0);
    const auto every = rec.tris2D;
    ASSERT_EQ(every.size(), 18u);
    // The last cell is the centre: its four corners are the inner ones of the middle band.
    const Vec2 inner[4] = {Sent[uniform ? 5 : 8].pos, Sent[uniform ? 6 : 9].pos, Sent[uniform ? 9 : 11].pos, Sent[uniform ? 10 : 12].pos};
    for (Int t = 16; t < 18; t++)
      for (const Vec2 &corner : every[t]) EXPECT_NE(std::find(inner, inner + 4, corner), inner + 4) << uniform << " " << t;

    rec.batches.clear(), rec.tris2D.clear(), Sent.clear();
    p.drawBorders(WHITE, TRANSPARENT, Wide);
    EXPECT_EQ(Int(Sent.size()), n);
    EXPECT_EQ(rec.batches, std::vector<std::string>{"tris 48 255,255,255,255"}) << uniform;
    EXPECT_EQ(rec.tris2D, std::vector<std::vector<Vec2>>(every.begin(), every.begin() + 16)) << uniform;
  }
}

TEST_F(PanelImageDraws, FracCollapsesCutsAndEqualsDrawAtOne) {
  PanelImage p = BandedSlices(false);
  p.extend = true;
  p.extension = Vec2(0.1f, 0);  // outer x edges -0.1 and 1.1
  const std::vector<Vtx2DTex> whole = MeshOf(p, Wide);

  p.drawFrac(WHITE, TRANSPARENT, Wide, 1, true);
  EXPECT_TRUE(SameBits(Sent, whole));
  p.drawFrac(WHITE, TRANSPARENT, Wide, 0, true);  // every column on the outer left edge, u 0
  for (Int i = 0; i < 20; i++) {
    EXPECT_EQ(Sent[i].pos.x, -0.1f) << i;
    EXPECT_EQ(Sent[i].tex.x, 0) << i;
    EXPECT_EQ(Sent[i].pos.y, whole[i].pos.y) << i;
    EXPECT_EQ(Sent[i].tex.y, whole[i].tex.y) << i;
  }
  p.drawFrac(WHITE, TRANSPARENT, Wide, 0, false);  // the rectangle's left edge
  EXPECT_EQ(Sent[0].pos.x, -0.1f);
  EXPECT_EQ(Sent[1].pos.x, 0);
  EXPECT_EQ(Sent[19].pos.x, 0);

  // A quarter of the extended width, -0.1 + 1.2 / 4 = 0.2: left of it nothing moves; right of it
  // every vertex is at 0.2 with the u of its band's column holding 0.2.
  p.drawFrac(WHITE, TRANSPARENT, Wide, 0.25f, true);
  ASSERT_EQ(Sent.size(), 20u);
  const struct {
    Int vertex;
    Flt x, u;
  } cut[] = {
      {0, -0.1f, 0}, {1, 0.1f, 0.1f}, {2, 0.2f, 0.2f}, {3, 0.2f, 0.2f},                   // top band: u 0.1 + 0.1 / 0.7 * 0.7
      {7, 0.2f, 0.2f}, {8, 0.15f, 0.2f}, {9, 0.2f, 0.2f + 0.05f / 0.6f * 0.5f},            // upper middle row
      {12, 0.2f, 0.2f + 0.05f / 0.6f * 0.5f}, {13, 0.2f, 0.2f + 0.05f / 0.6f * 0.5f},      // lower middle row
      {14, 0.05f, 0.3f}, {15, 0.2f, 0.3f + 0.15f / 0.65f * 0.3f}, {19, 0.2f, 0.3f + 0.15f / 0.65f * 0.3f},  // bottom band
  };
  for (const auto &c : cut) {
    EXPECT_NEAR(Sent[c.vertex].pos.x, c.x, 1e-6) << c.vertex;
    EXPECT_NEAR(Sent[c.vertex].tex.x, c.u, 1e-6) << c.vertex;
  }
  for (Int i = 0; i < 20; i++) EXPECT_LE(Sent[i].pos.x, 0.2f + 1e-6f) << i;
  p.drawFrac(WHITE, TRANSPARENT, Wide, 0.25f, false);  // a quarter of the rectangle's width
  EXPECT_NEAR(Sent[3].pos.x, 0.25f, 1e-6);
  EXPECT_NEAR(Sent[3].tex.x, 0.25f, 1e-6);

  p.extend = false;
  p.drawFrac(WHITE, TRANSPARENT, Wide, 1, false);
  EXPECT_TRUE(SameBits(Sent, MeshOf(p, Wide)));
  EXPECT_EQ(rec.batches.back(), "tris 54 255,255,255,255");
}

TEST_F(PanelImageDraws, VerticalTurnsAQuarterCounterClockwise) {
  PanelImage p = BandedSlices(true);
  p.min_size = Vec2(2, 0);  // compared with the height: the unit-high rectangle halves the borders
  const Rect tall(Vec2(0, 0), Vec2(0.5f, 1));
  p.drawVertical(tall);
  ASSERT_EQ(Sent.size(), 16u);
  // The picture's top-left at the bottom-left corner, its top along the left edge, its left along
  // the bottom; rows along x, columns along y from the bottom.
  const struct {
    Int vertex;
    Flt x, y, u, v;
  } turned[] = {
      {0, 0, 0, 0, 0},       {1, 0, 0.05f, 0.1f, 0},    {2, 0, 0.9f, 0.8f, 0}, {3, 0, 1, 1, 0},
      {4, 0.05f, 0, 0, 0.25f}, {8, 0.5f - 0.0625f, 0, 0, 0.5f}, {12, 0.5f, 0, 0, 1},  {15, 0.5f, 1, 1, 1},
  };
  for (const auto &t : turned) {
    EXPECT_NEAR(Sent[t.vertex].pos.x, t.x, 1e-6) << t.vertex;
    EXPECT_NEAR(Sent[t.vertex].pos.y, t.y, 1e-6) << t.vertex;
    EXPECT_NEAR(Sent[t.vertex].tex.x, t.u, 1e-6) << t.vertex;
    EXPECT_NEAR(Sent[t.vertex].tex.y, t.v, 1e-6) << t.vertex;
  }
  EXPECT_EQ(rec.batches.back(), "tris 54 255,255,255,255");

  // Cut half way up: nothing above y 0.5, u 0.5 there (inside the middle column, 0.05 to 0.9).
  p.drawVerticalFrac(WHITE, TRANSPARENT, tall, 0.5f, false);
  for (Int i = 0; i < 16; i++) EXPECT_LE(Sent[i].pos.y, 0.5f) << i;
  EXPECT_NEAR(Sent[3].pos.y, 0.5f, 1e-6);
  EXPECT_NEAR(Sent[3].tex.x, 0.1f + (0.5f - 0.05f) / 0.85f * 0.7f, 1e-6);
  EXPECT_NEAR(Sent[1].pos.y, 0.05f, 1e-6);
}

TEST_F(PanelImageDraws, EditingLinesFollowTheMesh) {
  const PanelImage p = BandedSlices(false);
  p.drawLines(WHITE, Wide);
  // The outline (a closed line strip), then the two rows across and two x edges per band.
  ASSERT_EQ(rec.lines2D.size(), 4u + 8u);
  const std::vector<std::vector<Vec2>> rows_and_edges(rec.lines2D.begin() + 4, rec.lines2D.end());
  const std::vector<std::vector<Vec2>> expected = {
      {Vec2(0, 0.4f), Vec2(1, 0.4f)},        {Vec2(0, 0.125f), Vec2(1, 0.125f)},      {Vec2(0.1f, 0.5f), Vec2(0.1f, 0.4f)},
      {Vec2(0.8f, 0.5f), Vec2(0.8f, 0.4f)},  {Vec2(0.15f, 0.4f), Vec2(0.15f, 0.125f)}, {Vec2(0.75f, 0.4f), Vec2(0.75f, 0.125f)},
      {Vec2(0.05f, 0.125f), Vec2(0.05f, 0)}, {Vec2(0.7f, 0.125f), Vec2(0.7f, 0)},
  };
  ExpectLines(rows_and_edges, expected);
  EXPECT_TRUE(Sent.empty());  // lines only, no mesh sent

  // The picture's fractions over the unit square (v down from the top): the content outline,
  // the rows across the content, the band edges from each band's upper to its lower limit.
  PanelImage q = BandedSlices(true);
  const Flt content[4] = {0.05f, 0.125f, 0.875f, 0.75f};
  std::copy(content, content + 4, q.content);
  rec.lines2D.clear();
  q.drawScaleLines(WHITE, Rect(Vec2(0, 0), Vec2(1, 1)));
  ASSERT_EQ(rec.lines2D.size(), 4u + 8u);
  const std::vector<std::vector<Vec2>> scale_expected = {
      {Vec2(0.05f, 0.75f), Vec2(0.875f, 0.75f)}, {Vec2(0.05f, 0.5f), Vec2(0.875f, 0.5f)},   {Vec2(0.1f, 0.875f), Vec2(0.1f, 0.75f)},
      {Vec2(0.8f, 0.875f), Vec2(0.8f, 0.75f)},   {Vec2(0.2f, 0.75f), Vec2(0.2f, 0.5f)},     {Vec2(0.7f, 0.75f), Vec2(0.7f, 0.5f)},
      {Vec2(0.3f, 0.5f), Vec2(0.3f, 0.25f)},     {Vec2(0.6f, 0.5f), Vec2(0.6f, 0.25f)},
  };
  ExpectLines(std::vector<std::vector<Vec2>>(rec.lines2D.begin() + 4, rec.lines2D.end()), scale_expected);
}
