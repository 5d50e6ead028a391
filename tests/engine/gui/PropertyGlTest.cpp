// Property rows drawn on llvmpipe in the engine's skin from the build's archive (320 x 320
// target, screen units are clip coordinates): a check box row, a text row whose adjust button
// shows the archive's "Gui/adjust_value.gfx", a combo row and a colour row whose swatch shows
// the picker's colour.
#include <gtest/gtest.h>

#include <vector>

#include "gui/ColorPicker.h"
#include "gui/Property.h"
#include "image/ImagePtr.h"
#include "support/EngineSkinScope.h"
#include "support/GuiObjGl.h"

using namespace XN;

namespace {
constexpr Int PropertyTarget = 320;

class PropertyGl : public XNTest::GuiObjGl {
 protected:
  PropertyGl() : GuiObjGl(PropertyTarget) {}
  // Pixels of the picture inside the screen rectangle r that are not transparent.
  Int covered(const std::vector<Color> &pixels, const Rect &r) const {
    Int n = 0;
    for (const Color &c : inside(pixels, r)) n += c.a > 0;
    return n;
  }
};

struct PropertyGlRecord {
  Bool on = true;
  Flt value = 0.5f;
};

TEST_F(PropertyGl, RowsShowTheirControlsTheAdjustPictureAndTheSwatchColour) {
  const XNTest::EngineSkinScope engine_skin;
  ASSERT_TRUE(engine_skin.ok());
  {
    Memx<Property> rows;
    Property &check = rows.New(), &text = rows.New(), &choice = rows.New(), &colour = rows.New();
    check.create(u"On", MemberDesc().set(DATA_BOOL, MemberOffset(&PropertyGlRecord::on), 1));
    text.create(u"Value", MemberDesc().set(DATA_REAL, MemberOffset(&PropertyGlRecord::value), sizeof(Flt)));
    ASSERT_NE(text.button.image.get(), nullptr) << "Gui/adjust_value.gfx is in the archive";
    CChar8 *names[] = {"Low", "High"};
    choice.create(u"Choice", MemberDesc()).combobox(names, 2);
    const Vec4 rgba(0.2f, 0.6f, 0.9f, 1);
    colour.kind = GO_CUSTOM;
    colour.member = MemberDesc().set(DATA_COLOR, 0, sizeof(Vec4));
    colour.swatch.create(reinterpret_cast<std::uintptr_t>(&colour));
    colour.picker = new ColorPicker;
    colour.picker->create();
    colour.picker->set(rgba, true);
    PropertyGlRecord record;
    check.toGui(&record);
    text.toGui(&record);
    Window panel;
    panel.create();
    AddProperties(rows, panel, Vec2(-0.9f, 0.9f), 0.2f, 0.8f);

    const std::vector<Color> box = drawnAlone(check.check);
    EXPECT_GT(covered(box, check.check.rect), 100) << "the check box's picture";
    EXPECT_GT(covered(drawnAlone(text.line), text.line.rect), 100) << "the text line's field";
    EXPECT_GT(covered(drawnAlone(choice.combo), choice.combo.rect), 100) << "the combo box";

    // The adjust button with its picture and without: the picture's pixels differ.
    const std::vector<Color> with_picture = drawnAlone(text.button);
    const ImagePtr picture = text.button.image;
    text.button.image.clear();
    const std::vector<Color> without = drawnAlone(text.button);
    text.button.image = picture;
    Int differing = 0;
    for (size_t i = 0; i < with_picture.size(); i++) differing += with_picture[i] != without[i];
    EXPECT_GT(differing, 20);

    const std::vector<Color> swatch = drawnAlone(colour.swatch);
    const VecI2 centre = D.screenToPixelI((colour.swatch.rect.min + colour.swatch.rect.max) * 0.5f);
    const Color c = at(swatch, centre.x, centre.y);
    EXPECT_NEAR(c.r, 0.2f * 255, 1.01f);
    EXPECT_NEAR(c.g, 0.6f * 255, 1.01f);
    EXPECT_NEAR(c.b, 0.9f * 255, 1.01f);
    EXPECT_EQ(c.a, 255);

    rows.del();
    panel.del();
  }
}
}  // namespace
