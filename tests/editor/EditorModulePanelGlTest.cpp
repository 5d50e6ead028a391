// The module panel drawn on llvmpipe in the engine's skin from the build's archive (320 x 320
// target, screen units are clip coordinates): a new module's Perlin rows, each with its label
// and its value control drawn, the type selector showing its type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "ModulePanel.h"
#include "support/EngineSkinScope.h"
#include "support/GuiObjGl.h"
#include "support/StrText.h"

using namespace XN;

namespace {
constexpr Int PanelGlTarget = 320;

class EditorModulePanelGl : public XNTest::GuiObjGl {
 protected:
  EditorModulePanelGl() : GuiObjGl(PanelGlTarget) {}
  // Pixels inside the screen rectangle r that differ by more than 40 levels in a channel from
  // the rectangle's most common colour: the strokes of text and pictures on a flat background.
  Int ink(const std::vector<Color> &pixels, const Rect &r) const {
    const std::vector<Color> area = inside(pixels, r);
    std::map<UInt, Int> counts;
    for (const Color &c : area) counts[UInt(c.r) | UInt(c.g) << 8 | UInt(c.b) << 16 | UInt(c.a) << 24]++;
    if (area.empty()) return 0;
    const UInt common = std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
    const Color back(Byte(common), Byte(common >> 8), Byte(common >> 16), Byte(common >> 24));
    Int n = 0;
    for (const Color &c : area) n += std::max({std::abs(c.r - back.r), std::abs(c.g - back.g), std::abs(c.b - back.b)}) > 40;
    return n;
  }
};

TEST_F(EditorModulePanelGl, ANewModulesPerlinRowsAreDrawn) {
  const XNTest::EngineSkinScope engine_skin;
  ASSERT_TRUE(engine_skin.ok());
  {
    Editor::ModulePanel &panel = Editor::ModulePanelWin;
    panel.nameInput(Rect(Vec2(-1, -1), Vec2(1, 1)), u"Module", false);
    Editor::ModulePanel::TypeChanged(&panel);  // the queued change of the opening
    ASSERT_EQ(panel.rows.elms(), 7);
    const std::vector<Color> pixels = drawnAlone(panel);

    EXPECT_GT(ink(pixels, panel.type.screenRect()), 20) << "the selector's text";
    const Rect region = panel.rows_region.screenRect();
    for (Int i = 0; i < panel.rows.elms(); i++) {
      const Property &row = panel.rows[i];
      SCOPED_TRACE(XNTest::Narrow(row.name.text));
      const GuiObj &value = row.kind == GO_COMBOBOX ? static_cast<const GuiObj &>(row.combo) : row.line;
      const Rect field = value.screenRect();
      EXPECT_GT(ink(pixels, Rect(Vec2(region.min.x, field.min.y), Vec2(field.min.x, field.max.y))), 20) << "the label";
      EXPECT_GT(ink(pixels, field), 20) << "the value";
    }
    // The rows region below the last row is empty.
    const Flt last = panel.rows[6].line.screenRect().min.y;
    const Rect below(Vec2(region.min.x + 0.05f, region.min.y + 0.6f), Vec2(region.max.x - 0.1f, last - 0.02f));
    ASSERT_LT(below.min.y, below.max.y);
    EXPECT_EQ(ink(pixels, below), 0);

    Editor::ModulePanel::Cancel(&panel);
    panel.rows.del();
    panel.del();
    panel.height_preview.del();  // textures of this display
    panel.color_preview.del();
  }
}
}  // namespace
