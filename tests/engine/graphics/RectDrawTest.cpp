/*
 * Checks the vertices, colours and batch kinds that rectangles and cell grids send to the drawing
 * layer, as decoded by RecordingVtxInd. Several recorders may live in one test: the newest
 * receives the draws, so every step declares its own before drawing. Older ones keep the shared
 * session, and with it the display, alive.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/math/ColorTesting.h"
#include "geometry/CellGrid.h"
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "math/ColorConstants.h"
#include "memory/GroupIndex.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
const Rect Square(Vec2(-1, -1), Vec2(1, 1));
}

TEST(RectDraw, FilledAndOutline) {
  RecordingVtxInd filled;
  Square.draw(RED, true);
  EXPECT_EQ(filled.batches, (std::vector<std::string>{"strip 4 255,0,0,255"}));
  EXPECT_EQ(filled.drawn, (std::vector<Vec2>{Vec2(-1, 1), Vec2(1, 1), Vec2(-1, -1), Vec2(1, -1)}));

  // 1000 pixels across 2 screen units: the outline runs through the outermost pixels' centres.
  const Int old_w = D.windowW, old_h = D.windowH;
  // The display is global, so its sizes are saved here and put back right after the draw, before
  // an ASSERT can leave the test early.
  const Flt old_sw = D.w, old_sh = D.h;
  D.windowW = D.windowH = 1000;
  D.w = D.h = 1;
  // Joins the session that filled holds open, so the display is not created anew and the sizes set
  // above stay in force.
  RecordingVtxInd outline;
  Square.draw(RED, false);
  D.windowW = old_w;
  D.windowH = old_h;
  D.w = old_sw;
  D.h = old_sh;
  EXPECT_EQ(outline.batches, (std::vector<std::string>{"linestrip 5 255,0,0,255"}));
  ASSERT_EQ(outline.drawn.size(), 5u);
  // One pixel is 2/1000 = 0.002 units wide; half of it moves the edge from -1 to -0.999.
  EXPECT_NEAR(outline.drawn[0].x, -0.999f, 1e-6f);
  EXPECT_NEAR(outline.drawn[2].x, 0.999f, 1e-6f);
  EXPECT_NEAR(outline.drawn[2].y, 0.999f, 1e-6f);
  // A line strip does not close itself, so the fifth vertex repeats the first.
  EXPECT_EQ(outline.drawn[4], outline.drawn[0]);
}

TEST(RectDraw, FramesThroughTheSharedIndices) {
  RecordingVtxInd border;
  Square.drawBorder(RED, 0.25f);
  // Four sides of two triangles each give 8 * 3 = 24 indices.
  EXPECT_EQ(border.batches, (std::vector<std::string>{"tris 24 255,0,0,255"}));  // through RingIndexes
  ASSERT_EQ(border.drawn.size(), 24u);
  // The first triangle (0, 1, 4): two outer corners and an inset one.
  EXPECT_EQ(border.drawn[0], Vec2(-1, -1));
  EXPECT_EQ(border.drawn[1], Vec2(-1, 1));
  // Vertex 4 is the first inset corner: -1 + 0.25 = -0.75 on both axes.
  EXPECT_EQ(border.drawn[2], Vec2(-0.75f, -0.75f));

  RecordingVtxInd shaded;
  Square.drawShaded(WHITE, BLACK, 0.25f);
  // The 24 ring indices plus two triangles for the centre make 30. The text has no colour because
  // these vertices carry their own.
  EXPECT_EQ(shaded.batches, (std::vector<std::string>{"tris 30"}));  // through RingFilledIndexes
  ASSERT_EQ(shaded.drawn.size(), 30u);
  // The centre's last triangle (6, 7, 4) is all inside colour; corner 0 has the edge colour.
  for (size_t i = 27; i < 30; i++) EXPECT_TRUE(XNTest::SameColor(shaded.colors[i], WHITE));
  EXPECT_TRUE(XNTest::SameColor(shaded.colors[0], BLACK));

  RecordingVtxInd gradient;
  Square.drawColorX(RED, BLUE);
  Square.drawColorY(WHITE, BLACK);
  // Four strip vertices per call: the X gradient alternates its colours within each pair, the Y
  // gradient changes between the pairs.
  const Color expected[8] = {RED, BLUE, RED, BLUE, WHITE, WHITE, BLACK, BLACK};
  ASSERT_EQ(gradient.colors.size(), 8u);
  for (size_t i = 0; i < 8; i++) EXPECT_TRUE(XNTest::SameColor(gradient.colors[i], expected[i])) << i;
  EXPECT_EQ(gradient.drawn[0], Vec2(-1, 1));
  EXPECT_EQ(gradient.drawn[3], Vec2(1, -1));
}

TEST(RectDraw, CellGrid) {
  CellGrid grid{VecI2(3, 2), Vec2(1, 0.5f), Rect(Vec2(0, 0), Vec2(3, 1))};
  Rect cell = grid.cellRect(VecI2(2, 1));
  EXPECT_EQ(cell.min, Vec2(2, 0.5f));
  EXPECT_EQ(cell.max, Vec2(3, 1));
  // The minimum is index times cell size, without clamping: (-1 * 1, 4 * 0.5) = (-1, 2).
  cell = grid.cellRect(VecI2(-1, 4));  // outside the grid: the same rule
  EXPECT_EQ(cell.min, Vec2(-1, 2));

  GroupIndex groups;
  groups.create(4, 0);  // fewer groups than cells: cells 4 and 5 hold nothing
  // Cells are numbered row by row, x + 3 * y, so group 1 is cell (1, 0) and group 3 is cell (0,
  // 1). Groups 0 and 2 stay empty and give no quad.
  groups.group[1].elms = 2;
  groups.group[3].elms = 1;
  struct Case {
    const char *name;
    Color grid_color, cell_color;
    const GroupIndex *groups;
    size_t quads, lines;
  };
  // Three columns need 4 vertical lines and two rows need 3 horizontal ones, 7 in total.
  for (const Case &k : {
           Case{"cells and lines", WHITE, RED, &groups, 2, 4 + 3},
           Case{"no groups: only the lines", WHITE, RED, nullptr, 0, 7},
           Case{"transparent grid: only the cells", TRANSPARENT, RED, &groups, 2, 0},
           Case{"transparent cells", WHITE, TRANSPARENT, &groups, 0, 7},
       }) {
    SCOPED_TRACE(k.name);
    RecordingVtxInd device;
    grid.draw(k.grid_color, k.cell_color, k.groups);
    ASSERT_EQ(device.quads2D.size(), k.quads);
    ASSERT_EQ(device.lines2D.size(), k.lines);
    // Guards the index below, since cases without cells record no quads.
    if (k.quads) {
      EXPECT_EQ(device.quads2D[1], (std::vector<Vec2>{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0.5f), Vec2(0, 0.5f)}));  // cell (0, 1)
    }
    if (k.lines) {
      EXPECT_EQ(device.lines2D[0], (std::vector<Vec2>{Vec2(3, 0), Vec2(3, 1)}));  // from the last vertical line down
      EXPECT_EQ(device.lines2D.back(), (std::vector<Vec2>{Vec2(0, 0), Vec2(3, 0)}));
    }
    if (k.quads && k.lines) {  // the cells first, the lines on top
      // rfind with position 0 can match at the start alone, so this tests the prefix whatever the
      // vertex count after it.
      EXPECT_EQ(device.batches.front().rfind("quads", 0), 0u);
      EXPECT_EQ(device.batches.back().rfind("lines", 0), 0u);
    }
  }
}
