// What the two programs' sound cores do differently: the volume of a stereo 3D sound, when the
// listener's changes go out, and the order a refill applies the changed settings in.
#include <vector>

#include "base/Variant.h"
#include "engine/sound/PlayingCoreFixture.h"
#include "sound/SoundListener.h"
#include "sound/SoundMixer.h"

using namespace XN;

namespace {
struct SoundRevisionVariants : XNTest::PlayingCore {
  SoundVoice &voice3D(int channels, const char *name) {
    SoundVoice &v = voiceOf(file(16, channels, 44100, 1, name), true);
    v.is3D = true;
    return v;
  }
};
}  // namespace

TEST_F(SoundRevisionVariants, StereoThreeDVolume) {
  SoundVoice &stereo = voice3D(2, "stereo.wav"), &mono = voice3D(1, "mono.wav");
  SoundVoice &flat = voiceOf(file(16, 2, 44100, 1, "flat.wav"), true);
  SoundUpdate();
  ASSERT_TRUE(stereo.buffer.is3D() && mono.buffer.is3D() && flat.buffer.is());
  // Half the linear volume in the editor's build: 0.5 ^ 0.1 x 10000 - 10000, rounded.
  EXPECT_EQ(stereo.buffer.channel()->volume(), EditorBuild() ? -670 : 0);
  EXPECT_EQ(mono.buffer.channel()->volume(), 0);
  EXPECT_EQ(flat.buffer.channel()->volume(), 0);
}

TEST_F(SoundRevisionVariants, ListenerWaitsForAnAudibleVoice) {
  SoundListener.pos(Vec(5, 0, 0));
  SoundUpdate();  // nothing audible
  Vec pos, vel, dir, up;
  SoundMix().listener(pos, vel, dir, up);
  EXPECT_EQ(pos, EditorBuild() ? Vec(0, 0, 0) : Vec(5, 0, 0));
  voice3D(1, "mono.wav");
  SoundUpdate();
  SoundMix().listener(pos, vel, dir, up);
  EXPECT_EQ(pos, Vec(5, 0, 0));
  SoundListener.pos(Vec(0, 0, 0));
  SoundUpdate();
}

TEST_F(SoundRevisionVariants, ChangesOfOnePassInOrder) {
  std::vector<Int> order;
  for (const Int *bit = SoundChangeOrder(); *bit; bit++) order.push_back(*bit);
  std::vector<Int> tutorial = {SOUND_CHANGE_POS, SOUND_CHANGE_VEL, SOUND_CHANGE_RANGE, SOUND_CHANGE_VOLUME,
                               SOUND_CHANGE_SPEED, SOUND_CHANGE_TIME},
                   editor = {SOUND_CHANGE_POS, SOUND_CHANGE_VEL, SOUND_CHANGE_RANGE, SOUND_CHANGE_SPEED,
                             SOUND_CHANGE_VOLUME, SOUND_CHANGE_TIME};
  EXPECT_EQ(order, EditorBuild() ? editor : tutorial);

  // Position and volume changed in one pass both reach the channel.
  SoundVoice &v = voice3D(1, "mono.wav");
  SoundUpdate();
  v.pos = Vec(0, 0, 4);
  v.volume = 0.5f;
  v.speed = 0.5f;
  AtomicSetBits(v.changes, SOUND_CHANGE_POS | SOUND_CHANGE_VOLUME | SOUND_CHANGE_SPEED);
  SoundUpdate();
  EXPECT_EQ(v.changes, 0);
  EXPECT_EQ(v.buffer.channel()->pos(), Vec(0, 0, 4));
  EXPECT_EQ(v.buffer.channel()->volume(), -670);
  EXPECT_EQ(v.buffer.channel()->frequency(), 22050);
}
