// The background players and their playlists on the null device with the clock moved by hand:
// the choice of the next entry, the cross-fades, songs resumed where they were left, a restart
// near the end, a deleted playlist and a song whose file does not open.
#include <set>

#include "engine/sound/PlayingCoreFixture.h"
#include "math/Random.h"
#include "sound/MusicManager.h"
#include "sound/Playlist.h"
#include "string/TextCompare.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// The live record of the song name that was made last (the list holds released ones too).
SoundVoice *MusicVoiceOf(const Str &name) {
  SoundVoice *found = nullptr;
  for (Int i = 0; i < SoundVoices.elms(); i++)
    if (!SoundVoices[i].finished && !(SoundVoices[i].changes & SOUND_CHANGE_DELETE) && !ComparePath(SoundVoices[i].name, name, true))
      found = &SoundVoices[i];
  return found;
}

struct MusicPlayers : XNTest::PlayingCore {
  void SetUp() override {
    PlayingCore::SetUp();
    Music.shuffle = false;
  }
  void TearDown() override {
    Music.setPlaylistOnly(nullptr);
    Music.shuffle = true;
    PlayingCore::TearDown();  // the shut-down releases the players and the song list
  }
  // A 16-bit mono song of the length at 8000 Hz.
  Str song(const char *name, double seconds) { return file(16, 1, 8000, seconds, name); }
  // Passes over the seconds, a tenth of a second each.
  void run(double seconds) { play(int(seconds * 44100 + 0.5), 4410); }
};
}  // namespace

TEST(Playlist, EntryChoiceTable) {
  const Int a = MusicSongIndex("a.ogg"), b = MusicSongIndex("b.ogg"), big_a = MusicSongIndex("A.ogg");
  EXPECT_NE(a, big_a);  // names compare case-sensitively
  EXPECT_EQ(MusicSongIndex("a.ogg"), a);
  EXPECT_EQ(MusicSongName(-1).length(), 0);

  Playlist empty;
  EXPECT_EQ(empty.song(-1, false), -1);
  EXPECT_EQ(empty.song(0, true), -1);
  EXPECT_EQ(empty.next(true), -1);
  EXPECT_EQ(empty.next(false), -1);
  empty.add(Str());
  empty.add(UIDZero);
  EXPECT_EQ(empty.songs.elms(), 0);

  Playlist one;
  one.add("a.ogg");
  one.add("a.ogg");
  EXPECT_EQ(one.songs.elms(), 1);
  EXPECT_EQ(one.song(5, false), a);  // outside: the one played last, none yet: the first
  EXPECT_EQ(one.next(true), a);
  EXPECT_EQ(one.next(false), a);

  Playlist three;
  for (const char *n : {"a.ogg", "b.ogg", "A.ogg"}) three.add(n);
  struct Step {
    const char *what;
    Int pos_before;  // -2: leave pos as it is
    bool next, shuffle;
    Int i, pos_after, song;
  };
  const Step steps[] = {
      {"song 1", -2, false, false, 1, 1, b},
      {"next", -2, true, false, 0, 2, big_a},
      {"next wraps", -2, true, false, 0, 0, a},
      {"song -1 keeps the last", -2, false, false, -1, 0, a},
      {"song 7 keeps the last", -2, false, true, 7, 0, a},
      {"pos outside: the first", 9, false, false, -1, 0, a},
      {"next from none: the first", -1, true, false, 0, 0, a},
  };
  for (const Step &s : steps) {
    if (s.pos_before != -2) three.pos = s.pos_before;
    const Int got = s.next ? three.next(s.shuffle) : three.song(s.i, s.shuffle);
    EXPECT_EQ(got, s.song) << s.what;
    EXPECT_EQ(three.pos, s.pos_after) << s.what;
  }
  EXPECT_EQ(XNTest::Narrow(three.name(1)), "b.ogg");
  EXPECT_EQ(three.name(3).length(), 0);
  EXPECT_EQ(three.id(0), UIDZero);

  UID id;
  id.randomize();
  Playlist ids;
  ids.add(id);
  EXPECT_EQ(ids.id(0), id);
  EXPECT_EQ(XNTest::Narrow(ids.name(0)), XNTest::Narrow(SoundNameOf(id)));

  // Shuffling never gives the entry just played, and reaches every other.
  GlobalRandom = Random(12345, 678);
  std::set<Int> seen;
  three.pos = 0;
  for (int i = 0; i < 3000; i++) {
    const Int before = three.pos;
    three.next(true);
    ASSERT_NE(three.pos, before);
    ASSERT_TRUE(three.pos >= 0 && three.pos < 3);
    seen.insert(three.pos);
  }
  EXPECT_EQ(seen.size(), 3u);
  three.pos = 7;  // outside: a random entry when shuffling
  const Int drawn = three.song(-1, true);
  EXPECT_TRUE(drawn == a || drawn == b || drawn == big_a);
}

TEST_F(MusicPlayers, OneSongPlaylistRestartsNearItsEndWithACrossFade) {
  Playlist list;
  const Str a = song("a.wav", 20);
  list.add(a);
  Music.setPlaylist(&list);
  run(1);
  ASSERT_TRUE(Music.soundCur.playing());
  SoundVoice *first = MusicVoiceOf(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->group, SOUND_GROUP_MUSIC);
  EXPECT_EQ(first->fade, 1);  // faded in over half a second

  Music.soundCur.time(16.5f);
  run(0.1);  // the time is taken up; 3.4 s left
  EXPECT_EQ(Music.songPrev, -1);
  run(0.7);  // now 3 s or less are left: the song starts again from its beginning
  EXPECT_EQ(Music.songCur, MusicSongIndex(a));
  EXPECT_EQ(Music.songPrev, MusicSongIndex(a));
  ASSERT_TRUE(Music.soundPrev.playing());
  EXPECT_LT(Music.soundPrev.time(), 17.2f);
  EXPECT_GT(Music.soundPrev.time(), 16.9f);
  EXPECT_LT(Music.soundCur.time(), 0.5f);
  EXPECT_TRUE(Music.soundCur.playing());
  run(3.2);  // the old one faded out over 3 s and stopped itself
  EXPECT_FALSE(Music.soundPrev.is());
  EXPECT_TRUE(Music.soundCur.playing());
  EXPECT_NEAR(Music.soundCur.time(), 3.3f, 0.3f);
}

TEST_F(MusicPlayers, SwitchingAwayAndBackResumesFadingInFromItsLevel) {
  const Str a = song("a.wav", 20), b = song("b.wav", 20);
  Music.play(MusicSongIndex(a), 1);
  run(2);
  SoundVoice *first = MusicVoiceOf(a);
  ASSERT_NE(first, nullptr);
  Music.play(MusicSongIndex(b), 1);
  run(1);
  EXPECT_NEAR(first->fade, 2 / 3.0f, 0.05f);  // a third of the 3 s fade-out gone
  const Flt level = first->fade;
  Music.play(MusicSongIndex(a), 1);  // back within the fade-out: the same record continues
  EXPECT_EQ(MusicVoiceOf(a), first);
  EXPECT_EQ(first->fade, level);  // from its current level up
  EXPECT_GT(first->fadeSpeed, 0);
  EXPECT_EQ(Music.songCur, MusicSongIndex(a));
  EXPECT_EQ(Music.songPrev, MusicSongIndex(b));
  EXPECT_LT(MusicVoiceOf(b)->fadeSpeed, 0);
  run(0.5);
  EXPECT_EQ(first->fade, 1);
  EXPECT_NEAR(Music.soundCur.time(), 3.5f, 0.2f);  // never went back to its start

  Music.play(MusicSongIndex(a), 1);  // the current song wanted again: it keeps playing
  EXPECT_EQ(MusicVoiceOf(a), first);
  Music.play(-1, 1);  // no song: everything fades out
  EXPECT_LT(first->fadeSpeed, 0);
  run(3.2);
  EXPECT_FALSE(Music.soundCur.is());
  EXPECT_FALSE(Music.soundPrev.is());
}

TEST_F(MusicPlayers, ResumesWhereLeftOrFromTheStartNearTheEnd) {
  const Str l = song("long.wav", 180), b = song("b.wav", 20), c = song("c.wav", 20);
  Music.play(MusicSongIndex(l), 1);
  Music.soundCur.time(60);
  run(0.1);
  Music.play(MusicSongIndex(b), 1);  // left at 1:00
  run(3.5);
  EXPECT_FALSE(Music.soundPrev.is());
  Music.play(MusicSongIndex(l), 1);
  run(0.1);
  EXPECT_NEAR(Music.soundCur.time(), 60.05f, 0.1f);

  Music.soundCur.time(175);
  run(0.1);
  Music.play(MusicSongIndex(c), 1);  // left 5 s before its end
  run(3.5);
  Music.play(MusicSongIndex(l), 1);
  run(0.1);
  EXPECT_LT(Music.soundCur.time(), 0.3f);
  EXPECT_EQ(Music.songCur, MusicSongIndex(l));
}

TEST_F(MusicPlayers, PlaylistsChosenDeletedAndMissingFiles) {
  const Str a = song("a.wav", 20), b = song("b.wav", 20);
  Playlist kept;
  kept.add(a);
  kept.add(b);
  Music.setPlaylist(&kept, 1);
  EXPECT_EQ(Music.songCur, MusicSongIndex(b));
  run(0.2);
  const Int records = SoundVoices.elms();
  Music.setPlaylist(&kept);  // the current playlist, no song given: nothing
  EXPECT_EQ(SoundVoices.elms(), records);
  EXPECT_EQ(Music.songCur, MusicSongIndex(b));

  {
    Playlist gone;
    gone.add(a);
    Music.setPlaylist(&gone);
    EXPECT_EQ(Music.songCur, MusicSongIndex(a));
  }
  EXPECT_EQ(Music.playlist, nullptr);
  run(0.1);
  Music.soundCur.time(18);
  run(0.3);  // near the end without a playlist: everything fades out
  EXPECT_LT(MusicVoiceOf(a)->fadeSpeed, 0);
  run(3.2);
  EXPECT_FALSE(Music.soundCur.is());

  // A song whose file does not open ends at once; the next update moves on.
  Playlist broken;
  broken.add(Str((folder / "missing.wav").c_str()));
  broken.add(b);
  Music.setPlaylist(&broken, 0);
  EXPECT_EQ(Music.songCur, MusicSongIndex(Str((folder / "missing.wav").c_str())));
  run(0.3);
  EXPECT_EQ(Music.songCur, MusicSongIndex(b));
  EXPECT_TRUE(Music.soundCur.playing());

  // The ambient player's songs play in their own group.
  Ambient.play(MusicSongIndex(a), 0.5f);
  SoundVoice *ambient = MusicVoiceOf(a);
  ASSERT_NE(ambient, nullptr);
  EXPECT_EQ(ambient->group, SOUND_GROUP_AMBIENT);
  EXPECT_EQ(ambient->volume, 0.5f);
}
