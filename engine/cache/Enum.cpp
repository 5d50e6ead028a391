// Enum: loading, saving, the orders, look-ups and the declaration export.
#include "cache/Enum.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "file/FileCopy.h"
#include "file/FileReplace.h"
#include "file/TextSave.h"
#include "hash/MD5.h"
#include "memory/Memc.h"
#include "string/CharHelpers.h"
#include "string/TextCompare.h"

namespace XN {
constexpr Byte EnumMagic[4] = {'E', 'N', 'U', 'M'};
constexpr Int EnumRawNameSize = 64;  // bytes of a version-0 name field
constexpr CChar *EnumSaveSuffix = u"@new";

// Null text gives an empty name. Bytes after the terminator keep their old values, so names must
// be compared as text, not as raw memory.
EnumElm &EnumElm::setName(CChar8 *text) {
  Int n = 0;
  for (; text && text[n] && n < EnumNameSize - 1; n++) name[n] = text[n];
  name[n] = 0;
  return *this;
}
EnumElm &EnumElm::setName(CChar *text) {
  Int n = 0;
  for (; text && text[n] && n < EnumNameSize - 1; n++) name[n] = Char16To8(text[n]);
  name[n] = 0;
  return *this;
}

// The id as an unsigned 128-bit number, word 3 most significant.
static Int CompareEnumID(const UID &a, const UID &b) {
  // Words 3 and 2 form the high half, so word 3 = 1 with word 2 = 0 ranks above word 3 = 0 with
  // word 2 = 0xFFFFFFFF. findKey relies on word 3 ranking first.
  ULong ah = ULong(a.i[3]) << 32 | a.i[2], bh = ULong(b.i[3]) << 32 | b.i[2];
  if (ah != bh) return ah < bh ? -1 : 1;
  ULong al = ULong(a.i[1]) << 32 | a.i[0], bl = ULong(b.i[1]) << 32 | b.i[0];
  return al < bl ? -1 : al > bl ? 1 : 0;
}

Enum &Enum::del() {
  name_[0] = 0;
  order_.del();
  elms_.del();
  return *this;
}

// The pointers must be non-null and must not point at this enumeration's own elements, because del
// drops those before the copy.
Enum &Enum::create(const Str &name, const Memp<EnumElm> &elements) {
  del();
  EnumElm named;
  named.setName(static_cast<CChar *>(name));
  std::memcpy(name_, named.name, sizeof(name_));
  elms_.setNum(elements.elms());
  for (Int i = 0; i < elms(); i++) elms_[i] = *elements[i];
  sortOrders();
  return *this;
}

struct EnumSortItem {
  const EnumElm *elm;
  Int index;
};
static Int CompareEnumItemNames(const EnumSortItem &a, const EnumSortItem &b) { return Compare(a.elm->name, b.elm->name); }
static Int CompareEnumItemIDs(const EnumSortItem &a, const EnumSortItem &b) { return CompareEnumID(a.elm->id, b.elm->id); }

// Sorts pointer and index pairs, leaving the elements where they are so their indices stay valid.
// Elements B (id 1) and A (id 2) give the name order 1, 0 and the id order 0, 1, stored as 1, 0,
// 0, 1. Must run again after a change to a name, an id or the number of elements, or the binary
// searches miss.
void Enum::sortOrders() {
  Int n = elms();
  Memc<EnumSortItem> items;
  items.setNum(n);
  for (Int i = 0; i < n; i++) items[i] = {&elms_[i], i};
  order_.setNum(2 * n);
  items.sort(CompareEnumItemNames);
  for (Int i = 0; i < n; i++) order_[i] = items[i].index;
  items.sort(CompareEnumItemIDs);
  for (Int i = 0; i < n; i++) order_[n + i] = items[i].index;
}

// Whether both stored orders are permutations of the element indices in sorted order.
Bool Enum::ordersSorted() const {
  Int n = elms();
  Mems<Bool> seen;
  seen.setNum(n);
  for (Int k = 0; k < 2; k++) {
    const Int *order = order_.data() + Long(k) * n;
    for (Int i = 0; i < n; i++) seen[i] = false;
    for (Int i = 0; i < n; i++) {
      // The unsigned comparison also rejects negative indices. With n entries in range and none
      // repeated, each index occurs exactly once; this has to be settled before the loop below
      // uses the entries as subscripts.
      if (UInt(order[i]) >= UInt(n) || seen[order[i]]) return false;
      seen[order[i]] = true;
    }
  }
  for (Int i = 1; i < n; i++) {
    // Equal neighbours are accepted, so duplicate names or ids do not force a rebuild.
    if (Compare(elms_[nameOrder()[i - 1]].name, elms_[nameOrder()[i]].name) > 0) return false;
    if (CompareEnumID(elms_[idOrder()[i - 1]].id, elms_[idOrder()[i]].id) > 0) return false;
  }
  return true;
}

// A name in the 32-bit-length form into an element name (cut to 63 characters); false when
// its length runs past the bytes left.
static Bool ReadEnumName32(File &f, Char8 (&name)[EnumNameSize]) {
  // The top bit marks 16-bit characters and the rest is the length: 0x80000003 means 3 characters
  // in 6 bytes.
  UInt word = f.getUInt();
  Bool wide = word >> 31;
  Long length = word & 0x7FFFFFFF, unit = wide ? 2 : 1;
  if (!f.ok() || length * unit > f.left()) return false;
  Int kept = length < EnumNameSize - 1 ? Int(length) : EnumNameSize - 1;
  for (Int i = 0; i < kept; i++) {
    if (wide) {
      UShort c = 0;
      f.get(c);
      name[i] = Char16To8(Char(c));
    } else {
      name[i] = Char8(f.getByte());
    }
  }
  name[kept] = 0;
  // Skips the characters that were cut, so the stream stands at the next field. A 16-bit name of
  // 100 characters keeps 63 and skips 37, which is 74 bytes.
  f.getBytes(nullptr, Int((length - kept) * unit));
  return f.ok();
}

static void ReadEnumId(File &f, UID &id) {
  for (UInt &word : id.i) word = f.getUInt();
}

Bool Enum::loadStream(File &f) {
  Byte magic[4];
  if (!f.get(magic, 4) || std::memcmp(magic, EnumMagic, 4)) return false;
  UInt version = f.getVarUInt();
  if (!f.ok() || version > 2) return false;
  if (version == 0) {
    // The extra byte stays 0, so a name that fills all 64 bytes of its field is still terminated.
    Char8 raw[EnumRawNameSize + 1] = {};
    f.getByte();
    f.get(raw, EnumRawNameSize);
    EnumElm named;
    named.setName(raw);
    std::memcpy(name_, named.name, sizeof(name_));
    Int count = f.getInt();
    // Each element takes 68 bytes here, a 64-byte name and 4 ignored bytes, so a count of 10 needs
    // 680 bytes left.
    if (!f.ok() || count < 0 || Long(count) * (EnumRawNameSize + 4) > f.left()) return false;
    elms_.setNum(count);
    for (EnumElm *e = elms_.data(); e < elms_.data() + count; e++) {
      f.get(raw, EnumRawNameSize);
      e->setName(raw);
      // The digest covers the name as stored, after the cut to 63 characters and without its
      // terminator, so equal stored names get equal ids.
      MD5Digest digest = MD5Mem(e->name, Int(std::strlen(e->name)));
      std::memcpy(e->id.b, digest.b, 16);
    }
    f.getBytes(nullptr, count * 4);
    if (!f.ok()) return false;
    sortOrders();
    return true;
  }
  if (version == 2) f.getStr(name_, EnumNameSize);
  else if (!ReadEnumName32(f, name_)) return false;
  ULong count = f.getVarUInt();
  // An empty name takes 1 byte in version 2 and 4 in version 1; the id adds 16 and the two order
  // entries 8. With 100 bytes left, at most 4 elements pass in version 2 and 3 in version 1.
  Long least = version == 2 ? 1 + 16 + 8 : 4 + 16 + 8;  // bytes of the shortest element
  if (!f.ok() || Long(count) * least > f.left()) return false;
  elms_.setNum(Int(count));
  for (EnumElm *e = elms_.data(); e < elms_.data() + count; e++) {
    if (version == 2) f.getStr(e->name, EnumNameSize);
    else if (!ReadEnumName32(f, e->name)) return false;
    ReadEnumId(f, e->id);
  }
  order_.setNum(Int(2 * count));
  if (!f.getN(order_.data(), order_.elms())) return false;
  if (!ordersSorted()) sortOrders();
  return true;
}

// loadStream fills the members as it reads, so a failure part-way needs the second del to leave
// nothing half loaded.
Bool Enum::load(File &f) {
  del();
  if (loadStream(f)) return true;
  del();
  return false;
}

Bool Enum::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void Enum::loadOrExit(const Str &name) {
  if (load(name)) return;
  Str message = u"Can't load enum \"";
  message += name;
  message += u"\"";
  ErrorExit(message);
}

// The fields and their order must match the version 2 branch of loadStream.
Bool Enum::save(File &f) const {
  f.put(EnumMagic, 4);
  f.putByte(2);
  f.putStr(static_cast<CChar8 *>(name_));
  f.putVarUInt(UInt(elms()));
  for (const EnumElm &e : elms_) {
    f.putStr(static_cast<CChar8 *>(e.name));
    for (UInt word : e.id.i) f.putUInt(word);
  }
  f.putN(order_.data(), order_.elms());
  return f.ok();
}

Bool Enum::save(const Str &name) const {
  File data;
  // The whole stream is built in memory and rewound first, so a failure while building it leaves
  // the disk untouched.
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, EnumSaveSuffix, nullptr);
}

Bool Enum::exportHeader(const Str &name) const {
  TextFile header;
  Bool filled = TextInMemory(header, TEXT_UTF8, 1 /* a tab per level */, [&](TextFile &text) {
    // The rule is a complete C comment of 80 characters: a slash, 78 asterisks and a slash.
    Str rule = u"/";
    for (Int i = 0; i < 78; i++) rule += u'*';
    rule += u'/';
    Str line = u"enum ";
    line += name_;
    text.putLine(rule).putLine(line).putLine(u"{");
    text.depth = 1;
    for (const EnumElm &e : elms_) {
      line = e.name;
      line += u',';
      text.putLine(line);
    }
    text.depth = 0;
    text.putLine(u"};").putLine(rule);
    return text.file.ok();
  });
  // Saved as a file made new (SaveFile), which a read-only file of that name refuses.
  return filled && SaveFile(name, [&](File &f) { return header.file.copyTo(f); });
}

// Binary search of an order for the element that compare (element) finds equal.
template <typename CompareTo> static Int SearchEnumOrder(const Int *order, Int n, CompareTo compare) {
  // The result of compare is the sought value against the element: negative continues in the lower
  // half, positive in the upper. It must rank elements as the sort of that order did. Among equal
  // elements, whichever the search meets first is returned. With n = 5 and a match at position 3,
  // the search probes positions 2, 4 and 3.
  for (Int low = 0, high = n; low < high;) {
    Int mid = Int((UInt(low) + UInt(high)) / 2);
    Int c = compare(order[mid]);
    if (!c) return order[mid];
    if (c < 0) high = mid;
    else low = mid + 1;
  }
  return -1;
}

Int Enum::find(CChar8 *name) const {
  if (!name || !*name) return -1;
  return SearchEnumOrder(nameOrder(), elms(), [&](Int i) { return Compare(name, elms_[i].name); });
}
Int Enum::find(CChar *name) const {
  if (!name || !*name) return -1;
  return SearchEnumOrder(nameOrder(), elms(), [&](Int i) { return Compare(name, static_cast<CChar8 *>(elms_[i].name)); });
}
Int Enum::find(const UID &id) const {
  if (!id.valid()) return -1;
  return SearchEnumOrder(idOrder(), elms(), [&](Int i) { return CompareEnumID(id, elms_[i].id); });
}
Int Enum::findKey(UInt key) const {
  if (!key) return -1;
  // The id order serves this search too, since word 3 is the most significant part of an id. When
  // several ids share it, the result can be any of them.
  return SearchEnumOrder(idOrder(), elms(), [&](Int i) {
    UInt word = elms_[i].id.i[3];
    return key < word ? -1 : key > word ? 1 : 0;
  });
}

const UID &Enum::elmID(Int i) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const UID Zero = UID().zero();
  return UInt(i) < UInt(elms()) ? elms_[i].id : Zero;
}

// Stops the program: element what not found in this enumeration.
[[noreturn]] static void EnumElementMissing(const Enum &e, const Str &what) {
  Str message = u"Element \"";
  message += what;
  message += u"\" not found in enum \"";
  if (CChar *cached = Enums.name(&e)) message += cached;
  message += u"\"";
  ErrorExit(message);
}

Int Enum::findOrExit(CChar8 *name) const {
  Int i = find(name);
  // EnumElementMissing does not return, so callers get a valid index.
  if (i < 0) EnumElementMissing(*this, Str(name));
  return i;
}
Int Enum::findOrExit(CChar *name) const {
  Int i = find(name);
  if (i < 0) EnumElementMissing(*this, Str(name));
  return i;
}
Int Enum::findOrExit(const UID &id) const {
  Int i = find(id);
  if (i < 0) EnumElementMissing(*this, id.asHex());
  return i;
}
}  // namespace XN
