// The File value readers over arbitrary bytes. The input is read twice, as a memory block and
// as a growing buffer of small blocks holding the same bytes, by a chain of readers that the
// bytes themselves pick: every selector byte chooses the next reader (integers, strings of all
// forms and bounded buffers, references, compact floats, skips, windows). Both Files must give
// the same values and positions, no reader may return a text longer than the bytes that were
// left, a fixed buffer must stay terminated inside its capacity, and nothing may read outside
// the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "file/File.h"
#include "math/Vec.h"
#include "string/Str8.h"

namespace {
using namespace XN;

// Reads one value with the reader sel picks; returns a summary of what came out.
Long ReadOne(File &f, Byte sel, Byte arg) {
  Long left = f.left() > 0 ? f.left() : 0;
  auto text_fits = [&](Long length, Int unit) {
    if (length * unit > left) abort();
    return length;
  };
  Byte kind = sel % 24;
  switch (kind) {
    case 0: return f.getVarUInt();
    case 1: return f.getVarInt();
    case 2: return Long(f.getVarUInt64());
    case 3: return f.getVarInt64();
    case 4: { Str s; f.getStr(s); return text_fits(s.length(), 1); }
    case 5: { Str8 s; f.getStr(s); return text_fits(s.length(), 1); }
    case 6:
    case 7: {
      Int max = arg % 9;
      Char8 buffer[10];
      std::memset(buffer, 'x', sizeof(buffer));
      Bool into = kind == 6;
      f.getStr(into ? buffer : nullptr, max);
      if (into && max > 0 && !std::memchr(buffer, 0, size_t(max))) abort();
      if (buffer[9] != 'x') abort();
      return into && max > 0 ? Long(std::strlen(buffer)) : 0;
    }
    case 8: {
      Int max = arg % 9;
      Char buffer[9] = {};
      buffer[8] = 0x7777;
      f.getStr(buffer, max);
      if (buffer[8] != 0x7777) abort();
      return buffer[0];
    }
    case 9: { Str s; f.getStr32(s); return text_fits(s.length(), 1); }
    case 10: { Str8 s; f.getStr32(s); return text_fits(s.length(), 1); }
    case 11: { Str s; f.getStrWideZ(s); return text_fits(s.length(), 2); }
    case 12: { Str8 s; f.getStr8Z(s); return text_fits(s.length(), 1); }
    case 13: { Str s; f.getNameOrID(s); return s.length(); }
    case 14: { Str s; f.getNameOrIDCompact(s); return s.length(); }
    case 15: { UID id; f.getIDCompact(id); return Long(id.l[0] ^ id.l[1]); }
    case 16: { Flt v; f.getAngle8(v); return Long(v * 1000); }
    case 17: { Flt v; f.getAngle16(v); return Long(v * 1000); }
    case 18: { Vec v; f.getDir2(v); return Long(v.x * 1000) + Long(v.z * 1000); }
    case 19: { Vec v; f.getDir3(v); return Long(v.y * 1000) + Long(v.z * 1000); }
    case 20: { Flt v; f.getUnit16(v); return Long(v * 1000); }
    case 21: { Flt v; f.getFlt24(v); return Long(v * 100); }
    case 22: return f.getBytes(nullptr, arg % 16);
    default: f.pos(arg % 8); return f.pos();
  }
}

// Reads the chain through f, with windows opened and closed as the script asks; a summary of
// every value and position.
ULong ReadChain(File &f, const uint8_t *script, size_t steps) {
  ULong sum = 0;
  Long old_size = 0, old_pos = 0;
  Bool limited = false;
  for (size_t i = 0; i + 1 < steps; i += 2) {
    if (script[i] == 0xA5 && !limited) {
      f.limit(old_size, old_pos, script[i + 1] % 32);
      limited = true;
      continue;
    }
    sum = sum * 31 + ULong(ReadOne(f, script[i], script[i + 1])) + ULong(f.pos()) + f.ok();
    if (limited && script[i + 1] == 0x5A) {
      f.unlimit(old_size, old_pos);
      limited = false;
    }
  }
  if (limited) f.unlimit(old_size, old_pos);
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The first byte tells how many of the following bytes are the script; the rest is the file.
  if (!size) return 0;
  size_t script = size > 1 ? data[0] % size : 0;
  const uint8_t *body = data + 1 + script;
  XN::Int body_size = XN::Int(size - 1 - script);
  // The memory block is a copy of exactly its size, so reading past it is caught.
  uint8_t *copy = static_cast<uint8_t *>(std::malloc(size_t(body_size) + 1));
  std::memcpy(copy, body, size_t(body_size));
  XN::File memory(copy, body_size);
  XN::File growing;
  growing.writeMem(8);
  growing.put(body, body_size);
  growing.pos(0);
  XN::ULong a = ReadChain(memory, data + 1, script);
  XN::ULong b = ReadChain(growing, data + 1, script);
  if (a != b || memory.pos() != growing.pos() || memory.ok() != growing.ok()) abort();
  std::free(copy);
  return 0;
}
