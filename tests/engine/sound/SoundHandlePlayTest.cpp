// Sound handles, the play functions and the group volumes on the null device with the clock
// moved by hand: creation and release, play, pause and stop, the clamps, fades, the stream's
// format and positions, the saved form and its damage, and group volumes reaching the output.
#include <cmath>
#include <cstring>

#include "engine/sound/PlayingCoreFixture.h"
#include "file/File.h"
#include "sound/SoundHandle.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPlay.h"
#include "sound/SoundStream.h"

using namespace XN;

namespace {
struct Handle : XNTest::PlayingCore {
  // The record a handle owns: the only one of the list.
  static SoundVoice &only() { return SoundVoices[0]; }
};

// A source of one second of 16-bit mono silence that counts its del calls.
struct SilentSource : SoundDataSource {
  int dels = 0;
  Bool create(Byte &bits, Byte &channels, Int &frequency, Long &size, Int &) override {
    bits = 16;
    channels = 1;
    frequency = 44100;
    size = 88200;
    return true;
  }
  Bool seek(Long) override { return true; }
  Int read(Ptr data, Int size) override {
    std::memset(data, 0, size_t(size));
    return size;
  }
  void del() override { dels++; }
};

Flt FltAt(const XNTest::Bytes &b, size_t at) {
  UInt bits = b[at] | UInt(b[at + 1]) << 8 | UInt(b[at + 2]) << 16 | UInt(b[at + 3]) << 24;
  Flt f;
  std::memcpy(&f, &bits, 4);
  return f;
}
}  // namespace

TEST_F(Handle, CreateReleaseAndEmptyNames) {
  Sound s;
  s.create(file(16, 1, 44100, 1));
  ASSERT_TRUE(s.is());
  EXPECT_FALSE(s.playing());
  SoundVoice *first = &only();
  s.create(Str());  // releases the old record, makes none
  EXPECT_FALSE(s.is());
  EXPECT_TRUE(first->changes & SOUND_CHANGE_DELETE);
  s.create(UIDZero);
  EXPECT_FALSE(s.is());
  SoundUpdate();
  EXPECT_EQ(SoundVoices.elms(), 0);

  // Never played: silent, time 0, kept in the list while the handle holds it.
  s.create(file(16, 1, 44100, 1), Vec(1, 2, 3), 5, true, 1.5f, 7);
  play(44100);
  EXPECT_TRUE(s.is());
  EXPECT_EQ(SoundVoices.elms(), 1);
  EXPECT_EQ(s.time(), 0);
  EXPECT_TRUE(silent(0, heard.size() / 2));
  EXPECT_EQ(only().group, SOUND_GROUP_USER);
  EXPECT_TRUE(only().is3D && s.loop());
  EXPECT_EQ(s.volume(), 1);
  EXPECT_EQ(s.range(), 5);
  EXPECT_EQ(s.pos(), Vec(1, 2, 3));
  s.del();
  SoundUpdate();
  EXPECT_EQ(SoundVoices.elms(), 0);

  // Without the sound system nothing is made and a source is let go at once.
  SoundInitialised = false;
  SilentSource src;
  s.create(src);
  EXPECT_FALSE(s.is());
  EXPECT_EQ(src.dels, 1);
  EXPECT_EQ(s.volume(), 0);
  EXPECT_EQ(s.length(), 0);
}

TEST_F(Handle, StopRestartsPauseContinues) {
  Sound s;
  s.create(file(16, 1, 44100, 2));
  s.play();
  play(13230);  // 0.3 s
  s.pause();
  play(4410);
  EXPECT_NEAR(s.time(), 0.3f, 0.03f);  // where the buffer was when it stopped
  s.play();
  play(8820);
  EXPECT_NEAR(s.time(), 0.5f, 0.03f);
  s.stop();
  EXPECT_EQ(s.time(), 0);
  play(4410);
  EXPECT_FALSE(s.playing());
  s.play();
  play(8820);
  EXPECT_NEAR(s.time(), 0.2f, 0.03f);
  EXPECT_TRUE(s.is());
}

TEST_F(Handle, ClampsAndIgnoredValues) {
  Sound s;
  s.create(file(16, 1, 44100, 1), true);
  s.volume(1.5f);
  EXPECT_EQ(s.volume(), 1);
  s.volume(0.25f);
  s.volume(NAN);
  s.volume(INFINITY);
  EXPECT_EQ(s.volume(), 0.25f);
  s.speed(-1);
  EXPECT_EQ(s.speed(), 0);
  s.speed(INFINITY);
  EXPECT_EQ(s.speed(), 0);
  s.range(-3);
  EXPECT_EQ(s.range(), 0);
  s.pos(Vec(NAN, 0, 0));
  EXPECT_EQ(s.pos(), Vec(0, 0, 0));
  s.time(1e9f);
  EXPECT_EQ(s.time(), 1e7f);
  s.time(0);
  s.play();
  SoundUpdate();
  ASSERT_TRUE(only().buffer.is());
  EXPECT_EQ(only().buffer.channel()->frequency(), 100);  // speed 0: the lowest frequency
  EXPECT_EQ(only().buffer.channel()->volume(), -1294);    // 0.25 ^ 0.1 x 10000 - 10000
}

TEST_F(Handle, Fades) {
  Sound s;
  s.create(file(16, 1, 44100, 1), true);
  s.play();
  s.fadeOut(0);
  play(100, 100);
  EXPECT_FALSE(s.is());  // stopped in the next pass
  s.create(file(16, 1, 44100, 1), true);
  s.play();
  s.fadeOut(2);
  play(int(1.9 * 44100), 4410);
  EXPECT_TRUE(s.is());
  EXPECT_NEAR(only().fade, 0.05f, 0.01f);
  play(int(0.2 * 44100), 4410);
  EXPECT_FALSE(s.is());

  s.create(file(16, 1, 44100, 1), true);
  SoundUpdate();  // removes the released record
  s.fadeInFromSilence(0.5f);
  EXPECT_EQ(only().fade, 0);
  EXPECT_EQ(only().fadeSpeed, 2);
  s.fadeIn(0.0001f);  // too short: at once
  EXPECT_EQ(only().fade, 1);
  EXPECT_EQ(only().fadeSpeed, 0);
  s.fadeInFromSilence(0.0001f);
  EXPECT_EQ(only().fade, 1);
  s.fadeIn(4);
  EXPECT_EQ(only().fadeSpeed, 0.25f);
  s.fadeOut(INFINITY);  // ignored
  s.fadeOut(NAN);
  EXPECT_EQ(only().fadeSpeed, 0.25f);
}

TEST_F(Handle, FormatAndPositions) {
  Sound s;
  s.create(file(16, 2, 44100, 1));
  EXPECT_EQ(s.length(), 1);
  EXPECT_EQ(s.size(), 176400);
  EXPECT_EQ(s.frequency(), 44100);
  EXPECT_EQ(s.channels(), 2);
  EXPECT_EQ(s.bitRate(), 44100 * 32);
  EXPECT_STREQ(s.codecName(), "WAV");
  s.frac(0.5f);
  EXPECT_EQ(s.time(), 0.5f);
  EXPECT_EQ(s.raw(), 88200);
  s.raw(44100);
  EXPECT_EQ(s.time(), 0.25f);
  EXPECT_EQ(s.frac(), 0.25f);

  UID id;
  id.randomize();
  s.create(id);
  EXPECT_EQ(s.id(), id);
  EXPECT_EQ(std::u16string(s.name()), std::u16string(SoundNameOf(id)));
  s.play();
  SoundUpdate();  // the file does not exist: the voice ends at its first refill
  EXPECT_FALSE(s.is());
  EXPECT_EQ(s.length(), 0);
  EXPECT_EQ(s.name().length(), 0);
  EXPECT_EQ(s.id(), UIDZero);
}

TEST_F(Handle, SaveLoadKeepsEveryField) {
  Str name = file(16, 2, 44100, 1);
  Sound s;
  s.create(name, Vec(1, 2, 3), 4, true, 0.5f, SOUND_GROUP_AMBIENT);
  s.speed(1.5f);
  s.vel(Vec(-1, 0.5f, 2));
  s.fadeOut(8);
  s.play();
  play(4410);
  XNTest::Bytes saved = XNTest::MemFileBytes([&](File &f) { EXPECT_TRUE(s.save(f)); });
  ASSERT_GT(saved.size(), 53u);
  EXPECT_EQ(saved[0], 1);
  EXPECT_EQ(saved[1], 0);  // version
  EXPECT_EQ(saved[2], 255);  // a name, not a UID
  const size_t r = saved.size() - 50;
  EXPECT_EQ(saved[r], 1 | 2 | 4);
  EXPECT_EQ(saved[r + 1], SOUND_GROUP_AMBIENT);
  EXPECT_EQ(FltAt(saved, r + 2), s.time());
  EXPECT_GT(s.time(), 0);
  struct Field {
    size_t at;
    Flt value;
  } fields[] = {{6, 0.5f}, {10, 1.5f}, {14, 4},     {18, only().fade}, {22, -0.125f}, {26, 1},
                {30, 2},   {34, 3},    {38, -1},    {42, 0.5f},        {46, 2}};
  for (const Field &f : fields) EXPECT_EQ(FltAt(saved, r + f.at), f.value) << f.at;

  Sound loaded;
  File in(saved.data(), Int(saved.size()));
  ASSERT_TRUE(loaded.load(in));
  EXPECT_TRUE(loaded.is() && loaded.playing() && loaded.loop());
  EXPECT_EQ(std::u16string(loaded.name()), std::u16string(name));
  SoundVoice &v = SoundVoices[1];
  EXPECT_TRUE(v.is3D);
  EXPECT_EQ(v.group, SOUND_GROUP_AMBIENT);
  EXPECT_EQ(loaded.time(), s.time());
  EXPECT_EQ(loaded.volume(), 0.5f);
  EXPECT_EQ(loaded.speed(), 1.5f);
  EXPECT_EQ(loaded.range(), 4);
  EXPECT_EQ(v.fade, only().fade);
  EXPECT_EQ(v.fadeSpeed, -0.125f);
  EXPECT_EQ(loaded.pos(), Vec(1, 2, 3));
  EXPECT_EQ(loaded.vel(), Vec(-1, 0.5f, 2));
  EXPECT_TRUE(v.changes & SOUND_CHANGE_TIME);

  // An empty handle saves one byte and loads back empty.
  Sound empty;
  XNTest::Bytes none = XNTest::MemFileBytes([&](File &f) { EXPECT_TRUE(empty.save(f)); });
  EXPECT_EQ(none, XNTest::Bytes{0});
  File zero(none.data(), 1);
  EXPECT_TRUE(loaded.load(zero));
  EXPECT_FALSE(loaded.is());

  // The zero UID's file name, stored as a name, names no sound.
  Char zero_uid[UID::FileNameLength + 1];
  XNTest::Bytes zero_named = XNTest::MemFileBytes([&](File &f) {
    f.putByte(1).putVarUInt(0).putByte(255).putStr(UIDZero.fileName(zero_uid));
    f.put(saved.data() + r, 50);
  });
  File zero_file(zero_named.data(), Int(zero_named.size()));
  EXPECT_TRUE(loaded.load(zero_file));
  EXPECT_FALSE(loaded.is());

  // Damage: another version, a short record, a NaN field.
  XNTest::Bytes version = saved, cut(saved.begin(), saved.end() - 1), nan = saved;
  version[1] = 1;
  const Flt bad = NAN;
  std::memcpy(&nan[r + 10], &bad, 4);
  for (const XNTest::Bytes *b : {&version, &cut, &nan}) {
    loaded.create(name);
    File f(b->data(), Int(b->size()));
    EXPECT_FALSE(loaded.load(f));
    EXPECT_FALSE(loaded.is());
  }
}

TEST_F(Handle, GroupVolumeReachesTheNextRefill) {
  Sound music, fx;
  music.create(file(16, 1, 44100, 1), true, 1, SOUND_GROUP_MUSIC);
  fx.create(file(16, 1, 44100, 1, "fx.wav"), true);
  music.play();
  fx.play();
  SoundUpdate();
  SoundVoice &m = SoundVoices[0].group == SOUND_GROUP_MUSIC ? SoundVoices[0] : SoundVoices[1];
  SoundVoice &f = &m == &SoundVoices[0] ? SoundVoices[1] : SoundVoices[0];
  ASSERT_EQ(m.buffer.channel()->volume(), 0);
  SoundVolume.music(0.5f);
  SoundUpdate();
  EXPECT_EQ(m.buffer.channel()->volume(), -670);
  EXPECT_EQ(f.buffer.channel()->volume(), 0);
  EXPECT_EQ(m.changes, 0);
  SoundVolume.music(0.5f);  // the same value changes nothing
  EXPECT_EQ(m.changes, 0);
  SoundVolume.music(NAN);
  SoundVolume.global(2);
  EXPECT_EQ(SoundVolume.music(), 0.5f);
  EXPECT_EQ(SoundVolume.global(), 1);
  SoundVolume.music(1);
}

TEST_F(Handle, PlayFunctions) {
  Str name = file(16, 1, 44100, 0.05);
  SoundPlay(Str());
  SoundPlay(UIDZero, 1, SOUND_GROUP_FX, 1);
  EXPECT_EQ(SoundVoices.elms(), 0);
  SoundPlay(name, Vec(0, 0, 1), 2, 1.5f, 9, -1);
  ASSERT_EQ(SoundVoices.elms(), 1);
  SoundVoice &v = only();
  EXPECT_TRUE(v.playing && v.is3D);
  EXPECT_TRUE(v.changes & SOUND_CHANGE_AUTO_DELETE);
  EXPECT_EQ(v.volume, 1);
  EXPECT_EQ(v.speed, 0);
  EXPECT_EQ(v.range, 2);
  EXPECT_EQ(v.group, SOUND_GROUP_USER);
  {
    SyncLocker lock(SoundVoiceLock);
    SoundVoices.clear();
  }
  SoundPlay(name);
  play(4586 * 3);  // plays, ends and leaves the list
  EXPECT_FALSE(silent(0, 2205));
  EXPECT_EQ(SoundVoices.elms(), 0);

  SilentSource src;
  SoundPlay(src);
  EXPECT_EQ(SoundVoices.elms(), 1);
  EXPECT_EQ(src.dels, 0);
  play(44100 + 4586 * 3);
  EXPECT_EQ(SoundVoices.elms(), 0);
  EXPECT_EQ(src.dels, 1);  // the stream let go of it

  SoundDeviceClose();  // no device: nothing plays, the source is let go at once
  SoundPlay(name);
  SoundPlay(src);
  EXPECT_EQ(SoundVoices.elms(), 0);
  EXPECT_EQ(src.dels, 2);
}
