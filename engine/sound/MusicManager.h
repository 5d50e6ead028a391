#pragma once
// The two background players, Music (the music volume group) and Ambient (the ambient group):
// each plays songs from its playlist one after another, cross-fading: a starting song fades in
// while the one before fades out, and the next song starts fadeOutTime seconds before the
// current one ends. A player keeps two sound handles, the current song and the previous one
// fading out (which stops itself when its fade reaches 0). A song played again continues where
// it was left (Playlist.h), from its start when less than minRemaining seconds would be left.
// The sound thread runs MusicUpdate at the start of every pass; the other operations are for the
// main thread. Every operation holds MusicLock (Playlist.h), so the thread's update never
// changes a player while the main thread does; code that reads or changes the fields directly
// holds it too while sound runs.
#include "base/Types.h"
#include "platform/UID.h"
#include "sound/SoundHandle.h"
#include "string/Str.h"

namespace XN {
class Playlist;

class MusicManager {
 public:
  explicit MusicManager(Int volume_group) : group(volume_group) {}
  MusicManager(const MusicManager &) = delete;
  MusicManager &operator=(const MusicManager &) = delete;

  // Plays the song at the volume: a song outside the list fades both handles out; the current
  // song, when playing, fades back in (or restarts with a cross-fade when less than
  // minRemaining is left); the song fading out comes back, fading in from its level; any other
  // becomes the current one, continuing where it was left.
  void play(Int song, Flt volume);
  // The playlist's next song at its volume; without a playlist everything fades out.
  void next();
  // Nothing when list is the current playlist and song < 0; otherwise plays list's song (see
  // Playlist::song), or fades out for no playlist.
  void setPlaylist(Playlist *list, Int song = -1);
  void setPlaylistOnly(Playlist *list);
  // Starts the next song once the current one has at most fadeOutTime left.
  void update();
  // Releases both handles without saving.
  void release();

  // The current song.
  Str name() const;
  UID id() const;
  Flt length() const;
  Flt time() const;

  Bool shuffle = true;
  Flt fadeInTime = 0.5f, fadeOutTime = 3, minRemaining = 10;
  Int songPrev = -1, songCur = -1;
  Sound soundPrev, soundCur;
  Int group;
  Playlist *playlist = nullptr;

 private:
  void save(const Sound &sound, Int song) const;
  void stopPrev();
  void fadeOutPrev();
  void fadeOutCur();
  void swap();
  void startCur(Int song, Flt volume);
};

extern MusicManager Music, Ambient;

// Update of Music, then of Ambient (the sound thread, at the start of each pass).
void MusicUpdate();
// Releases both players' handles and frees the song list (sound shut-down).
void MusicShut();
}  // namespace XN
