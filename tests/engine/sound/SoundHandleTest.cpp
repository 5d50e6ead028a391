// Sound handles and records in their first form: copies of empty handles, the settings a copied
// record takes with its change bits, and the starting volumes.
#include <gtest/gtest.h>

#include <string>

#include "sound/SoundHandle.h"
#include "sound/SoundVoice.h"
#include "sound/SoundVolume.h"

using namespace XN;

TEST(SoundVolume, StartsAtFullVolume) {
  const SoundVolumeClass fresh;
  for (const SoundVolumeClass *v : {&fresh, static_cast<const SoundVolumeClass *>(&SoundVolume)}) {
    for (Flt g : v->group) EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(v->overall, 1.0f);
  }
}

TEST(SoundHandle, CopyOfEmptyHandleIsEmpty) {
  for (Bool started : {false, true}) {
    SoundInitialised = started;
    const SoundHandle empty;
    SoundHandle copied(empty), assigned;
    assigned = empty;
    assigned = assigned;
    EXPECT_FALSE(copied.is()) << started;
    EXPECT_FALSE(assigned.is()) << started;
    EXPECT_FALSE(assigned.del().is()) << started;
    EXPECT_EQ(SoundVoices.elms(), 0) << started;
  }
  SoundInitialised = false;
}

TEST(SoundVoice, CopySettingsRaisesBitsOfChangedValues) {
  SoundVoice src;
  src.playing = src.loop = src.is3D = true;
  src.group = SOUND_GROUP_AMBIENT;
  src.volume = 0.5f;
  src.speed = 2;
  src.range = 4;
  src.time = 1.5f;
  src.fade = 0.25f;
  src.fadeSpeed = -0.5f;
  src.pos = Vec(1, 2, 3);
  src.vel = Vec(-1, 0, 1);
  src.name = u"Sound/shot.wav";
  src.changes = SOUND_CHANGE_DELETE;  // the source's own pending changes are not copied

  SoundVoice copy;
  copy.copySettings(src);
  EXPECT_TRUE(copy.playing && copy.loop && copy.is3D);
  EXPECT_FALSE(copy.finished);
  EXPECT_EQ(copy.group, SOUND_GROUP_AMBIENT);
  EXPECT_EQ(copy.volume, 0.5f);
  EXPECT_EQ(copy.speed, 2.0f);
  EXPECT_EQ(copy.range, 4.0f);
  EXPECT_EQ(copy.time, 1.5f);
  EXPECT_EQ(copy.fade, 0.25f);
  EXPECT_EQ(copy.fadeSpeed, -0.5f);
  EXPECT_EQ(Vec(copy.pos), Vec(1, 2, 3));
  EXPECT_EQ(Vec(copy.vel), Vec(-1, 0, 1));
  EXPECT_EQ(std::u16string(copy.name), u"Sound/shot.wav");
  EXPECT_EQ(copy.changes, SOUND_CHANGE_POS | SOUND_CHANGE_VEL | SOUND_CHANGE_RANGE | SOUND_CHANGE_VOLUME |
                              SOUND_CHANGE_SPEED | SOUND_CHANGE_TIME | SOUND_CHANGE_TIME_SETTING);

  SoundVoice plain, plain_copy;  // values equal to a new record's leave nothing to apply
  plain_copy.copySettings(plain);
  EXPECT_EQ(plain_copy.changes, 0);
  plain_copy.release();
  EXPECT_EQ(plain_copy.changes, SOUND_CHANGE_DELETE);
}
