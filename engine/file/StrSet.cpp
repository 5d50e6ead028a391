#include "file/StrSet.h"

#include <cstring>

#include "file/File.h"
#include "memory/Memc.h"
#include "memory/Memt.h"
#include "string/CharTables.h"
#include "string/TextCompare.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr UInt WideName = 0x80000000u;  // offset bit of a name stored as 16-bit units

ElmCompare NameOrder(Bool case_sensitive, Bool paths) {
  using Order = Int (*)(const Str &, const Str &);
  static constexpr Order orders[2][2] = {
      {[](const Str &a, const Str &b) { return Compare(a, b, false); },
       [](const Str &a, const Str &b) { return Compare(a, b, true); }},
      {[](const Str &a, const Str &b) { return ComparePath(a, b, false); },
       [](const Str &a, const Str &b) { return ComparePath(a, b, true); }},
  };
  return orders[paths][case_sensitive];
}

// The 16-bit name at p, read unit by unit (it may start at an odd address), up to its 2-byte
// terminator or the end of the data.
Str WideNameAt(const Byte *p, const Byte *end) {
  Int n = 0;
  while (p + 2 * Long(n) + 1 < end && (p[2 * n] | p[2 * n + 1])) n++;
  Str name;
  if (n) name.reserve(n);
  for (Int i = 0; i < n; i++) {
    Char c;
    std::memcpy(&c, p + 2 * i, sizeof(c));
    name += c;
  }
  return name;
}

// Whether every name has its terminator inside the data: a 0 byte for 8-bit names, a 2-byte 0
// on the name's own 2-byte steps for 16-bit ones. Names are taken in order of their starts, so
// the terminator found for one name serves every later one that starts before it (in 2-byte
// steps of the same parity): the data is scanned once.
Bool NamesTerminated(const Mems<UInt> &offsets, const Mems<Byte> &data) {
  Memc<Int> narrow, wide;
  for (UInt offset : offsets) (offset & WideName ? wide : narrow).add(Int(offset & ~WideName));
  Sort(narrow.data(), narrow.elms());
  Sort(wide.data(), wide.elms());
  Long size = data.elms(), end = -1;
  for (Int start : narrow) {
    if (start <= end) continue;
    for (end = start; end < size && data[Int(end)]; end++) {}
    if (end >= size) return false;
  }
  Long wide_end[2] = {-1, -1};
  for (Int start : wide) {
    Long &e = wide_end[start & 1];
    if (start <= e) continue;
    for (e = start; e + 1 < size && (data[Int(e)] | data[Int(e + 1)]); e += 2) {}
    if (e + 1 >= size) return false;
  }
  return true;
}
}  // namespace

StrSet &StrSet::create(const Memp<Str> &names, Bool case_sensitive, Bool paths) {
  del();
  case_sensitive_ = case_sensitive;
  paths_ = paths;
  ElmCompare order = NameOrder(case_sensitive, paths);

  Memt<Str> sorted;
  sorted = names;
  sorted.New();  // the empty name
  sorted.sort(order);
  // Every name equal to the one before it goes, so the first of equal names stays.
  Mems<Bool> repeated;
  repeated.setNum(sorted.elms());
  for (Int i = 0; i < sorted.elms(); i++) repeated[i] = i > 0 && order(&sorted[i], &sorted[i - 1]) == 0;
  Int count = 0;
  for (Int i = 0; i < sorted.elms(); i++)
    if (!repeated[i]) Swap(sorted[count++], sorted[i]);
  sorted.setNum(count);

  Long size = 0;
  for (const Str &name : sorted) size += HasUnicode(name) ? 2 * Long(name.length()) + 2 : Long(name.length()) + 1;
  if (size > 0x7FFFFFFF) OutOfMemory(size);
  offsets_.setNum(count);
  data_.setNum(Int(size));
  CharTablesCheck();
  Byte *out = data_.data();
  for (Int i = 0; i < count; i++) {
    const Str &name = sorted[i];
    Int n = name.length();
    Bool wide = HasUnicode(name);
    offsets_[i] = UInt(out - data_.data()) | (wide ? WideName : 0);
    if (wide) {
      std::memcpy(out, static_cast<CChar *>(name), 2 * size_t(n));  // none when n is 0
      out[2 * n] = out[2 * n + 1] = 0;
      out += 2 * n + 2;
    } else {
      for (Int k = 0; k < n; k++) *out++ = Byte(CharAs<Char8>(name[k]));
      *out++ = 0;
    }
  }
  return *this;
}

StrSet &StrSet::del() {
  offsets_.del();
  data_.del();
  return *this;
}

Str StrSet::elm(Int i) const {
  if (UInt(i) >= UInt(elms())) return Str();
  const Byte *name = data_.data() + (offsets_[i] & ~WideName);
  if (offsets_[i] & WideName) return WideNameAt(name, data_.data() + data_.elms());
  return Str(reinterpret_cast<CChar8 *>(name));
}

Int StrSet::compare(Int i, CChar *text) const {
  if (offsets_[i] & WideName) {
    Str name = elm(i);
    return paths_ ? ComparePath(name, text, case_sensitive_) : Compare(name, text, case_sensitive_);
  }
  CChar8 *name = reinterpret_cast<CChar8 *>(data_.data() + offsets_[i]);
  return paths_ ? ComparePath(name, text, case_sensitive_) : Compare(name, text, case_sensitive_);
}

Int StrSet::indexBytes() const {
  Int count = elms();
  return count <= 0xFF ? 1 : count <= 0xFFFF ? 2 : count <= 0xFFFFFF ? 3 : 4;
}

Bool StrSet::save(File &f) const {
  f.putVarUInt(0);
  f.putByte(Byte((case_sensitive_ ? 1 : 0) | (paths_ ? 2 : 0)));
  f.putInt(elms());
  f.putInt(data_.elms());
  f.putN(offsets_.data(), elms());
  f.putN(data_.data(), data_.elms());
  return f.ok();
}

Bool StrSet::load(File &f) {
  del();
  Byte flags = 0;
  Int count = 0, size = 0;
  Bool ok = f.getVarUInt() == 0 && f.get(flags) && f.get(count) && f.get(size) && f.ok() && count >= 0 &&
            size >= 0 && 4 * Long(count) + size <= f.left();
  if (ok) {
    offsets_.setNum(count);
    data_.setNum(size);
    ok = f.getN(offsets_.data(), count) && f.getN(data_.data(), size);
  }
  for (Int i = 0; ok && i < count; i++) ok = (offsets_[i] & ~WideName) < UInt(size);
  if (!ok || !NamesTerminated(offsets_, data_)) {
    del();
    return false;
  }
  case_sensitive_ = flags & 1;
  paths_ = flags & 2;
  return true;
}

void StrSet::putStr(File &f, const Str &name) const {
  UInt index = 0xFFFFFFFF;  // the escape: all bits of the index set
  for (Int low = 0, high = elms(); low < high;) {
    Int middle = (low + high) / 2;
    Int c = compare(middle, name);
    if (c < 0) {
      low = middle + 1;
    } else if (c > 0) {
      high = middle;
    } else {
      index = UInt(middle);
      break;
    }
  }
  f.put(&index, indexBytes());
  if (index == 0xFFFFFFFF) f.putStr(name);
}

void StrSet::getStr(File &f, Str &name) const {
  UInt index = 0;
  f.get(&index, indexBytes());
  if (index < UInt(elms())) name = elm(Int(index));
  else f.getStr(name);
}

Str StrSet::getStr(File &f) const {
  Str name;
  getStr(f, name);
  return name;
}
}  // namespace XN
