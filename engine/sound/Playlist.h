#pragma once
// Playlists of the background players (MusicManager.h) and the song list they share. Every song
// name is registered once in the song list, which also keeps the byte position where the song
// was left, so a song played again continues from there. Songs are named by their index in the
// list; an index outside it (such as -1) means no song. Names compare as the file layer compares
// paths here, case-sensitively: "a.ogg" and "A.ogg" are two files and two songs. The list only
// grows until MusicShut frees it; MusicLock guards it.
#include "base/Types.h"
#include "memory/Memc.h"
#include "platform/UID.h"
#include "string/Str.h"
#include "thread/SyncLock.h"

namespace XN {
extern SyncLock MusicLock;

// The index of the song of that name, registered first when new.
Int MusicSongIndex(const Str &name);
// The name of the song; empty outside the list.
Str MusicSongName(Int index);
// Where the song was left (bytes of decoded data), and storing it; 0 and nothing outside the
// list.
Long MusicSongSaved(Int index);
void MusicSongSave(Int index, Long raw);
// Frees the song list (shut-down).
void MusicSongsDel();

class Playlist {
 public:
  Playlist() = default;
  Playlist(const Playlist &) = delete;
  Playlist &operator=(const Playlist &) = delete;
  ~Playlist();  // the players that play from it are left without a playlist

  // Adds the song once; nothing for an empty name or the zero UID (the UID's file name).
  void add(const Str &name);
  void add(const UID &id);

  // Chooses the entry to play: i, else the one played last, else the first (a random one when
  // shuffling); stores it as the one played and returns its song, -1 for an empty list.
  Int song(Int i, Bool shuffle);
  // Advances to the next entry (with shuffle any but the current one, drawn from GlobalRandom);
  // stores it and returns its song, -1 for an empty list.
  Int next(Bool shuffle);

  // Entry i's song name, and the UID it is the file name of (zero when it is none); empty and
  // zero outside the list.
  Str name(Int i) const;
  UID id(Int i) const;

  Flt volume = 1;   // the volume its songs play at
  Int pos = -1;     // the entry played last
  Memc<Int> songs;  // song indices, each once

 private:
  Int songAt(Int entry) const;
};
}  // namespace XN
