// The engine's skin as the build makes it, drawn on llvmpipe at 640 x 360: a sheet of one cell
// per record (and one for the skin's own text style), each holding what the record names drawn
// the way its widget draws it: panels, panel images in their states and colours, marks and a
// word in its text style. Every cell must differ from the skin's background somewhere; the
// sheet is kept as test-output/SkinSheetGl/sheet.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "file/FileChange.h"
#include "file/PakSet.h"
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/RendererGlDisplay.h"
#include "support/TestPaths.h"

using namespace XN;

namespace {
// Six columns by three rows give 18 places for the 16 cells, so the last two stay empty. In whole
// pixels a place is 106 x 120 (640 / 6 rounds down), which leaves the rightmost 4 pixel columns
// outside every measured cell.
constexpr Int SheetW = 640, SheetH = 360, Columns = 6, Rows = 3;
constexpr Color NoAdd(0, 0, 0, 0);

class SkinSheetGl : public XNTest::RendererGlDisplay {
 protected:
  SkinSheetGl() : RendererGlDisplay(SheetW, SheetH) {}
};

// The three overloads let a cell draw a panel image, a panel or a plain image with the same call.
// A null pointer draws nothing, so a record may lack a part as long as something else in its cell
// shows.
void Draw(const PanelImagePtr &p, const Color &c, const Rect &r) {
  if (p) p->draw(c, NoAdd, r);
}
void Draw(const PanelPtr &p, const Color &c, const Rect &r) {
  if (p) p->draw(c, r);
}
void Draw(const ImagePtr &p, const Color &c, const Rect &r) {
  if (p) p->drawColor2(c, NoAdd, r);
}
// Hands the text style the centre of r as its position. A null text is allowed: DrawButtonImage
// and the unlabelled tabs rely on it.
void Write(const TextStylePtr &style, const Rect &r, CChar *text) {
  if (style && text) style->draw((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2, text);
}

// The left part of r of the given fraction of its width, starting at fraction from.
Rect Part(const Rect &r, Flt from, Flt width) {
  // With r from x = -1 to 1, Part(r, 0.3, 0.4) runs from -0.4 to 0.4.
  const Flt w = r.max.x - r.min.x;
  return Rect(Vec2(r.min.x + from * w, r.min.y), Vec2(r.min.x + (from + width) * w, r.max.y));
}
// A band of r from the bottom, as fractions of its height.
Rect Band(const Rect &r, Flt from, Flt height) {
  // y grows upwards here, so a larger from lies higher: 0.75 with height 0.2 is near the top of r.
  const Flt h = r.max.y - r.min.y;
  return Rect(Vec2(r.min.x, r.min.y + from * h), Vec2(r.max.x, r.min.y + (from + height) * h));
}

void DrawButton(const GuiSkin::Button &b, const Rect &r, CChar *text) {
  Draw(b.normal, b.normal_color, r);
  Write(b.text_style, r, text);
}
void DrawButtonImage(const GuiSkin::ButtonImage &b, const Rect &r) {
  DrawButton(b, r, nullptr);
  // The image takes a square at the right end, as wide as r is high, and covers the button drawn
  // before it.
  const Flt side = r.max.y - r.min.y;
  Draw(b.image, b.image_color, Rect(Vec2(r.max.x - side, r.min.y), r.max));
}

// What each cell draws, in reading order.
std::vector<std::function<void(const GuiSkin &, const Rect &)>> Cells() {
  // The position in this list is the cell number that a failed check prints, counted from 0: the
  // list record is cell 5, the window cell 15.
  return {
      [](const GuiSkin &s, const Rect &r) { Write(s.text_style, r, u"Skin"); },
      [](const GuiSkin &s, const Rect &r) {
        const GuiSkin::Button &b = s.button;
        const PanelImagePtr *images[] = {&b.normal, &b.pushed, &b.disabled, &b.pushed_disabled};
        const Color colors[] = {b.normal_color, b.pushed_color, b.disabled_color, b.pushed_disabled_color};
        // The states go from top to bottom: normal at 0.75 to 0.95 of the height, pushed_disabled
        // at 0 to 0.2. The label goes over the normal one only.
        for (Int i = 0; i < 4; i++) Draw(*images[i], colors[i], Band(r, 0.75f - 0.25f * i, 0.2f));
        Write(b.text_style, Band(r, 0.75f, 0.2f), u"OK");
      },
      [](const GuiSkin &s, const Rect &r) {
        const PanelImagePtr *images[] = {&s.checkbox.off, &s.checkbox.on, &s.checkbox.multi};
        for (Int i = 0; i < 3; i++) Draw(*images[i], s.checkbox.normal_color, Band(Part(r, 0.3f, 0.4f), 0.7f - 0.33f * i, 0.25f));
      },
      [](const GuiSkin &s, const Rect &r) { DrawButtonImage(s.combobox, Band(r, 0.4f, 0.2f)); },
      [](const GuiSkin &s, const Rect &r) {
        Draw(s.desc.normal, s.desc.normal_color, Band(r, 0.55f, 0.35f));
        Write(s.desc.text_style, Band(r, 0.55f, 0.35f), u"Tip");
        Draw(s.imm.normal, s.imm.normal_color, Band(r, 0.1f, 0.35f));
        Write(s.imm.text_style, Band(r, 0.1f, 0.35f), u"IME");
      },
      [](const GuiSkin &s, const Rect &r) {
        const GuiSkin::List &l = s.list;
        DrawButton(l.column, Band(r, 0.8f, 0.18f), u"Col");
        Draw(l.cursor, l.cursor_color, Band(r, 0.55f, 0.2f));
        Draw(l.highlight, l.highlight_color, Band(r, 0.3f, 0.2f));
        Draw(l.selection, l.selection_color, Band(r, 0.05f, 0.2f));
        Write(l.text_style, Band(r, 0.55f, 0.2f), u"Row");
      },
      [](const GuiSkin &s, const Rect &r) {
        Draw(s.menu.normal, s.menu.normal_color, r);
        // The mark and the sub-menu arrow go over the panel, so they must be drawn after it.
        Draw(s.menu.check, s.menu.check_color, Part(Band(r, 0.55f, 0.3f), 0.1f, 0.3f));
        Draw(s.menu.sub_menu, s.menu.sub_menu_color, Part(Band(r, 0.15f, 0.3f), 0.6f, 0.3f));
      },
      [](const GuiSkin &s, const Rect &r) {
        const Rect bar = Band(r, 0.7f, 0.2f);
        Draw(s.menubar.background, s.menubar.background_color, bar);
        Draw(s.menubar.highlight, s.menubar.highlight_color, Part(bar, 0, 0.5f));
        Write(s.menubar.text_style, Part(bar, 0, 0.5f), u"File");
      },
      [](const GuiSkin &s, const Rect &r) {
        const Rect bar = Band(r, 0.4f, 0.2f);
        Draw(s.progress.background, s.progress.background_color, bar);
        // The filled part is 0.6 of the bar, to agree with the text.
        Draw(s.progress.progress, s.progress.progress_color, Part(bar, 0, 0.6f));
        Write(s.progress.text_style, bar, u"60%");
      },
      [](const GuiSkin &s, const Rect &r) {
        Draw(s.region.normal, s.region.normal_color, r);
        // This size is in sheet units, not a fraction of the cell: 0.05 x 320 by 0.09 x 180 is
        // about 16 x 16 pixels.
        DrawButtonImage(s.region.view, Rect(Vec2(r.max.x - 0.05f, r.min.y), Vec2(r.max.x, r.min.y + 0.09f)));
      },
      [](const GuiSkin &s, const Rect &r) {
        const Rect bar = Band(r, 0.4f, 0.15f);
        Draw(s.slidebar.background, s.slidebar.background_color, bar);
        // Start and width of each button as fractions of the bar; the gaps between them leave the
        // background visible.
        const Flt parts[3][2] = {{0, 0.2f}, {0.35f, 0.3f}, {0.8f, 0.2f}};
        for (Int i = 0; i < 3; i++) DrawButtonImage(s.slidebar.buttons[i], Part(bar, parts[i][0], parts[i][1]));
      },
      [](const GuiSkin &s, const Rect &r) {
        const GuiSkin::Slider &l = s.slider;
        const Rect bar = Band(r, 0.4f, 0.15f);
        Draw(l.background, l.background_color, bar);
        Draw(l.progress, l.progress_color, Part(bar, 0, 0.5f));
        // The knob spans 0.4 to 0.6, centred where the progress ends, and its band is higher than
        // the bar's.
        Draw(l.slider, l.slider_color, Part(Band(r, 0.35f, 0.25f), 0.4f, 0.2f));
      },
      [](const GuiSkin &s, const Rect &r) {
        for (Int i = 0; i < 3; i++) DrawButton(s.tabs.tabs[i], Part(Band(r, 0.6f, 0.2f), i / 3.0f, 1 / 3.0f), i == 1 ? u"Tab" : nullptr);
      },
      [](const GuiSkin &s, const Rect &r) { Write(s.text.text_style, r, u"Text"); },
      [](const GuiSkin &s, const Rect &r) {
        const Rect line = Band(r, 0.4f, 0.2f);
        Draw(s.textline.normal, s.textline.normal_panel_color, line);
        Write(s.textline.text_style, line, u"Line");
      },
      [](const GuiSkin &s, const Rect &r) {
        const GuiSkin::Window &w = s.window;
        Draw(w.active, w.active_color, r);
        const Rect bar = Band(r, 0.82f, 0.15f);
        Write(w.active_text_style, Part(bar, 0, 0.6f), u"Title");
        for (Int i = 0; i < 3; i++) DrawButtonImage(w.buttons[i], Part(bar, 0.65f + 0.11f * i, 0.1f));
      },
  };
}

// Counts the pixels of the cell, max edges excluded, whose red, green and blue differences from
// the background sum to more than 24. A difference of 8 in each channel does not count, 9 + 8 + 8
// does; alpha is ignored.
Int Differing(const std::vector<Color> &pixels, const Color &background, const RectI &cell) {
  Int n = 0;
  for (Int y = cell.min.y; y < cell.max.y; y++)
    for (Int x = cell.min.x; x < cell.max.x; x++) {
      const Color &p = pixels[size_t(y) * SheetW + x];
      n += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 24;
    }
  return n;
}
}  // namespace

TEST_F(SkinSheetGl, EveryRecordOfTheEngineSkinDrawsSomething) {
  // The pak must be added before the skin is requested, as the skin comes from it.
  ASSERT_TRUE(Paks.addTry(XNTest::Name(XNTest::EnginePak)));
  {
    // The inner block ends the life of this skin pointer before the caches are emptied below.
    const GuiSkinPtr skin(GuiClass::DefaultSkinID());
    ASSERT_NE(skin.get(), nullptr);
    // Clearing to the skin's own background makes every untouched pixel equal to the colour that
    // Differing compares with.
    D.clearCol(skin->background_color);
    const auto cells = Cells();
    ASSERT_LE(cells.size(), size_t(Columns * Rows));
    // Cells are laid out in units from -1 to 1 on both axes. The inset is 6.4 pixels across and
    // 3.6 down, more than the 3.3 pixels by which the rounded pixel cells lag behind in the last
    // column, so each drawn rectangle stays inside its measured cell.
    const Flt cell_w = 2.0f / Columns, cell_h = 2.0f / Rows, inset = 0.02f;
    for (size_t i = 0; i < cells.size(); i++) {
      const Int c = Int(i) % Columns, r = Int(i) / Columns;
      // Row 0 is at the top, so the lower edge of cell 0 is 1 - 0.667 + 0.02 = 0.353.
      const Vec2 min(-1 + c * cell_w + inset, 1 - (r + 1) * cell_h + inset);
      cells[i](*skin, Rect(min, min + Vec2(cell_w - 2 * inset, cell_h - 2 * inset)));
    }
    const std::vector<Color> pixels = mainPixels();
    ASSERT_EQ(pixels.size(), size_t(SheetW * SheetH));
    Image sheet;
    ASSERT_TRUE(sheet.createTry(SheetW, SheetH, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
    for (Int y = 0; y < SheetH; y++)
      for (Int x = 0; x < SheetW; x++) sheet.setColor(x, y, pixels[size_t(y) * SheetW + x]);
    CreateFolders(u"test-output/SkinSheetGl");
    // Saved before the cells are checked, so the picture is there to look at when one fails.
    EXPECT_TRUE(sheet.ExportPNG(u"test-output/SkinSheetGl/sheet.png"));
    const Int pw = SheetW / Columns, ph = SheetH / Rows;
    for (size_t i = 0; i < cells.size(); i++) {
      const Int c = Int(i) % Columns, r = Int(i) / Columns;
      // More than 40 of a cell's 12720 pixels must differ; pixel rows count from the top, as the
      // cells do.
      EXPECT_GT(Differing(pixels, skin->background_color, RectI({c * pw, r * ph}, {(c + 1) * pw, (r + 1) * ph})), 40) << "cell " << i;
    }
  }
  // The clean-up goes from users to what they use: the GUI's skin, then skins, panels, panel
  // images and images, and the pak last.
  GUI.skin.clear();
  GuiSkins.delayRemoveNow();
  Panels.delayRemoveNow();
  PanelImages.delayRemoveNow();
  ImageCache.delayRemoveNow();
  EXPECT_TRUE(Paks.remove(XNTest::Name(XNTest::EnginePak)));
}
