#include "import/ImportBVH.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <string_view>
#include <vector>
#include <xmmintrin.h>

#include "animation/Skeleton.h"
#include "file/TextFile.h"
#include "import/ImportText.h"
#include "math/Matrix.h"
#include "math/ScalarMath.h"
#include "mesh/ImportAnimation.h"
#include "string/Str8.h"

namespace XN {
namespace {
// Channel codes in the order of their names.
constexpr CChar8 *BVHChannelNames[] = {"Xposition", "Yposition", "Zposition", "Xrotation", "Yrotation", "Zrotation"};
constexpr Byte BVHFirstRotation = 3;
// Joints a skeleton can hold with 255 left to mean no bone.
constexpr Int BVHMaxJoints = 254;

struct BVHNode {
  Bool has_end = false;
  Byte bone = SkelNoBone;
  Int track = -1;
  Str8 name;
  Vec offset = Vec(0, 0, 0), end_offset = Vec(0, 0, 0), world = Vec(0, 0, 0);
  std::vector<Byte> channels;
  std::vector<std::unique_ptr<BVHNode>> children;
  BVHNode *parent = nullptr;
};

// The doubles nearest 1, 1/10, 1/100 ... 1/1,000,000, which a short decimal's digits are
// multiplied by.
constexpr Dbl BVHTenths[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6};

// Zero bytes the text always has after its end: the readers look at a number's bytes, and at
// the blanks of the bytes around, a run of them at a time.
constexpr size_t BVHTextPad = 64;

// A decimal of at most seven digits ("-12.3456", "7"; a point needs digits either side) from s
// on, the float from_chars reads for it, the nearest: its digits as a whole number w, times the
// double nearest 10^-k, rounded to a float. That product is within 2^-52 of w/10^k (relative),
// while w/10^k, below 2^24 and not a float's midpoint (it would need over 24 bits), is at least
// 2^-48 from the nearest midpoint (w*2^(24-e) - m*10^k is a non-zero integer), so both round to
// the same float. A '+' may come first, then a '-'; the eight bytes after them are looked at
// together (read at each place the number may start, so that no read waits for the signs), so
// a decimal whose end is not among them counts as longer. Returns where it ends, or null for
// any other form (more digits, an exponent, no digit), which from_chars then reads.
[[gnu::always_inline]] inline const char *BVHShortDecimal(const char *s, Flt &value) {
  constexpr ULong ones = 0x0101010101010101, high = ones * 0x80;
  ULong at[3];  // the first byte in the lowest
  std::memcpy(at, s, sizeof(ULong));
  std::memcpy(at + 1, s + 1, sizeof(ULong));
  std::memcpy(at + 2, s + 2, sizeof(ULong));
  const Bool plus = Byte(at[0]) == '+', negative = Byte(plus ? at[1] : at[0]) == '-';
  const Int signs = plus + negative;
  const ULong bytes = signs == 2 ? at[2] : signs ? at[1] : at[0];
  s += signs;
  const ULong digits = bytes ^ (ones * '0');  // a digit byte becomes its value, every other byte above 9
  const ULong others = (((digits & ~high) + ones * (0x80 - 10)) | digits) & high;  // the top bit of every byte not a digit
  if (!others) return nullptr;  // eight digits or more
  // The first byte not a digit, and the next one: where the number ends without a point, and
  // with one.
  const Int point = std::countr_zero(others) / 8, next = std::countr_zero(others & (others - 1)) / 8;
  if (!point) return nullptr;
  const Bool fraction = Byte(bytes >> (8 * point)) == '.';
  const Int end = fraction ? next : point;
  if (end == 8 || end == point + 1) return nullptr;  // the end not among the eight bytes, or no digit after the point
  const ULong before_point = (ULong(1) << (8 * point)) - 1;
  const ULong kept = (digits & before_point) | ((digits >> 8) & ((ULong(1) << (8 * end - 8)) - 1) & ~before_point);  // the digits after a point moved onto it
  // The digits, first the highest, as a whole number: zeros in front of them up to eight, then
  // pairs, fours and the eight of them summed by multiplications.
  const Int count = end - fraction;
  ULong v = kept << (64 - 8 * count);
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
  v = (v * ((100 << 16) + 1) >> 16) & 0x0000FFFF0000FFFF;
  const UInt whole = UInt((v * ((ULong(10000) << 32) + 1)) >> 32);
  // Negated by its sign bit: a sign that changes from number to number then costs no branch.
  value = std::bit_cast<Flt>(std::bit_cast<UInt>(Flt(Dbl(whole) * BVHTenths[count - point])) ^ (UInt(negative) << 31));
  return s + end;
}

// The word from p on, which a blank ends, as a number: 0 for a word that is not one, or out of
// range; the rest of a word that only starts with one passed over.
[[gnu::always_inline]] inline Flt BVHWordNumber(const char *p) {
  Flt value;
  if (const char *stop = BVHShortDecimal(p, value); stop && Byte(*stop) <= ' ') return value;
  const char *start = p + (*p == '+'), *end = start;  // from_chars takes no '+'
  while (Byte(*end) > ' ') end++;
  return std::from_chars(start, end, value).ec == std::errc() ? value : 0;
}

// A bit for each of the 64 bytes from p on that is a blank (at most ' '), the first byte's lowest.
ULong BVHBlanks(const char *p) {
  const __m128i space = _mm_set1_epi8(' ');
  ULong blanks = 0;
  for (Int i = 0; i < 4; i++) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    blanks |= ULong(UInt(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes)))) << (16 * i);
  }
  return blanks;
}

// Bytes the file is read by, a piece at a time.
constexpr size_t BVHReadPiece = size_t(1) << 16;

// The words of the file: runs of bytes above the space. Read from the file a piece at a time
// through one buffer, which keeps the word being read whole (growing for a longer one), or
// from a text held whole.
struct BVHWords {
  const char *s = nullptr, *e = nullptr;
  Bool utf8 = false;
  File *file = nullptr;  // where more bytes come from; null once it has no more
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0;

  // Moves the bytes from keep to e to the front of the buffer (keep and s with them), into a
  // larger buffer when they fill half of it, with BVHTextPad zeros after them.
  void keepFront(const char *&keep) {
    const size_t kept = size_t(e - keep), at = size_t(s - keep);
    if (!buffer || kept > capacity / 2) {  // none yet, or the bytes kept fill half of it: a larger one
      size_t grown = std::max({capacity * 2, BVHReadPiece, kept});
      auto bigger = std::make_unique_for_overwrite<char[]>(grown + BVHTextPad);
      std::copy(keep, e, bigger.get());
      buffer = std::move(bigger);
      capacity = grown;
    } else if (kept) {
      std::memmove(buffer.get(), keep, kept);
    }
    keep = buffer.get();
    s = keep + at;
    e = keep + kept;
    std::memset(buffer.get() + kept, 0, BVHTextPad);
  }
  // keepFront, then more bytes read after them; false when the file has no more.
  Bool refill(const char *&keep) {
    if (!file) return false;
    keepFront(keep);
    const size_t kept = size_t(e - keep);
    Int n = file->getBytes(buffer.get() + kept, Int(std::min(capacity - kept, size_t(1) << 30)));
    if (n <= 0) {  // the end, or a read error ending the text where it stopped
      file = nullptr;
      return false;
    }
    e += n;
    std::memset(buffer.get() + kept + n, 0, BVHTextPad);
    return true;
  }
  // The text from begin to end whole, copied into the buffer.
  void hold(const char *begin, const char *end) {
    s = begin;
    e = end;
    keepFront(begin);
  }
  // Moves s past the bytes accept takes, reading on as needed; the bytes from start on stay.
  template <typename Accept> void pass(const char *&start, Accept accept) {
    for (;;) {
      while (s < e && accept(Byte(*s))) s++;
      if (s < e || !refill(start)) return;
    }
  }
  void skipBlanks() {
    pass(s, [](Byte c) { return c <= ' '; });
  }
  // The next word, valid until the next read.
  std::string_view word() {
    skipBlanks();
    const char *start = s;
    pass(start, [](Byte c) { return c > ' '; });
    return std::string_view(start, size_t(s - start));
  }
  // Whether a word follows (blanks before it skipped).
  Bool more() {
    skipBlanks();
    return s < e;
  }
  // The first byte of the next word, 0 at the end.
  char next() { return more() ? *s : 0; }
  // The bytes the text has left.
  Long left() const { return Long(e - s) + (file ? file->left() : 0); }
  // The rest of the line as a name (blanks before it and control characters left out).
  Str8 line() {
    pass(s, [](Byte c) { return c == ' ' || c == '\t' || c == '\r'; });
    const char *start = s;
    pass(start, [](Byte c) { return c != '\n'; });
    return Str8(ImportTextName(start, s, utf8));  // through the 8-bit character table
  }
  // The next word as a number (BVHWordNumber); 0 at the end.
  Flt number() { return BVHWordNumber(word().data()); }
  // The next count words as numbers into out, as number() reads them; the count read, fewer
  // only at the end of the text. The words the buffer holds whole are found 64 bytes at a time
  // from the bytes' blanks, so each number is read without waiting for the one before it.
  Long numbers(Flt *out, Long count) {
    Long n = 0;
    while (n < count && more()) {
      const char *whole_end = e;  // the words before it end in the buffer
      while (whole_end > s && Byte(whole_end[-1]) > ' ') whole_end--;
      if (whole_end == s) {  // one word up to the end of the buffer: read on for the rest of it
        out[n++] = number();
        continue;
      }
      ULong before = 1;  // whether the byte before the first of the 64 is a blank
      const char *last = s;
      for (const char *at = s; at < whole_end && n < count; at += 64) {
        const ULong blanks = BVHBlanks(at);
        ULong starts = ~blanks & (blanks << 1 | before);
        before = blanks >> 63;
        if (whole_end - at < 64) starts &= (ULong(1) << (whole_end - at)) - 1;
        for (; starts && n < count; starts &= starts - 1) {
          last = at + std::countr_zero(starts);
          out[n++] = BVHWordNumber(last);
        }
      }
      s = last;
      word();  // past the last word read
    }
    return n;
  }
  // The next word as a whole number, clamped to the Long range; 0 for a word that is not one.
  Long integer() {
    std::string_view w = word();
    if (!w.empty() && w[0] == '+') w.remove_prefix(1);  // which from_chars does not take
    Long value = 0;
    auto [stop, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (error == std::errc::result_out_of_range) return w[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return error == std::errc() ? value : 0;
  }
};

Bool BVHIs(std::string_view word, CChar8 *keyword) {
  size_t i = 0;
  for (; keyword[i]; i++) {
    if (i >= word.size()) return false;
    char a = word[i], b = keyword[i];
    if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b)) return false;
  }
  return i == word.size();
}

// The hierarchy part, read into a tree of joints.
struct BVHHierarchy {
  BVHWords &words;
  Int joints = 0;
  Bool failed = false;  // too many joints

  // To the next word opening a block (true), or closing one or ending the file (false).
  Bool blockBegin() {
    for (std::string_view w = words.word(); !w.empty(); w = words.word()) {
      if (w[0] == '{') return true;
      if (w[0] == '}') return false;
    }
    return false;
  }
  // The block's next word, nested blocks passed over; false at its closing word or the end.
  Bool nextInBlock(std::string_view &w) {
    for (w = words.word(); !w.empty(); w = words.word()) {
      if (w[0] == '}') return false;
      if (w[0] != '{') return true;
      for (Int depth = 1; depth > 0;) {
        std::string_view inner = words.word();
        if (inner.empty()) return false;
        depth += inner[0] == '{' ? 1 : inner[0] == '}' ? -1 : 0;
      }
    }
    return false;
  }
  Vec vec() {
    Flt x = words.number(), y = words.number();
    return Vec(x, y, words.number());
  }

  void read(BVHNode &node, BVHNode *parent) {
    if (++joints > BVHMaxJoints) {
      failed = true;
      return;
    }
    node.parent = parent;
    node.name = words.line();
    if (!blockBegin()) return;
    std::string_view w;
    while (!failed && nextInBlock(w)) {
      if (BVHIs(w, "OFFSET")) {
        node.offset = vec();
        node.world = parent ? parent->world + node.offset : node.offset;
      } else if (BVHIs(w, "CHANNELS")) {
        // Names up to the count, or up to a brace when fewer follow.
        for (Long n = words.integer(); n > 0; n--) {
          if (char first = words.next(); !first || first == '{' || first == '}') break;
          std::string_view name = words.word();
          for (Byte code = 0; code < 6; code++)
            if (BVHIs(name, BVHChannelNames[code])) node.channels.push_back(code);
        }
      } else if (BVHIs(w, "JOINT")) {
        node.children.push_back(std::make_unique<BVHNode>());
        read(*node.children.back(), &node);
      } else if (BVHIs(w, "End") && blockBegin()) {
        std::string_view inner;
        while (nextInBlock(inner))
          if (BVHIs(inner, "OFFSET")) {
            node.end_offset = vec();
            node.has_end = true;
          }
      }
    }
  }
};

// One bone per joint, depth first: pointing at the children's average position, or the end site.
void BVHCreateBones(BVHNode &node, Skeleton &skeleton, Byte parent_bone) {
  node.bone = Byte(skeleton.bones.elms());
  SkelBone &bone = skeleton.bones.New();
  bone.setName(node.name);
  bone.parent = parent_bone;
  bone.pos = node.world;
  Bool aimed = !node.children.empty() || node.has_end;
  Vec target = node.world + node.end_offset;
  if (!node.children.empty()) {
    target = Vec(0, 0, 0);
    for (const auto &child : node.children) target += child->world;
    target /= Flt(node.children.size());
  }
  if (Flt length = Dist(target, node.world); aimed && length > 0) {
    Matrix3 turn;
    turn.setRotation(Vec(0, 0, 1), (target - node.world) / length, 1, 0);
    bone.dir *= turn;
    bone.perp *= turn;
    bone.length = length > 0.02f ? length : 0.02f;
  } else if (aimed) {
    bone.length = 0.02f;
  }
  for (auto &child : node.children) BVHCreateBones(*child, skeleton, node.bone);
}

// What a frame reads for one joint with channels, in the order of the values.
struct BVHTrack {
  const std::vector<Byte> *channels;
  Int first;  // its first value's place among a frame's values
  Orient rest;
  Matrix3 parent;
  Vec parent_length2;  // the parent's axes' squared lengths, which the division takes every key
  Bool has_parent;
  AnimKeys::Pos *poss;
  AnimKeys::Orn *orns;
};

void BVHCreateTracks(BVHNode &node, const Skeleton &skeleton, Animation &anim, Int frames, std::vector<BVHTrack> &tracks, Int &values) {
  if (!node.channels.empty() && node.bone != SkelNoBone) {
    node.track = anim.bones.elms();
    AnimBone &keys = anim.bones.New();
    keys.set(node.name);
    Bool position = false, rotation = false;
    for (Byte c : node.channels) (c < BVHFirstRotation ? position : rotation) = true;
    if (position) keys.keys.poss.setNum(frames);
    if (rotation) keys.keys.orns.setNum(frames);
    const SkelBone &bone = skeleton.bones[node.bone];
    BVHTrack t{&node.channels, values, Orient(bone.dir, bone.perp), Matrix3().identity(), Vec(1, 1, 1), bone.parent != SkelNoBone, nullptr, nullptr};
    if (t.has_parent) {
      t.parent = Matrix3(static_cast<const Orient &>(skeleton.bones[bone.parent]));
      t.parent_length2 = Vec(Dot(t.parent.x, t.parent.x), Dot(t.parent.y, t.parent.y), Dot(t.parent.z, t.parent.z));
    }
    tracks.push_back(t);
    values += Int(node.channels.size());
  }
  for (auto &child : node.children) BVHCreateTracks(*child, skeleton, anim, frames, tracks, values);
}

// Frames whose values are read before their keys are made: the keys of a track then go to
// memory a run at a time, four frames at once.
constexpr Int BVHBlockFrames = 32;

// One number of four frames side by side (the compiler's vector extension): the same
// single-precision products, sums, quotients and roots as one frame's, lane by lane, in the
// same order, so the same bits.
using BVHLanes = Flt __attribute__((vector_size(16)));
struct BVHLanesVec {
  BVHLanes x, y, z;
};
struct BVHLanesMatrix {
  BVHLanesVec x, y, z;
};

BVHLanes BVHSplat(Flt f) { return BVHLanes{f, f, f, f}; }
BVHLanesVec BVHSplat(const Vec &v) { return {BVHSplat(v.x), BVHSplat(v.y), BVHSplat(v.z)}; }

// v times m, as Vec times Matrix3: m.x*v.x + m.y*v.y + m.z*v.z.
BVHLanesVec BVHTimes(const BVHLanesVec &v, const BVHLanesMatrix &m) {
  return {m.x.x * v.x + m.y.x * v.y + m.z.x * v.z, m.x.y * v.x + m.y.y * v.y + m.z.y * v.z, m.x.z * v.x + m.y.z * v.y + m.z.z * v.z};
}

// The rotation about a channel's axis, as setRotateX (Y, Z) makes it from the sine and cosine.
BVHLanesMatrix BVHAxisTurn(Byte channel, BVHLanes s, BVHLanes c) {
  const BVHLanes o = {}, i = o + 1;
  if (channel == BVHFirstRotation) return {{i, o, o}, {o, c, s}, {o, -s, c}};
  if (channel == BVHFirstRotation + 1) return {{c, o, -s}, {o, i, o}, {s, o, c}};
  return {{c, s, o}, {-s, c, o}, {o, o, i}};
}

// v in the parent's frame and made unit, as Orient::div and Vec::normalize do it (a zero vector
// is left as it is).
[[gnu::always_inline]] inline BVHLanesVec BVHInParent(const BVHTrack &t, const BVHLanesVec &v) {
  const Matrix3 &p = t.parent;
  BVHLanesVec r{(v.x * p.x.x + v.y * p.x.y + v.z * p.x.z) / t.parent_length2.x, (v.x * p.y.x + v.y * p.y.y + v.z * p.y.z) / t.parent_length2.y,
                (v.x * p.z.x + v.y * p.z.y + v.z * p.z.z) / t.parent_length2.z};
  const BVHLanes length2 = r.x * r.x + r.y * r.y + r.z * r.z, scale = 1 / BVHLanes(_mm_sqrt_ps(length2));
  const auto zero = length2 == 0;
  return {zero ? r.x : r.x * scale, zero ? r.y : r.y * scale, zero ? r.z : r.z * scale};
}

// A block of frames' values, frame by frame, and the sines and cosines of their rotation
// values (in degrees), worked out before the keys so that no call breaks the keys' arithmetic.
struct BVHBlock {
  Int frame_values;
  std::vector<Byte> turns;  // whether each value of a frame is a rotation
  std::vector<Flt> values, sines, cosines;

  BVHBlock(const std::vector<BVHTrack> &tracks, Int frame_values) : frame_values(frame_values), turns(size_t(frame_values), 0) {
    const size_t size = size_t(frame_values) * BVHBlockFrames;
    values.assign(size, 0);
    sines.assign(size, 0);
    cosines.assign(size, 0);
    for (const BVHTrack &t : tracks)
      for (size_t i = 0; i < t.channels->size(); i++) turns[size_t(t.first) + i] = (*t.channels)[i] >= BVHFirstRotation;
  }
  // The sines and cosines of the first frames' rotation values.
  void turn(Int frames) {
    for (size_t f = 0, v = 0; f < size_t(frames); f++)
      for (size_t i = 0; i < size_t(frame_values); i++, v++)
        if (turns[i]) SinCos(sines[v], cosines[v], values[v] * Flt(0.017453292519943295));
  }
  // Value i of a frame, of the four frames from first on.
  static BVHLanes lanes(const std::vector<Flt> &from, size_t at, size_t apart) {
    return BVHLanes{from[at], from[at + apart], from[at + 2 * apart], from[at + 3 * apart]};
  }
};

// The keys of frames from + 0 to from + count - 1 (count at most 4) of a track, from the values
// of the block's frames first to first + 3.
void BVHTrackKeys(const BVHTrack &t, const BVHBlock &block, Int first, Int from, Int count) {
  BVHLanesVec position = BVHSplat(Vec(0, 0, 0));
  BVHLanesMatrix turn{};  // set by the first rotation; a track without one makes no orientation keys
  Bool turned = false;
  const size_t apart = size_t(block.frame_values);
  size_t at = size_t(first) * apart + size_t(t.first);
  for (Byte c : *t.channels) {
    if (c < BVHFirstRotation) {
      (c == 0 ? position.x : c == 1 ? position.y : position.z) = BVHBlock::lanes(block.values, at++, apart);
      continue;
    }
    const BVHLanesMatrix axis = BVHAxisTurn(c, BVHBlock::lanes(block.sines, at, apart), BVHBlock::lanes(block.cosines, at, apart));
    at++;
    turn = turned ? BVHLanesMatrix{BVHTimes(axis.x, turn), BVHTimes(axis.y, turn), BVHTimes(axis.z, turn)} : axis;  // this rotation, then the ones before it
    turned = true;
  }
  if (t.poss)
    for (Int i = 0; i < count; i++) t.poss[from + i] = AnimKeys::Pos{Flt(from + i), Vec(position.x[i], position.y[i], position.z[i])};
  if (t.orns) {
    BVHLanesVec dir = BVHTimes(BVHSplat(t.rest.dir), turn), perp = BVHTimes(BVHSplat(t.rest.perp), turn);
    if (t.has_parent) {
      dir = BVHInParent(t, dir);
      perp = BVHInParent(t, perp);
    }
    for (Int i = 0; i < count; i++)
      t.orns[from + i] = AnimKeys::Orn{Flt(from + i), Orient(Vec(dir.x[i], dir.y[i], dir.z[i]), Vec(perp.x[i], perp.y[i], perp.z[i]))};
  }
}

void BVHReadMotion(BVHWords &words, BVHNode *root, const Skeleton &skeleton, ImportAnimation &out) {
  words.word();  // "Frames:"
  Long frames = words.integer();
  words.word();  // "Frame"
  words.word();  // "Time:"
  Flt frame_time = words.number();
  if (frames <= 0) return;
  Animation &anim = out.animation;
  Long values = 0;
  std::vector<BVHNode *> pending = {root};
  while (!pending.empty()) {  // the values a frame holds
    BVHNode *node = pending.back();
    pending.pop_back();
    if (!node) continue;
    if (node->bone != SkelNoBone) values += Long(node->channels.size());
    for (auto &child : node->children) pending.push_back(child.get());
  }
  if (values) {
    // Keys for the frames claimed, but no more than the bytes left can hold (n values take
    // 2n - 1 bytes at least, with the blanks between them), made frame by frame as the values
    // are read; only the frames the values fill are kept.
    Int room = Int(std::min<Long>({frames, (words.left() + 1) / (2 * values), INT_MAX}));
    std::vector<BVHTrack> tracks;
    Int track_values = 0;
    if (room > 0) BVHCreateTracks(*root, skeleton, anim, room, tracks, track_values);
    for (size_t i = 0; i < tracks.size(); i++) {  // the arrays stay where they are from here on
      tracks[i].poss = anim.bones[Int(i)].keys.poss.data();
      tracks[i].orns = anim.bones[Int(i)].keys.orns.data();
    }
    BVHBlock block(tracks, Int(values));
    Int made = 0;
    for (Bool whole = true; whole && made < room;) {
      const Long wanted = std::min(BVHBlockFrames, room - made) * values, got = words.numbers(block.values.data(), wanted);
      whole = got == wanted;
      const Int read = Int(got / values);
      block.turn(read);
      for (Int first = 0; first < read; first += 4)
        for (const BVHTrack &t : tracks) BVHTrackKeys(t, block, first, made + first, std::min(4, read - first));
      made += read;
    }
    if (!made) {
      anim.bones.del();
    } else if (made < room) {
      for (AnimBone &bone : anim.bones) {
        if (bone.keys.poss.elms()) bone.keys.poss.setNum(made);
        if (bone.keys.orns.elms()) bone.keys.orns.setNum(made);
      }
    }
    frames = made;
  }
  if (frame_time != 0) out.fps = 1 / frame_time;
  anim.setLength(Flt(frames), false);
  if (Flt seconds = Flt(frames) * frame_time; std::isfinite(seconds)) anim.setLength(seconds, true);
}
}  // namespace

Bool ImportBVH(const Str &name, Skeleton *skeleton, ImportAnimation *animation) {
  if (skeleton) skeleton->del();
  if (animation) animation->del();
  TextFile file;
  if (!file.read(name)) return false;
  BVHWords words;
  ImportText whole;
  if (file.encoding == TEXT_UTF16) {  // turned into UTF-8 whole
    if (!ImportReadText(name, whole)) return false;
    words.hold(whole.begin(), whole.end());
    words.utf8 = true;
  } else {
    words.file = &file.file;
    words.utf8 = file.encoding != TEXT_8BIT;
  }
  std::unique_ptr<BVHNode> root;
  Skeleton skel;
  BVHHierarchy hierarchy{words};
  for (std::string_view w = words.word(); !w.empty(); w = words.word()) {
    if (BVHIs(w, "ROOT")) {
      if (root) return false;  // one skeleton a file
      root = std::make_unique<BVHNode>();
      hierarchy.read(*root, nullptr);
      if (hierarchy.failed) return false;
      BVHCreateBones(*root, skel, SkelNoBone);
    } else if (BVHIs(w, "MOTION")) {
      if (animation) BVHReadMotion(words, root.get(), skel, *animation);
      break;
    } else if (w[0] == '{') {
      std::string_view inner;
      while (hierarchy.nextInBlock(inner)) {
      }
    }
  }
  skel.mirrorX();
  skel.sortBones();
  skel.setBoneTypes();
  if (skeleton) {
    *skeleton = skel;
    skeleton->setBoneShapes();
  }
  if (animation) {
    animation->animation.mirrorX();
    animation->animation.setBoneTypes(skel, false);
  }
  return true;
}
}  // namespace XN
