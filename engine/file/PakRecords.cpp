// Pak: reading the header of every version field by field, checking it, and writing the
// version-3 header.
#include <cstring>

#include "file/Pak.h"
#include "memory/TempBuffer.h"
#include "string/PathFolders.h"

namespace XN {
constexpr UInt PakMagic = 0x004B4150, PakMagicAlt = 0x014B4150;  // "PAK\0", "PAK\1"
constexpr UInt PakVersion = 3;

// Where each field lies in a record of one version (byte offsets; -1: the version lacks it).
struct PakRecordForm {
  Int bytes;
  Int flags, name, parent, first_child, children_num, data_offset, data_size, data_size_compressed, data_hash,
      time, year;
};
static constexpr PakRecordForm PakRecordForms[] = {
    {36, -1, 0, 4, 8, 12, 16, 20, 20, -1, 24, 32},  // version 0: data_offset is a UInt32 position
    {48, 0, 4, 8, 12, 16, 20, 28, 28, -1, 36, 44},
    {52, 0, 4, 8, 12, 16, 20, 28, 32, -1, 40, 48},
    {49, 0, 1, 5, 9, 13, 17, 25, 29, 33, 37, 45},
};
static_assert(Elms(PakRecordForms) == PakVersion + 1);
constexpr Int PakRecordBytes = 49;

static UInt PakU32(const Byte *at) {
  UInt v;
  std::memcpy(&v, at, 4);
  return v;
}
static ULong PakU64(const Byte *at) {
  ULong v;
  std::memcpy(&v, at, 8);
  return v;
}
static void PakPut32(Byte *at, UInt v) { std::memcpy(at, &v, 4); }

// The fields of one record; the names block is not consulted here.
static void PakDecodeRecord(const Byte *r, const PakRecordForm &form, UInt data_base, PakFile &e, UInt &name_offset) {
  e.flags = form.flags >= 0 ? r[form.flags] : 0;
  name_offset = PakU32(r + form.name);
  e.parent = Int(PakU32(r + form.parent));
  e.first_child = Int(PakU32(r + form.first_child));
  e.children_num = Int(PakU32(r + form.children_num));
  e.data_offset = form.bytes == PakRecordForms[0].bytes ? Long(UInt(PakU32(r + form.data_offset) - data_base))
                                                         : Long(PakU64(r + form.data_offset));
  e.data_size = PakU32(r + form.data_size);
  e.data_size_compressed = PakU32(r + form.data_size_compressed);
  e.data_hash = form.data_hash >= 0 ? PakU32(r + form.data_hash) : 0;
  const Byte *t = r + form.time;
  e.modify_time_utc.second = t[0], e.modify_time_utc.minute = t[1], e.modify_time_utc.hour = t[2];
  e.modify_time_utc.day = t[3], e.modify_time_utc.month = t[4];
  e.modify_time_utc.year = Int(PakU32(r + form.year));
}

// A name an entry may have: not empty, ".", "..", and without a separator (a 0 ends it).
static Bool PakNameValid(CChar *name) {
  if (!name[0] || (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))) return false;
  for (; *name; name++)
    if (PathSeparator(*name)) return false;
  return true;
}

// One tree: roots first with parent -1; every other entry after its parent and inside the
// parent's child range, every child range after its owner and inside the table; stored data
// inside the bytes there are after the data area, and plain data as long as its stored bytes.
static Bool PakTreeValid(const Mems<PakFile> &files, Int root_count, Long data_bytes) {
  Int count = files.elms();
  for (Int i = 0; i < count; i++) {
    const PakFile &e = files[i];
    if (i < root_count ? e.parent != -1 : (e.parent < 0 || e.parent >= i)) return false;
    if (i >= root_count) {
      const PakFile &p = files[e.parent];
      if (i < p.first_child || Long(i) >= Long(p.first_child) + p.children_num) return false;
    }
    if (e.children_num < 0) return false;
    if (e.children_num) {
      if (e.first_child <= i || e.first_child < root_count || Long(e.first_child) + e.children_num > count) return false;
      for (Int k = e.first_child, end = e.first_child + e.children_num; k < end; k++)
        if (files[k].parent != i) return false;
    }
    if (!(e.flags & PAK_FILE_COMPRESSED) && e.data_size != e.data_size_compressed) return false;
    if (e.data_size_compressed && (e.data_offset < 0 || e.data_offset > data_bytes ||
                                   Long(e.data_size_compressed) > data_bytes - e.data_offset))
      return false;
  }
  return true;
}

Bool Pak::loadNames(File &f) {
  UInt n = f.getUInt();
  names_.del();
  if (!f.ok() || n > 0x3FFFFFFF || Long(n) * 2 > f.left()) return false;
  names_.setNum(Int(n));
  if (f.getN(names_.data(), Int(n))) return true;
  names_.del();
  return false;
}

struct PakHeaderReader {
  // Fills pak from f's position; false at the first thing that does not hold.
  static Bool read(Pak &pak, File &f) {
    UInt magic = f.getUInt();
    if (magic != PakMagic && magic != PakMagicAlt) return false;
    UInt version = f.getVarUInt();
    if (!f.ok() || version > PakVersion) return false;
    const PakRecordForm &form = PakRecordForms[version];
    UInt root_count = f.getUInt(), count = 0, data_base = 0;
    if (version <= 1) count = f.getUInt();
    if (version == 0) {
      data_base = f.getUInt();
      f.getBytes(nullptr, 4);
    }
    if (!pak.loadNames(f)) return false;
    if (version >= 2) count = f.getUInt();
    Long record_bytes = Long(count) * form.bytes;
    if (!f.ok() || root_count > count || record_bytes > f.left() || count > 0x7FFFFFFF / sizeof(PakFile)) return false;
    TempBuffer records(record_bytes);
    if (!records.data() || !f.getRaw(records.data(), Int(record_bytes))) return false;
    const Mems<Char> &names = pak.names_;
    if (names.elms() && names.last()) return false;  // the last name must end
    pak.files_.setNum(Int(count));
    for (UInt i = 0; i < count; i++) {
      PakFile &e = pak.files_[Int(i)];
      UInt name_offset;
      PakDecodeRecord(records.data() + Long(i) * form.bytes, form, data_base, e, name_offset);
      if (name_offset >= UInt(names.elms())) return false;
      e.name = names.data() + name_offset;
      if (!PakNameValid(e.name)) return false;
    }
    if (!PakTreeValid(pak.files_, Int(root_count), f.left())) return false;
    pak.root_count_ = Int(root_count);
    pak.per_entry_cipher_ = version == 3;
    pak.data_area_ = f.offset() + f.pos();
    return true;
  }
};

Bool Pak::load(File &f) {
  del();
  source_kind_ = f.storage();
  cipher_offset_ = f.cipherBase();
  cipher_ = f.cipher();
  if (source_kind_ == FILE_STORAGE_MEMORY) memory_ = f.memData();
  if (PakHeaderReader::read(*this, f) && f.ok()) return true;
  del();
  return false;
}

Bool Pak::saveHeader(File &f) const {
  f.putUInt(PakMagic).putVarUInt(PakVersion).putUInt(UInt(root_count_)).putUInt(UInt(names_.elms()));
  f.putN(names_.data(), names_.elms());
  if (!f.ok()) return false;
  f.putUInt(UInt(files_.elms()));
  const PakRecordForm &form = PakRecordForms[PakVersion];
  TempBuffer records(Long(files_.elms()) * PakRecordBytes);
  Byte *r = records.data();
  if (!r) return false;
  std::memset(r, 0, size_t(files_.elms()) * PakRecordBytes);
  for (Int i = 0; i < files_.elms(); i++, r += PakRecordBytes) {
    const PakFile &e = files_[i];
    r[form.flags] = e.flags;
    PakPut32(r + form.name, UInt(e.name - names_.data()));
    PakPut32(r + form.parent, UInt(e.parent));
    PakPut32(r + form.first_child, UInt(e.first_child));
    PakPut32(r + form.children_num, UInt(e.children_num));
    ULong offset = ULong(e.data_offset);
    std::memcpy(r + form.data_offset, &offset, 8);
    PakPut32(r + form.data_size, e.data_size);
    PakPut32(r + form.data_size_compressed, e.data_size_compressed);
    PakPut32(r + form.data_hash, e.data_hash);
    Byte *t = r + form.time;
    t[0] = e.modify_time_utc.second, t[1] = e.modify_time_utc.minute, t[2] = e.modify_time_utc.hour;
    t[3] = e.modify_time_utc.day, t[4] = e.modify_time_utc.month;
    PakPut32(r + form.year, UInt(e.modify_time_utc.year));
  }
  return f.put(records.data(), Int(Long(files_.elms()) * PakRecordBytes));
}
}  // namespace XN
