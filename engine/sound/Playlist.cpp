/*
 * Keeps the shared list of song names with their saved positions, and lets playlists choose among
 * them by index. A playlist turns names into indices when they are added, moves pos through its
 * entries, and gives the player a song index. The player then looks up the name and saved position
 * here.
 */
#include "sound/Playlist.h"

#include "math/Random.h"
#include "memory/Memb.h"
#include "sound/MusicManager.h"
#include "string/TextCompare.h"

namespace XN {
SyncLock MusicLock;

namespace {
struct MusicSong {
  Str name;
  Long savedRaw = 0;
};
Memb<MusicSong> MusicSongs;

// One comparison covers both ends, since a negative index becomes a huge unsigned value.
Bool InList(Int index, Int elms) { return UInt(index) < UInt(elms); }
}  // namespace

// Search and registration share one lock, so two threads cannot register the same name twice.
Int MusicSongIndex(const Str &name) {
  SyncLocker lock(MusicLock);
  for (Int i = 0; i < MusicSongs.elms(); i++)
    if (!ComparePath(MusicSongs[i].name, name, true)) return i;
  MusicSongs.New().name = name;
  return MusicSongs.elms() - 1;
}

Str MusicSongName(Int index) {
  SyncLocker lock(MusicLock);
  return InList(index, MusicSongs.elms()) ? MusicSongs[index].name : Str();
}

Long MusicSongSaved(Int index) {
  SyncLocker lock(MusicLock);
  return InList(index, MusicSongs.elms()) ? MusicSongs[index].savedRaw : 0;
}

void MusicSongSave(Int index, Long raw) {
  SyncLocker lock(MusicLock);
  if (InList(index, MusicSongs.elms())) MusicSongs[index].savedRaw = raw;
}

void MusicSongsDel() {
  SyncLocker lock(MusicLock);
  MusicSongs.del();
}

Playlist::~Playlist() {
  SyncLocker lock(MusicLock);
  for (MusicManager *player : {&Music, &Ambient})
    if (player->playlist == this) player->playlist = nullptr;
}

void Playlist::add(const Str &name) {
  if (!name.length()) return;
  SyncLocker lock(MusicLock);
  const Int song = MusicSongIndex(name);
  for (Int s : songs)
    if (s == song) return;
  songs.add(song);
}

void Playlist::add(const UID &id) { add(SoundNameOf(id)); }

Int Playlist::songAt(Int entry) const {
  SyncLocker lock(MusicLock);
  return InList(entry, songs.elms()) ? songs[entry] : -1;
}

Int Playlist::song(Int i, Bool shuffle) {
  const Int n = songs.elms();
  if (!InList(i, n)) i = pos;
  // Reached when pos is no valid entry either, as before the first song.
  if (!InList(i, n)) i = !n ? -1 : shuffle ? Int(GlobalRandom.below(UInt(n))) : 0;
  pos = i;
  return songAt(pos);
}

Int Playlist::next(Bool shuffle) {
  const Int n = songs.elms();
  if (n <= 1) {
    // Gives entry 0 for a single song and -1 for an empty list.
    pos = n - 1;
  } else if (pos < 0) {
    pos = shuffle ? Int(GlobalRandom.below(UInt(n))) : 0;
  } else if (shuffle) {
    const Int r = Int(GlobalRandom.below(UInt(n - 1)));
    // With 5 entries and pos 2, r is 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4.
    pos = r >= pos ? r + 1 : r;  // any entry but the current one
  } else {
    pos = (pos + 1) % n;
  }
  return songAt(pos);
}

Str Playlist::name(Int i) const { return MusicSongName(InList(i, songs.elms()) ? songs[i] : -1); }

UID Playlist::id(Int i) const {
  const Str n = name(i);
  return n.length() ? FileNameID(n) : UIDZero;
}
}  // namespace XN
