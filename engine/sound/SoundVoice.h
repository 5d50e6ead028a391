#pragma once
// SoundVoice: the sound core's record of one playing sound, and the core's state that sound
// handles (Sound) reach: the started flag, the list of records and the lock that guards it.
//
// A record holds the settings a handle gives a sound, the flags a handle reads, its stream and,
// while it is audible, its output buffer. The main thread creates, copies and releases records
// under SoundVoiceLock; the sound thread (SoundCore.h) ages, ranks and removes them under the
// same lock, and refills the audible ones' buffers without it, stopping those whose end has
// played. Everything a handle reads or writes while the thread runs (the flags and values it sets,
// `finished`, `time`, `changes`) is read and written atomically: a value is stored before its bit
// is set. What a record was made with (name, source, group, 3D flag) stays until it is removed.
#include <atomic>
#include <memory>

#include "base/Types.h"
#include "math/Vec.h"
#include "memory/Memx.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundStreamInfo.h"
#include "sound/SoundVolume.h"
#include "string/Str.h"
#include "base/Atomic.h"
#include "thread/SyncLock.h"

namespace XN {
// Bits of SoundVoice::changes: values the sound thread has still to apply, and the release.
enum SOUND_CHANGE : Int {
  SOUND_CHANGE_POS = 0x001,
  SOUND_CHANGE_VEL = 0x002,
  SOUND_CHANGE_RANGE = 0x008,
  SOUND_CHANGE_VOLUME = 0x010,
  SOUND_CHANGE_SPEED = 0x020,
  SOUND_CHANGE_TIME = 0x040,          // time was set
  SOUND_CHANGE_TIME_SETTING = 0x080,  // time is being set (raised before the value is stored)
  SOUND_CHANGE_DELETE = 0x100,        // the handle let go: the next pass removes the record
  SOUND_CHANGE_AUTO_DELETE = 0x200,   // no handle: the record goes when the sound ends
};

class SoundStream;
struct SoundDataSource;

// A position or velocity shared with the sound thread, each coordinate read and written
// atomically. A reader racing a store may see coordinates of both vectors; the change bit raised
// after the store makes the thread read it again.
struct SoundSharedVec {
  std::atomic<Flt> x{0}, y{0}, z{0};

  SoundSharedVec &operator=(const Vec &v) {
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
  }
  SoundSharedVec &operator=(const SoundSharedVec &v) { return *this = Vec(v); }
  operator Vec() const { return Vec(x, y, z); }
};

// A stream's kind and format, copied together.
struct SoundFormat {
  SoundStreamInfo info;
  Byte kind = 0;  // SOUND_CODEC
};

struct SoundVoice {
  std::atomic<Bool> playing{false};   // should be heard and advance
  Bool started = false;               // its buffer was filled and plays
  std::atomic<Bool> loop{false};      // wraps at the end of the stream
  Bool is3D = false;                  // positioned in 3D
  Bool streamOpened = false;          // the stream was opened, or its opening tried
  std::atomic<Bool> finished{false};  // ended or stopped; never plays again
  Byte lastHalf = 255;        // the buffer half written last; 255: none
  Byte endCountdown = 0;      // halves of silence still to play after the stream's end
  Byte group = SOUND_GROUP_FX;
  Long rawPos = 0;            // byte of the stream written next; negative: leading silence
  Int changes = 0;            // SOUND_CHANGE bits, atomic
  std::atomic<Flt> volume{1};     // 0..1
  std::atomic<Flt> speed{1};      // >= 0, 1 = normal
  Flt actualSpeed = 1;            // speed, times the time speed for the effect and user groups
  std::atomic<Flt> range{1};      // 3D distance within which the sound is at full volume
  Flt time = 0;                   // playback position in seconds, through loadTime and storeTime
  std::atomic<Flt> fade{1};       // 0..1
  std::atomic<Flt> fadeSpeed{0};  // fade change per second
  Flt priority = -1;              // audibility, computed by each pass
  SoundSharedVec pos, vel;
  Str name;                   // the sound's file name
  SoundDataSource *source = nullptr;    // the program's samples when there is no name
  std::unique_ptr<SoundStream> stream;  // the decoder, opened on first use
  SoundBuffer buffer;                   // the output buffer while audible

  SoundVoice();
  ~SoundVoice();  // stops
  SoundVoice(const SoundVoice &) = delete;
  SoundVoice &operator=(const SoundVoice &) = delete;

  // Gives this record src's settings as the handle's setters would: each value that the sound
  // thread applies raises its change bit when it differs from this record's, after all are stored.
  void copySettings(const SoundVoice &src);
  void release() { AtomicSetBits(changes, SOUND_CHANGE_DELETE); }
  // time, read and written atomically (the sound thread replaces it by compare-exchange).
  Flt loadTime() const;
  void storeTime(Flt t);

  // The values of a new record, keeping streamOpened, finished, changes and what the record was
  // made with (name, group, 3D flag), which handles may still read.
  void reset();
  // Ends the sound: finished, buffer released, stream closed under SoundStreamLock (a source the
  // stream never took gets its del), fields reset; an auto-delete record is marked for removal.
  void stop();
  // Opens the stream on first use: by name outside any lock (the first opener of two racing
  // threads wins; a record stopped meanwhile keeps its closed stream), else from the source; an
  // empty stream when that fails.
  SoundStream &getStream();
  // The stream's kind and format, opening it on first use; copied under SoundStreamLock, so a
  // thread's stop cannot close the stream halfway through (a stopped record gives zeros).
  SoundFormat format();
  // speed, times the time speed for the effect and user groups.
  Flt computeSpeed() const;

  // Keeps the buffer playing (SoundVoiceRefill.cpp): creates it on first use, applies the
  // changed settings, then writes the half the play cursor left with the stream's data, silence
  // before its start and after its end, wrapping a looping stream. Stops the voice when the
  // buffer cannot be made or the stream's end has played out. thread is the refill thread's
  // index.
  void refill(Int thread);
  // Byte position in the stream of the sample being heard (rawPos before the first fill),
  // wrapped into the stream for a looping voice.
  Long playPos();
  // Times are clamped to +-TimeLimit seconds: every byte position stays far inside 64 bits.
  static constexpr Flt TimeLimit = 1e7f;
  // Moves rawPos to the sample frame at t seconds (clamped to +-TimeLimit; NaN counts as 0) and
  // returns it; a seek back before the end revives a voice whose end was being played out.
  // Without a buffer nothing is stored and the result is 0.
  Long rawFromTime(Flt t);
  Flt timeNow();  // playPos in seconds, 0 without a buffer
  Flt frac();     // playPos / the stream's size, 0 for a stream without size
  // One pass's ageing by dt seconds: the fade, the release, the priority. False when the
  // record is to be removed.
  Bool update(Flt dt);

 private:
  void applyChanges(Int taken);
  Bool cursorCheck();        // fills the other half once the cursor entered the last one
  Bool fillHalf(Int half);   // false once the half that held the stream's end has played
  void fill(Byte *data, Long size);
  void wrap(Long length);    // rawPos into 0..length-1 for a looping voice
};

// The order refill applies the changed settings in (SOUND_CHANGE bits, ending with 0); the
// editor's build sets the speed before the volume, the tutorial's after it.
const Int *SoundChangeOrder();

// Set while the sound system runs (from its start to its shut-down); handles touch no record
// while it is clear.
extern Bool SoundInitialised;
extern SyncLock SoundVoiceLock;        // guards SoundVoices and the creation of records
extern SyncLock SoundStreamLock;       // guards a record's stream swap and its deletion
// Priority added per group, and to a record whose buffer plays.
extern Flt SoundGroupBonus[4];
extern Flt SoundPlayingBonus;
extern Memx<SoundVoice> SoundVoices;  // every record, in blocks of 32
}  // namespace XN
