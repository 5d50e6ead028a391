// The GUI's click sound reaching the sound core: a button's click with the GUI's click sound set
// starts a voice of that sound in the effects group at the click volume, and it is heard.
#include <string>

#include "engine/sound/PlayingCoreFixture.h"
#include "gui/Button.h"
#include "gui/Gui.h"

using namespace XN;

namespace {
struct GuiClickSound : XNTest::PlayingCore {
  void TearDown() override {
    GUI.click_sound = UID();
    GUI.click_volume = volume;
    PlayingCore::TearDown();
  }
  Flt volume = GUI.click_volume;
};
}  // namespace

TEST_F(GuiClickSound, AButtonsClickPlaysTheSoundOnce) {
  UID id;
  id.i[0] = 7, id.i[1] = 1, id.i[2] = 2, id.i[3] = 3;
  Char text[UID::FileNameLength + 1];
  id.fileName(text);
  file(16, 1, 44100, 0.05, std::string(text, text + UID::FileNameLength).c_str());
  XNTest::InFolder in(folder.path);  // the sound is found by its identifier's file name
  GUI.click_sound = id;
  GUI.click_volume = 0.5f;

  Button button;
  button.create(u"toggle");
  button.mode = BUTTON_TOGGLE;
  button.set(true);
  ASSERT_EQ(SoundVoices.elms(), 1);
  EXPECT_EQ(SoundVoices[0].volume, 0.5f);
  EXPECT_EQ(SoundVoices[0].group, SOUND_GROUP_FX);
  play(4586 * 3);  // heard, then ended and gone
  EXPECT_FALSE(silent(0, 2205));
  EXPECT_EQ(SoundVoices.elms(), 0);

  button.set(false, true);  // a quiet change is no click
  button.sound = false;
  button.set(true);  // nor a button without its sound
  EXPECT_EQ(SoundVoices.elms(), 0);
}
