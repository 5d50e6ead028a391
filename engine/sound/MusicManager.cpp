/*
 * Runs each player as a pair of handles, current and previous, with their song indices. A change
 * of song pushes the current pair into the previous one, where it fades out while the new song
 * fades in. Positions are saved to the shared song list whenever a playing song is faded out or
 * stopped, and read back when it starts anew.
 */
#include "sound/MusicManager.h"

#include <utility>

#include "sound/Playlist.h"

namespace XN {
MusicManager Music(SOUND_GROUP_MUSIC), Ambient(SOUND_GROUP_AMBIENT);

// The handles take the voice lock inside MusicLock.

void MusicManager::save(const Sound &sound, Int song) const { MusicSongSave(song, sound.raw()); }

void MusicManager::stopPrev() {
  if (soundPrev.playing()) save(soundPrev, songPrev);
  soundPrev.del();
  songPrev = -1;
}

void MusicManager::fadeOutPrev() {
  if (!soundPrev.playing()) return;
  save(soundPrev, songPrev);
  soundPrev.fadeOut(fadeOutTime);
}

void MusicManager::fadeOutCur() {
  if (!soundCur.playing()) return;
  save(soundCur, songCur);
  soundCur.fadeOut(fadeOutTime);
}

// Handle and index must move together, or a later save would store the position under the wrong
// song.
void MusicManager::swap() {
  soundPrev.swap(soundCur);
  std::swap(songPrev, songCur);
}

void MusicManager::startCur(Int song, Flt volume) {
  soundCur.create(MusicSongName(song), false, volume, group);
  soundCur.fadeInFromSilence(fadeInTime);
  songCur = song;
}

void MusicManager::play(Int song, Flt volume) {
  SyncLocker lock(MusicLock);
  if (!MusicSongName(song).length()) {
    fadeOutPrev();
    fadeOutCur();
    return;
  }
  if (song == songCur && soundCur.playing()) {
    // With minRemaining at 10, a 200-second song at 195 has 5 left and restarts; at 150 it just
    // fades back in.
    if (soundCur.length() - soundCur.time() < minRemaining) {  // too near its end: again from the start
      stopPrev();
      swap();
      fadeOutPrev();
      startCur(song, volume);
      soundCur.play();
    } else {
      soundCur.fadeIn(fadeInTime);
    }
    return;
  }
  if (song == songPrev && soundPrev.playing()) {  // the song fading out is wanted again
    swap();
    fadeOutPrev();
    soundCur.fadeIn(fadeInTime);
    return;
  }
  // The previous slot is emptied first, saving its position, because swap then hands that handle
  // to startCur for the new song.
  stopPrev();
  swap();
  fadeOutPrev();
  startCur(song, volume);
  // The saved position is set before the length test, which measures what would remain from there,
  // and before playback begins.
  soundCur.raw(MusicSongSaved(song));
  if (soundCur.length() - soundCur.time() < minRemaining) soundCur.raw(0);
  soundCur.play();
}

void MusicManager::next() {
  SyncLocker lock(MusicLock);
  // play takes MusicLock again while it is held here, so the lock must stay re-entrant for its
  // owner.
  if (playlist) play(playlist->next(shuffle), playlist->volume);
  else play(-1, 1);
}

void MusicManager::setPlaylist(Playlist *list, Int song) {
  SyncLocker lock(MusicLock);
  if (list == playlist && song < 0) return;
  playlist = list;
  if (list) play(list->song(song, shuffle), list->volume);
  else play(-1, 1);
}

void MusicManager::setPlaylistOnly(Playlist *list) {
  SyncLocker lock(MusicLock);
  playlist = list;
}

void MusicManager::update() {
  SyncLocker lock(MusicLock);
  if (songCur >= 0 && soundCur.length() - soundCur.time() <= fadeOutTime) next();
}

void MusicManager::release() {
  SyncLocker lock(MusicLock);
  soundPrev.del();
  soundCur.del();
  songPrev = songCur = -1;
}

Str MusicManager::name() const {
  SyncLocker lock(MusicLock);
  return soundCur.name();
}

UID MusicManager::id() const {
  SyncLocker lock(MusicLock);
  return soundCur.id();
}

Flt MusicManager::length() const {
  SyncLocker lock(MusicLock);
  return soundCur.length();
}

Flt MusicManager::time() const {
  SyncLocker lock(MusicLock);
  return soundCur.time();
}

void MusicUpdate() {
  Music.update();
  Ambient.update();
}

void MusicShut() {
  // Both players drop their song indices before the list these refer to is freed.
  Music.release();
  Ambient.release();
  MusicSongsDel();
}
}  // namespace XN
