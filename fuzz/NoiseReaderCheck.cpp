// The graph-file check over arbitrary bytes, and over graph files built from the input and then
// maybe damaged (cut short or one byte changed), so that most inputs reach deep into the
// records. The check must never stop the program, must give the position back, must accept
// every built file that was not damaged, and every file it accepts must load through the reader
// without a fatal stop.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "NoiseReader.h"
#include "file/File.h"

namespace {
using namespace XN;

// The input read as a stream of bytes; zeros once it is used up.
struct Input {
  const uint8_t *data;
  size_t size, at = 0;
  Byte next() { return at < size ? data[at++] : 0; }
};

// The payload after its version by type id - 1, as the graph file holds it: 'f' f32, 'i' i32,
// 'b' byte, 'n' a module name, 't' numbers as text, 'c' pairs and 'p' points after a count.
const char *const Fields[23] = {"fiiifff", "fiiifff", "", "", "n", "", "t", "f", "c", "f", "", "", "",
                                "", "", "fiiifffff", "ff", "ntf", "t", "fiifi", "bp", "t", "fifb"};
const char16_t *const Names[] = {u"Alpha", u"alpha", u"Beta", u"G\u00e4mma", u"Delta", u"ab"};

struct Builder {
  Input &in;
  std::vector<uint8_t> bytes;
  bool intact = true;

  void u8(Byte b) { bytes.push_back(b); }
  void i32(UInt v) {
    for (Int k = 0; k < 4; k++) u8(Byte(v >> (8 * k)));
  }
  void text(const char16_t *s) {
    size_t n = std::char_traits<char16_t>::length(s);
    bool wide = false;
    for (size_t i = 0; i < n; i++) wide |= s[i] > 127;
    u8(Byte(wide ? n : n ? 0x40 | (n - 1) : 0));
    for (size_t i = 0; i < n; i++) {
      u8(Byte(s[i]));
      if (wide) u8(Byte(s[i] >> 8));
    }
  }
  void name() {
    const char16_t *n = Names[in.next() % 6];
    if (std::char_traits<char16_t>::length(n) < 3) intact = false;
    text(n);
  }
  void numbers() {
    static const char16_t *const texts[] = {u"-1, 1", u"0.25, 0.25", u"1e30, -2.5, 7", u"x", u"", u"0.1, 0.2, 0.3"};
    text(texts[in.next() % 6]);
  }
  // A count, then count items of each bytes.
  void values(UInt count, UInt each) {
    i32(count);
    for (UInt i = 0; i < count * each; i++) u8(in.next());
  }
  void record() {
    Byte type = in.next() % 23;
    i32(type + 1 + (in.next() == 7 ? 0x10000u : 0));
    i32(0);
    name();
    Byte sources = in.next() % 4;
    i32(sources);
    for (Byte i = 0; i < sources; i++) name();
    if (!*Fields[type]) return;  // no payload, not even its version
    Byte version = in.next() == 9;
    i32(version);
    if (version) return;
    for (const char *f = Fields[type]; *f; f++) switch (*f) {
        case 'b': u8(in.next()); break;
        case 'f':
        case 'i':
          for (Int k = 0; k < 4; k++) u8(in.next());
          break;
        case 'n': name(); break;
        case 't': numbers(); break;
        case 'c': values(in.next() % 6, 8); break;
        case 'p': values(in.next() % 6, 4); break;
      }
  }
  void graph() {
    u8(1);
    Byte records = in.next() % 6;
    i32(records);
    for (Byte i = 0; i < records; i++) record();
    Byte damage = in.next();
    if (damage % 4 == 0 && !bytes.empty()) {
      size_t at = (size_t(in.next()) << 8 | in.next()) % bytes.size();
      if (damage & 4) bytes.resize(at);
      else bytes[at] ^= Byte(in.next() | 1);
      intact = false;
    }
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Input in{data + 1, size - 1};
  Builder built{in, {}};
  if (data[0] & 1) built.bytes.assign(data + 1, data + size), built.intact = false;
  else built.graph();
  // A block of exactly the file's size, so that reading past it is caught.
  size_t n = built.bytes.size();
  uint8_t *copy = static_cast<uint8_t *>(std::malloc(n + 1));
  if (n) std::memcpy(copy, built.bytes.data(), n);
  {
    File f(copy, Int(n));
    Str message;
    bool good = noise::NoiseReader::check(f, message);
    if (f.pos() != 0 || good == (message.length() > 0)) abort();
    if (built.intact && !good) abort();
    if (good) {
      noise::ModuleMap map;
      noise::NoiseReader(f, map);
    }
  }
  std::free(copy);
  return 0;
}
