// BoneMap: building, comparing, remapping, renaming, reordering and the two file forms.
#include "animation/BoneMap.h"

#include <array>
#include <cstring>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// A skeleton bone's name, cut at 31 bytes when its field holds no terminator.
void BoneMapBoneName(const SkelBone &bone, Char8 *out) {  // out holds 32 bytes
  // A fixed 31 bytes are copied whatever the name's length; bytes behind an earlier terminator
  // come along, but string reads stop before them.
  std::memcpy(out, bone.name, 31);
  out[31] = 0;
}
}  // namespace

void BoneMap::del() {
  entries_.del();
  names_.del();
}

// Works in two passes: the first sums the name lengths with their terminators, the second copies
// each name and notes where it starts. "Hip" and "Leg" give offsets 0 and 4 in an 8-byte block. A
// null name is stored as an empty one and takes one byte.
void BoneMap::build(const Byte *parents, CChar8 *const *names, Int n) {
  Long size = 0;
  for (Int i = 0; i < n; i++) size += Long(std::strlen(names[i] ? names[i] : "")) + 1;
  Mems<Entry> entries;
  Mems<Char8> block;
  entries.setNum(n);
  block.setNum(n ? Int(size) : 0);
  Int at = 0;
  for (Int i = 0; i < n; i++) {
    CChar8 *name = names[i] ? names[i] : "";
    Int len = Int(std::strlen(name));
    entries[i] = Entry{parents[i], at};
    std::memcpy(block.data() + at, name, size_t(len) + 1);
    at += len + 1;
  }
  // The members are replaced last, after the names have been read, so the incoming pointers may
  // point into this map's own block.
  entries_ = static_cast<Mems<Entry> &&>(entries);
  names_ = static_cast<Mems<Char8> &&>(block);
}

void BoneMap::create(const Skeleton &skel) {
  Int n = skel.bones.elms();
  std::vector<Byte> parents(static_cast<size_t>(n));
  std::vector<CChar8 *> names(static_cast<size_t>(n));
  // Sized once before the loop, because names keeps pointers into these buffers and a later growth
  // would leave them dangling.
  std::vector<std::array<Char8, 32>> bounded(static_cast<size_t>(n));
  for (Int i = 0; i < n; i++) {
    parents[size_t(i)] = skel.bones[i].parent;
    BoneMapBoneName(skel.bones[i], bounded[size_t(i)].data());
    names[size_t(i)] = bounded[size_t(i)].data();
  }
  build(parents.data(), names.data(), n);
}

// The unsigned comparison turns a negative i into a huge value, so one test refuses both ends.
CChar8 *BoneMap::name(Int i) const { return UInt(i) < UInt(count()) ? names_.data() + entries_[i].nameOffset : nullptr; }

Bool BoneMap::same(const Skeleton &skel) const {
  if (count() != skel.bones.elms()) return false;
  for (Int i = 0; i < count(); i++) {
    const SkelBone &b = skel.bones[i];
    Char8 bone_name[32];
    // The bone's name is cut just as create cut it, so a field without a terminator still compares
    // equal to its own entry.
    BoneMapBoneName(b, bone_name);
    if (entries_[i].parent != b.parent || Compare(name(i), bone_name)) return false;
  }
  return true;
}

// The table grows in step with the entries, so an entry without a bone can read its parent's
// finished result. If entry 1 maps to 7 and its child 2 is not found, 2 also gets 7, and a child
// of 2 missing as well inherits 7 in turn.
void BoneMap::remap(const Skeleton &skel, const Memp<Byte> &old_to_new) const {
  old_to_new.clear();
  for (Int i = 0; i < count(); i++) {
    Int found = skel.findBoneI(name(i));
    Byte result;
    if (found >= 0 && found < 255) {
      result = Byte(found);
    } else if (found >= 255) {
      result = 255;  // beyond what a bone byte can name
    } else {
      Int p = entries_[i].parent;
      result = p < old_to_new.elms() ? *old_to_new[p] : Byte(255);
    }
    old_to_new.New() = result;
  }
}

Bool BoneMap::rename(CChar8 *src, CChar8 *dest) {
  Int found = -1;
  for (Int i = count() - 1; i >= 0; i--)
    if (!Compare(name(i), src ? src : "")) {
      found = i;
      break;
    }
  if (found < 0) return false;
  std::vector<Byte> parents(static_cast<size_t>(count()));
  std::vector<CChar8 *> names(static_cast<size_t>(count()));
  for (Int i = 0; i < count(); i++) {
    parents[size_t(i)] = entries_[i].parent;
    names[size_t(i)] = i == found ? dest : name(i);
  }
  BoneMap renamed;
  // Built in a separate map because the name pointers, and perhaps dest, point into this one's
  // block, which must live until the copy is done.
  renamed.build(parents.data(), names.data(), count());
  *this = static_cast<BoneMap &&>(renamed);
  return true;
}

void BoneMap::reorder(const Memp<Byte> &old_to_new) {
  if (!count()) return;
  Int table = old_to_new.elms();
  std::vector<Int> new_to_old;
  // Inverts the table from its end, so when two old entries share a new index the lower old one is
  // written last and wins. The table 0, 2, 2 gives new_to_old 0, -1, 1: new entry 1 is a gap.
  for (Int n = table - 1; n >= 0; n--) {
    Byte to = *old_to_new[n];
    if (to == 255) continue;
    if (Int(new_to_old.size()) <= to) new_to_old.resize(size_t(to) + 1, -1);
    new_to_old[to] = n;
  }
  Int n = Int(new_to_old.size());
  std::vector<Byte> parents(static_cast<size_t>(n), 255);
  std::vector<CChar8 *> names(static_cast<size_t>(n), "");
  for (Int j = 0; j < n; j++) {
    Int old = new_to_old[size_t(j)];
    // Catches the -1 of a gap as well as table rows beyond the entries; both keep the empty name
    // and parent 255 set above.
    if (UInt(old) >= UInt(count())) continue;
    names[size_t(j)] = name(old);
    Int p = entries_[old].parent;
    // Parents are old indices too and go through the same table; a dropped parent yields 255
    // straight from it.
    parents[size_t(j)] = p < table ? *old_to_new[p] : Byte(255);
  }
  BoneMap ordered;
  ordered.build(parents.data(), names.data(), n);
  *this = static_cast<BoneMap &&>(ordered);
}

Bool BoneMap::save(File &f) const {
  f.putVarUInt(UInt(count()));
  // An empty map is the count alone, and read returns right after a zero count, so both sides must
  // keep this rule.
  if (count()) {
    f.putVarUInt(UInt(namesSize()));
    for (const Entry &e : entries_) {
      f.putByte(e.parent);
      f.putVarUInt(UInt(e.nameOffset));
    }
    f.putN(names_.data(), namesSize());
  }
  return f.ok();
}

Bool BoneMap::saveOld(File &f) const {
  f.putInt(count());
  if (count()) {
    f.putInt(namesSize());
    for (const Entry &e : entries_) f.putPacked(e.parent, e.nameOffset);
    f.putN(names_.data(), namesSize());
  }
  return f.ok();
}

Bool BoneMap::load(File &f) { return read(f, false); }
Bool BoneMap::loadOld(File &f) { return read(f, true); }

Bool BoneMap::read(File &f, Bool old) {
  del();
  // Held as Long so that a large unsigned count stays positive and the sum n * 2 + size is formed
  // in the wider type.
  Long n = old ? Long(f.getInt()) : Long(f.getVarUInt());
  if (!f.ok() || n < 0) return del(), false;
  if (!n) return true;
  Long size = old ? Long(f.getInt()) : Long(f.getVarUInt());
  // Each entry takes at least two bytes and each name one: both must fit what is left.
  if (!f.ok() || size < n || n * 2 + size > f.left()) return del(), false;
  // Memory is sized by the file's numbers from here on, after the check above: with 10 bytes left,
  // n 4 and size 4 would need 12 and are refused.
  std::vector<Byte> parents(static_cast<size_t>(n));
  std::vector<Long> offsets(static_cast<size_t>(n));
  for (Long i = 0; i < n; i++) {
    parents[size_t(i)] = f.getByte();
    offsets[size_t(i)] = old ? Long(f.getInt()) : Long(f.getVarUInt());
  }
  std::vector<Char8> block(static_cast<size_t>(size));
  if (!f.getN(block.data(), Int(size)) || !f.ok()) return del(), false;
  std::vector<CChar8 *> names(static_cast<size_t>(n));
  for (Long i = 0; i < n; i++) {
    Long at = offsets[size_t(i)];
    // A name must start inside the block and end there with its terminator.
    if (at < 0 || at >= size || !std::memchr(&block[size_t(at)], 0, size_t(size - at))) return del(), false;
    names[size_t(i)] = &block[size_t(at)];
  }
  // Repacks the names in entry order, so entries that shared an offset in the file each get their
  // own copy. The pointers refer to the local block, which outlives this call.
  build(parents.data(), names.data(), Int(n));
  return true;
}
}  // namespace XN
