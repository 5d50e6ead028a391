// The saved form of a sound handle. The 50-byte record is written and read field by field in
// little-endian order, so files move between machines and builds unchanged.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "file/File.h"
#include "platform/UID.h"
#include "sound/SoundHandle.h"
#include "sound/SoundVoice.h"

namespace XN {
namespace {
// Flags and group take one byte each, then come six single floats and two vectors, twelve floats
// in all: 2 + 12 * 4 = 50.
constexpr Int RecordSize = 50;
enum RecordFlag : Byte { Is3D = 1, Looping = 2, Playing = 4 };
// Offsets in the record.
enum : Int { FlagsAt = 0, GroupAt = 1, TimeAt = 2, VolumeAt = 6, SpeedAt = 10, RangeAt = 14, FadeAt = 18,
             FadeSpeedAt = 22, PosAt = 26, VelAt = 38 };

// Shifting the bits out low byte first gives the same file bytes on any machine: 1.0 has the bits
// 0x3F800000 and goes out as 00 00 80 3F. GetFlt reverses this.
void PutFlt(Byte *at, Flt value) {
  UInt bits;
  std::memcpy(&bits, &value, 4);
  for (Int i = 0; i < 4; i++) at[i] = Byte(bits >> (8 * i));
}
Flt GetFlt(const Byte *at) {
  UInt bits = 0;
  for (Int i = 0; i < 4; i++) bits |= UInt(at[i]) << (8 * i);
  Flt value;
  std::memcpy(&value, &bits, 4);
  return value;
}
void PutVec(Byte *at, const Vec &v) {
  PutFlt(at, v.x);
  PutFlt(at + 4, v.y);
  PutFlt(at + 8, v.z);
}
Vec GetVec(const Byte *at) { return Vec(GetFlt(at), GetFlt(at + 4), GetFlt(at + 8)); }
}  // namespace

Bool Sound::save(File &f) const {
  SyncLocker lock(SoundVoiceLock);
  const SoundVoice *v = live();
  // A finished record is saved like an empty handle, as a single zero byte.
  if (!v || v->finished) {
    f.putByte(0);
    return f.ok();
  }
  f.putByte(1).putVarUInt(0).putNameOrIDCompact(v->name);
  // load tests the name in the same way, so the two must agree on when the 50 bytes follow.
  if (v->name.length()) {
    Byte r[RecordSize];
    r[FlagsAt] = Byte((v->is3D ? Is3D : 0) | (v->loop ? Looping : 0) | (v->playing ? Playing : 0));
    r[GroupAt] = v->group;
    PutFlt(r + TimeAt, v->loadTime());
    PutFlt(r + VolumeAt, v->volume);
    PutFlt(r + SpeedAt, v->speed);
    PutFlt(r + RangeAt, v->range);
    PutFlt(r + FadeAt, v->fade);
    PutFlt(r + FadeSpeedAt, v->fadeSpeed);
    PutVec(r + PosAt, v->pos);
    PutVec(r + VelAt, v->vel);
    f.put(r, RecordSize);
  }
  return f.ok();
}

Bool Sound::load(File &f) {
  // Letting go first means that each early return below leaves the handle empty.
  del();
  if (!f.getByte()) return f.ok();
  if (!SoundInitialised) return false;
  SyncLocker lock(SoundVoiceLock);
  if (f.getVarUInt() != 0) return false;
  Str name;
  f.getRefCompact(name);
  if (!f.ok()) return false;
  if (!name.length()) return true;
  Byte r[RecordSize];
  if (!f.getRaw(r, RecordSize)) return false;
  // All twelve floats are checked before New, so a bad record never puts a voice in the list.
  for (Int at = TimeAt; at < RecordSize; at += 4)
    if (!std::isfinite(GetFlt(r + at))) return false;
  SoundVoice &v = SoundVoices.New();
  // Set before the setters below, which reach the record through this handle and do nothing on an
  // empty one.
  voice_ = &v;
  v.name = name;
  v.is3D = r[FlagsAt] & Is3D;
  // A group byte beyond the last group is lowered to it: 200 becomes 3.
  v.group = Byte(std::min<Int>(r[GroupAt], 3));
  v.actualSpeed = v.computeSpeed();
  v.fade = std::clamp(GetFlt(r + FadeAt), 0.0f, 1.0f);
  v.fadeSpeed = GetFlt(r + FadeSpeedAt);
  v.loop = r[FlagsAt] & Looping;
  // The public setters give values from the file the same clamping as a caller's and raise their
  // change bits.
  time(GetFlt(r + TimeAt));
  volume(GetFlt(r + VolumeAt));
  speed(GetFlt(r + SpeedAt));
  range(GetFlt(r + RangeAt));
  pos(GetVec(r + PosAt));
  vel(GetVec(r + VelAt));
  v.playing = r[FlagsAt] & Playing;
  return true;
}
}  // namespace XN
