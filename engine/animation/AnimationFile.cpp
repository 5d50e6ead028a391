// The "ANIM" file of animations: versions 0-8 read, 8 written. Key records of version 8 lie in
// the file as in memory (AnimKeys.h pins their layout); older records carry extra data that is
// dropped, and retired 36-byte lists are passed over. Every count is checked against the bytes
// left before anything is allocated; names from files are terminated in their last byte.
#include <bit>

#include "animation/Animation.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "string/Str.h"

namespace XN {
namespace {
static_assert(std::endian::native == std::endian::little);

constexpr UInt AnimMagic = 0x4D494E41;  // "ANIM"
constexpr UInt AnimVersion = 8;
constexpr Int SkippedRecordSize = 36;
// Legacy key records: time and value, then bytes no longer used.
constexpr Int LegacyOrnSize = 52, LegacyVecSize = 28, UniformScaleSize = 12;

Bool Fits(const File &f, Long count, Long record_size) { return count * record_size <= f.left(); }

// count records of record_size bytes into keys: each key is the record's first bytes (time,
// then value), the rest of the record is dropped.
template <typename Key> Bool ReadKeys(File &f, Mems<Key> &keys, UInt count, Int record_size) {
  keys.del();
  if (!Fits(f, count, record_size)) return false;
  keys.setNumUnconstructed(Int(count));
  if (record_size == Int(sizeof(Key))) return f.getRaw(keys.data(), Int(count) * record_size);
  for (Key &key : keys) {
    if (!f.getRaw(&key, Int(sizeof(Key)))) return false;
    f.getBytes(nullptr, record_size - Int(sizeof(Key)));
  }
  return true;
}

// Version 4's scale keys: time and one offset for all three axes.
Bool ReadUniformScales(File &f, Mems<AnimKeys::Scale> &keys, UInt count) {
  keys.del();
  if (!Fits(f, count, UniformScaleSize)) return false;
  keys.setNumUnconstructed(Int(count));
  for (AnimKeys::Scale &key : keys) {
    Flt record[3];
    if (!f.getRaw(record, UniformScaleSize)) return false;
    key.time = record[0];
    key.scale = Vec(record[1], record[1], record[1]);
  }
  return true;
}

Bool Skip(File &f, UInt count) {
  if (!Fits(f, count, SkippedRecordSize)) return false;
  f.getBytes(nullptr, Int(count) * SkippedRecordSize);
  return true;
}

// The key set of a version from 3 on.
Bool ReadKeySet(File &f, AnimKeys &k, UInt version) {
  if (version >= 8) {
    UInt orns = f.getVarUInt();
    if (!ReadKeys(f, k.orns, orns, Int(sizeof(AnimKeys::Orn)))) return false;
    UInt poss = f.getVarUInt();
    if (!ReadKeys(f, k.poss, poss, Int(sizeof(AnimKeys::Pos)))) return false;
    UInt scales = f.getVarUInt();
    return ReadKeys(f, k.scales, scales, Int(sizeof(AnimKeys::Scale))) && f.ok();
  }
  if (version >= 6) {
    UInt orns = f.getVarUInt();
    if (!ReadKeys(f, k.orns, orns, LegacyOrnSize) || !Skip(f, f.getVarUInt())) return false;
    UInt poss = f.getVarUInt();
    if (!ReadKeys(f, k.poss, poss, LegacyVecSize)) return false;
    UInt scales = f.getVarUInt();
    return ReadKeys(f, k.scales, scales, LegacyVecSize) && Skip(f, f.getVarUInt()) && f.ok();
  }
  // Versions 3-5: 16-bit counts of orientations, a skipped list and positions; version 4 adds
  // uniform scales, version 5 scales and a second skipped list.
  UShort c[5] = {};
  if (!f.get(c, version == 3 ? 6 : version == 4 ? 8 : 10)) return false;
  if (!ReadKeys(f, k.orns, c[0], LegacyOrnSize) || !Skip(f, c[1]) || !ReadKeys(f, k.poss, c[2], LegacyVecSize)) return false;
  if (version == 4) return ReadUniformScales(f, k.scales, c[3]);
  return version == 3 || (ReadKeys(f, k.scales, c[3], LegacyVecSize) && Skip(f, c[4]));
}

// The fewest bytes a bone of a version takes in the file.
constexpr Int MinBoneSize(UInt version) {
  constexpr Int sizes[] = {18, 20, 22, 38, 40, 42, 6, 9, 7};
  return sizes[version];
}
constexpr Int EventSize(UInt version) { return version <= 2 ? 20 : Int(sizeof(AnimEvent)); }

Bool ReadBone(File &f, AnimBone &b, UInt version) {
  if (version <= 2) {
    // 16-bit counts of orientations, (version 2) a skipped list and (from version 1) positions,
    // then a 16-byte name.
    UShort c[3] = {};
    f.get(c, 2 * Int(version + 1));
    f.get(b.name, 16);
    UInt skipped = version == 2 ? c[1] : 0, poss = version == 2 ? c[2] : c[1];
    return ReadKeys(f, b.keys.orns, c[0], LegacyOrnSize) && Skip(f, skipped) && ReadKeys(f, b.keys.poss, poss, LegacyVecSize);
  }
  if (version <= 5) {
    f.get(b.name, BoneNameSize);
    b.name[BoneNameSize - 1] = 0;
  } else {
    f.getStr(b.name, BoneNameSize);
    if (version >= 7) {
      f.get(b.type);
      f.get(b.typeIndex);
      f.get(b.typeSub);
    }
  }
  return f.ok() && ReadKeySet(f, b.keys, version);
}

Bool ReadEvents(File &f, Mems<AnimEvent> &events, UInt count, UInt version) {
  if (!Fits(f, count, EventSize(version))) return false;
  events.setNum(Int(count));
  for (AnimEvent &e : events) {
    f.get(e.name, version <= 2 ? 16 : BoneNameSize);
    f.get(e.time);
    e.name[BoneNameSize - 1] = 0;
  }
  return f.ok();
}

Bool ReadAnimation(File &f, Animation &a, UInt version) {
  if (!f.ok() || version > AnimVersion) return false;
  UInt bone_count, event_count = 0;
  if (version <= 5) {
    // Versions 0 and 1 begin with a byte of their own; the byte after the flags is not used.
    Byte skipped;
    if (version <= 1) f.get(skipped);
    UShort counts[2] = {};
    f.get(counts);
    f.get(a.flags);
    f.get(skipped);
    f.get(a.length);
    bone_count = counts[0];
    event_count = counts[1];
    if (!f.ok() || !Fits(f, 1, Long(bone_count) * MinBoneSize(version) + Long(event_count) * EventSize(version))) return false;
    if (version >= 3 && !ReadKeySet(f, a.keys, version)) return false;
  } else {
    f.get(a.flags);
    f.get(a.length);
    if (!f.ok() || !ReadKeySet(f, a.keys, version)) return false;
    bone_count = f.getVarUInt();
    if (!f.ok() || !Fits(f, bone_count, MinBoneSize(version))) return false;
  }
  a.bones.setNum(Int(bone_count));
  for (AnimBone &b : a.bones)
    if (!ReadBone(f, b, version)) return false;
  if (version >= 6) event_count = f.getVarUInt();
  return f.ok() && ReadEvents(f, a.events, event_count, version);
}

void WriteKeySet(File &f, const AnimKeys &k) {
  f.putVarUInt(UInt(k.orns.elms()));
  for (const AnimKeys::Orn &o : k.orns) f.putPacked(o.time, o.orn.dir.x, o.orn.dir.y, o.orn.dir.z, o.orn.perp.x, o.orn.perp.y, o.orn.perp.z);
  f.putVarUInt(UInt(k.poss.elms()));
  for (const AnimKeys::Pos &p : k.poss) f.putPacked(p.time, p.pos.x, p.pos.y, p.pos.z);
  f.putVarUInt(UInt(k.scales.elms()));
  for (const AnimKeys::Scale &s : k.scales) f.putPacked(s.time, s.scale.x, s.scale.y, s.scale.z);
}
}  // namespace

Bool Animation::load(File &f) {
  del();
  if (f.getUInt() == AnimMagic && ReadAnimation(f, *this, f.getVarUInt()) && f.ok()) return true;
  del();
  return false;
}

Bool Animation::save(File &f) const {
  const Byte head[5] = {'A', 'N', 'I', 'M', Byte(AnimVersion)};
  f.put(head, 5);
  f.putPacked(flags, length);
  WriteKeySet(f, keys);
  f.putVarUInt(UInt(bones.elms()));
  for (const AnimBone &b : bones) {
    f.putStr(b.name);
    f.putPacked(b.type, b.typeIndex, b.typeSub);
    WriteKeySet(f, b.keys);
  }
  f.putVarUInt(UInt(events.elms()));
  for (const AnimEvent &e : events) {
    f.put(e.name, BoneNameSize);
    f.put(e.time);
  }
  return f.ok();
}

Bool Animation::save(const Str &name) const {
  return SaveFile(name, [this](File &f) { return save(f); });
}

Bool Animation::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void Animation::loadOrFail(const Str &name) {
  if (!load(name)) ErrorExit(LanguageText(Str("Can't load Animation \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać Animacji \"") + name + "\""));
}
}  // namespace XN
