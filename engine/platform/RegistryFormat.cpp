/*
 * Converts between a key's value list and the text of its store file. RegKeyText writes a header
 * and one line per value, choosing escaped text or hexadecimal by the kind word; RegKeyParse
 * checks the header, cuts the text into lines and has RegParseLine split each one and decode its
 * fields by the same choice. The two directions must stay in step: a form that only the writer
 * knows would make the whole key unreadable. Kind words outside the table survive a load and save,
 * since values carry the word itself and not a RegType.
 */
#include "platform/RegistryFormat.h"

#include "string/OsText.h"
#include "platform/Registry.h"
#include "string/CharHelpers.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr CChar8 RegHeader[] = "kelvor registry 1\n";
// The order follows RegType 1 to 4, because both lookups index with type - 1.
constexpr CChar8 RegKindWords[][8] = {"string", "uint", "ulong", "binary"};
constexpr CChar8 RegHexDigits[] = "0123456789abcdef";

Bool RegTextKind(const Str8 &kind) { return !Compare(kind, "string", true) || !Compare(kind, "expand", true); }

void RegAppendHexByte(Str8 &out, Byte b) {
  out += RegHexDigits[b >> 4];
  out += RegHexDigits[b & 15];
}

void RegAppendUnit(Str8 &out, Char u) {
  switch (u) {
    case '\\': out += "\\\\"; return;
    case 0: out += "\\0"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
  }
  if (u < 0x20 || u == 0x7F || (u >= 0xD800 && u <= 0xDFFF)) {
    out += "\\u";
    RegAppendHexByte(out, Byte(u >> 8));
    RegAppendHexByte(out, Byte(u));
    return;
  }
  Char8 seq[4];
  Int n = Utf8Sequence(u, seq);
  for (Int i = 0; i < n; i++) out += seq[i];
}

// Bytes as 16-bit units (little-endian), escaped.
void RegAppendEscapedBytes(Str8 &out, const Memc<Byte> &data) {
  Int units = data.elms() / 2;
  for (Int i = 0; i < units; i++) RegAppendUnit(out, Char(data[2 * i] | (data[2 * i + 1] << 8)));
  // The bytes 41 00 05 (hex) have one whole unit and one byte left, and become A\b05.
  if (data.elms() & 1) {
    out += "\\b";
    RegAppendHexByte(out, data.last());
  }
}

// A field of a line: [at, end).
struct RegField {
  const Byte *at, *end;
};

// The caller must make sure that this many bytes can be read at the pointer; there is no end check
// here.
Bool RegHexValue(const Byte *at, Int digits, UInt &value) {
  value = 0;
  for (Int i = 0; i < digits; i++) {
    Int d = CharInt(Char(at[i]));
    if (d < 0) return false;
    value = value << 4 | UInt(d);
  }
  return true;
}

// The escaped text of a field as bytes (two per unit); false when it breaks the form or grows
// over the limit. An odd last byte is allowed only when odd_byte is set.
Bool RegUnescape(RegField f, Memc<Byte> &out, Bool odd_byte) {
  out.clear();
  auto unit = [&out](UInt u) {
    out.add(Byte(u));
    out.add(Byte(u >> 8));
  };
  for (const Byte *c = f.at; c < f.end;) {
    // Checking on each round stops oversized input early; one step adds at most two bytes, and the
    // check after the loop catches the last step.
    if (out.elms() > RegValueLimit) return false;
    Long left = f.end - c;
    if (*c == '\\') {
      if (left < 2) return false;
      UInt value;
      switch (c[1]) {
        case '\\': unit('\\'); c += 2; continue;
        case '0': unit(0); c += 2; continue;
        case 't': unit('\t'); c += 2; continue;
        case 'n': unit('\n'); c += 2; continue;
        case 'r': unit('\r'); c += 2; continue;
        case 'u':
          if (left < 6 || !RegHexValue(c + 2, 4, value)) return false;
          unit(value);
          c += 6;
          continue;
        case 'b':
          // Exactly four characters must be left, so this escape can only close a field. Names
          // pass odd_byte as false and therefore decode to whole units.
          if (!odd_byte || left != 4 || !RegHexValue(c + 2, 2, value)) return false;
          out.add(Byte(value));
          c += 4;
          continue;
      }
      return false;
    }
    // One UTF-8 sequence of 1 to 3 bytes, shortest form, no surrogates.
    Byte lead = *c;
    Int n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
    if (!n || left < n) return false;
    // The lead byte gives the high bits and each following byte adds six: C3 A9 starts as 3 and
    // becomes 3 << 6 | 0x29, which is 0xE9.
    UInt code = n == 1 ? lead : n == 2 ? lead & 0x1F : lead & 0x0F;
    for (Int i = 1; i < n; i++) {
      if ((c[i] & 0xC0) != 0x80) return false;
      code = code << 6 | (c[i] & 0x3F);
    }
    // Control units must come escaped, so their raw form is refused. The length tests reject
    // overlong forms: C1 81 would decode to 0x41, which fits in one byte.
    if (code < 0x20 || code == 0x7F || (n == 2 && code < 0x80) || (n == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    unit(code);
    c += n;
  }
  return out.elms() <= RegValueLimit;
}

Bool RegUnhex(RegField f, Memc<Byte> &out) {
  out.clear();
  Long n = f.end - f.at;
  // An odd digit count cannot form whole bytes, and the size is checked before the output is
  // allocated.
  if (n & 1 || n / 2 > RegValueLimit) return false;
  out.setNum(Int(n / 2));
  for (Int i = 0; i < out.elms(); i++) {
    UInt value;
    if (!RegHexValue(f.at + 2 * i, 2, value)) return false;
    out[i] = Byte(value);
  }
  return true;
}

Bool RegKindWordValid(RegField f) {
  Long n = f.end - f.at;
  if (n < 1 || n > 16) return false;
  for (const Byte *c = f.at; c < f.end; c++)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
  return true;
}

Bool RegParseLine(const Byte *at, const Byte *end, RegStoredValue &value) {
  RegField fields[3];
  Int count = 0;
  const Byte *start = at;
  // The loop also visits end itself, so that the last field is closed without a tab after it. An
  // empty line yields one field and fails the count.
  for (const Byte *c = at;; c++) {
    if (c == end || *c == '\t') {
      if (count == 3) return false;
      fields[count++] = {start, c};
      start = c + 1;
      if (c == end) break;
    }
  }
  if (count != 3 || !RegKindWordValid(fields[1])) return false;
  Memc<Byte> name_bytes;
  if (!RegUnescape(fields[0], name_bytes, false)) return false;
  value.name.clear();
  for (Int i = 0; i + 1 < name_bytes.elms(); i += 2) {
    Char u = Char(name_bytes[i] | (name_bytes[i + 1] << 8));
    if (!u) return false;  // names hold no zero characters
    value.name += u;
  }
  value.kind.clear();
  for (const Byte *c = fields[1].at; c < fields[1].end; c++) value.kind += Char8(*c);
  return RegTextKind(value.kind) ? RegUnescape(fields[2], value.data, true) : RegUnhex(fields[2], value.data);
}
}  // namespace

CChar8 *RegKindWord(Int type) { return type >= RegString && type <= RegBinary ? RegKindWords[type - 1] : nullptr; }

Int RegKindType(const Str8 &kind) {
  for (Int type = RegString; type <= RegBinary; type++)
    if (!Compare(kind, RegKindWords[type - 1], true)) return type;
  return RegNone;
}

Str8 RegKeyText(const Memc<RegStoredValue> &values) {
  // Room for the longest form of every value, so that appending never regrows the text.
  Long room = sizeof(RegHeader);
  for (const RegStoredValue &v : values) room += 6ll * (v.name.length() + 1) + 3ll * v.data.elms() + 24;
  Str8 out;
  out.reserve(Int(room < 0x7FFFFFFF ? room : 0x7FFFFFFF));
  out = RegHeader;
  for (const RegStoredValue &v : values) {
    for (Int i = 0; i < v.name.length(); i++) RegAppendUnit(out, v.name[i]);
    out += '\t';
    out += v.kind;
    out += '\t';
    if (RegTextKind(v.kind)) RegAppendEscapedBytes(out, v.data);
    else
      for (Byte b : v.data) RegAppendHexByte(out, b);
    out += '\n';
  }
  return out;
}

Bool RegKeyParse(const Memc<Byte> &text, Memc<RegStoredValue> &values) {
  values.clear();
  const Byte *c = text.data(), *end = c + text.elms();
  Int header = Int(sizeof(RegHeader)) - 1;
  if (text.elms() < header || !EqualMem(c, RegHeader, header)) return false;
  for (c += header; c < end;) {
    const Byte *line_end = c;
    while (line_end < end && *line_end != '\n') line_end++;
    // Leaving the loop early keeps c short of end, which is how the code after it tells a broken
    // line from a finished text.
    if (line_end == end) break;  // every line ends with a line feed
    RegStoredValue &value = values.New();
    if (!RegParseLine(c, line_end, value)) break;
    // RegFind in Registry.cpp returns the first match, so a second value of the same name could
    // never be reached.
    for (Int i = 0; i + 1 < values.elms(); i++)
      if (!Compare(values[i].name, value.name, false)) {
        values.clear();
        return false;
      }
    c = line_end + 1;
  }
  if (c == end) return true;
  values.clear();
  return false;
}
}  // namespace XN
