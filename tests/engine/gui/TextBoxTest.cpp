// The text box placeholder: its draw on the memory device's recorded draws, its copy and its
// file form (the GuiObj block alone).
#include "gui/TextBox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/RecordingVtxInd.h"
#include "support/WidgetFiles.h"

using namespace XN;

// A white fill and a black outline where it shows; nothing when hidden, in a hidden context or
// clipped away.
TEST(TextBox, DrawsAWhiteBoxWithABlackOutline) {
  XNTest::RecordingVtxInd rec;
  TextBox box;
  box.create();
  EXPECT_EQ(box.type, GO_TEXTBOX);
  struct Case {
    Bool shown, context_shown;
    Rect clip;
    size_t batches;
  };
  const Rect all(Vec2(-1, -1), Vec2(1, 1));
  const Case cases[] = {{true, true, all, 2},
                        {false, true, all, 0},
                        {true, false, all, 0},
                        {true, true, Rect(Vec2(0.5f, 0.5f), Vec2(1, 1)), 0}};
  for (const Case &c : cases) {
    rec.batches.clear();
    box.visible = c.shown;
    GuiPC gpc;
    gpc.visible = c.context_shown, gpc.enabled = true;
    gpc.clip = gpc.client_rect = c.clip;
    box.draw(gpc);
    ASSERT_EQ(rec.batches.size(), c.batches) << c.shown << c.context_shown << c.clip.min.x;
    if (c.batches) {
      EXPECT_NE(rec.batches[0].find("255,255,255,255"), std::string::npos) << rec.batches[0];
      EXPECT_NE(rec.batches[1].find("0,0,0,255"), std::string::npos) << rec.batches[1];
    }
  }
  D.clip(nullptr);
}

// The saved form is the GuiObj block alone and loads back as a text box; a copy keeps the kind
// and a copy of a never-created box deletes.
TEST(TextBox, SavedFormAndCopy) {
  TextBox saved, loaded;
  saved.create();
  saved.rect = Rect(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f));
  const XNTest::Bytes bytes = XNTest::Written([&](File &f) { return saved.save(f, Str()); });
  EXPECT_EQ(bytes, XNTest::Written([&](File &f) { return saved.GuiObj::save(f, Str()); }));
  ASSERT_TRUE(XNTest::LoadWidget(loaded, bytes));
  EXPECT_EQ(loaded.type, GO_TEXTBOX);
  EXPECT_EQ(loaded.rect.max.y, 0.4f);
  EXPECT_EQ(XNTest::CutFilesAccepted(bytes, [](File &f) { return TextBox().load(f, Str()); }), 0);
  TextBox copy;
  copy = saved;
  EXPECT_EQ(copy.type, GO_TEXTBOX);
  EXPECT_EQ(copy.rect.min.x, 0.1f);
  GuiObj &as_obj = copy;
  as_obj = TextBox();
  EXPECT_EQ(copy.type, GO_NONE);
}
