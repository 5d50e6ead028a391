#pragma once
// Hand-made file bytes for the readers' tests, and the bytes a writer puts into a memory file.
#include <cstring>
#include <initializer_list>
#include <string>

#include "file/File.h"
#include "support/Bytes.h"

namespace XNTest {
struct ByteWriter {
  Bytes b;
  ByteWriter &raw(const void *p, size_t n) {
    const XN::Byte *c = static_cast<const XN::Byte *>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  ByteWriter &bytes(const Bytes &more) { return raw(more.data(), more.size()); }
  ByteWriter &byte(XN::Byte v) { return raw(&v, 1); }
  ByteWriter &u32(XN::UInt v) { return raw(&v, 4); }
  ByteWriter &i32(XN::Int v) { return raw(&v, 4); }
  ByteWriter &flt(XN::Flt v) { return raw(&v, 4); }
  ByteWriter &flts(std::initializer_list<XN::Flt> v) { return raw(v.begin(), v.size() * 4); }
  ByteWriter &magic(const char (&m)[5]) { return raw(m, 4); }
  ByteWriter &varuint(XN::UInt v) {
    do {
      byte(XN::Byte((v & 0x7F) | (v > 0x7F ? 0x80 : 0)));
      v >>= 7;
    } while (v);
    return *this;
  }
  ByteWriter &str32(const std::string &s) { return u32(XN::UInt(s.size())).raw(s.data(), s.size()); }
};

// The bytes write (XN::File &) puts into a fresh memory file, with its result.
template <typename Write> Bytes Written(Write write, bool *result = nullptr) {
  XN::File f;
  f.writeMem();
  bool ok = write(f);
  if (result) *result = ok;
  const XN::Byte *data = f.memData();
  return Bytes(data, data + f.size());
}

// read (XN::File &) over the first n bytes of b, for every n shorter than b: how many of those
// cut files it accepted (0 expected).
template <typename Read> int CutFilesAccepted(const Bytes &b, Read read) {
  int accepted = 0;
  for (size_t n = 0; n < b.size(); n++) {
    XN::File f(b.data(), XN::Int(n));
    accepted += read(f) ? 1 : 0;
  }
  return accepted;
}
}  // namespace XNTest
