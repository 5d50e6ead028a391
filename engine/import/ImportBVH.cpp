#include "import/ImportBVH.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "animation/Skeleton.h"
#include "file/TextFile.h"
#include "import/ImportText.h"
#include "math/Matrix.h"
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

// The powers of ten a short decimal divides by, each an exact float.
constexpr Flt BVHTenths[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// A decimal of at most seven digits ("-12.3456", "7"; a point needs digits either side) from s
// on, the way from_chars reads it: its digits as a whole number and the power of ten it is
// divided by are both exact floats, so their quotient, rounded once, is the float nearest the
// decimal. Returns where it ends, or null for any other form (more digits, an exponent, no
// digit), which from_chars then reads.
const char *BVHShortDecimal(const char *s, const char *e, Flt &value) {
  const Bool negative = s < e && *s == '-';
  s += negative;
  UInt whole = 0;
  Int digits = 0, after = -1;  // digits after the point, -1 before it
  for (; s < e; s++) {
    if (UInt d = UInt(Byte(*s)) - '0'; d < 10) {
      if (++digits > 7) return nullptr;
      whole = whole * 10 + d;
      after += after >= 0;
    } else if (*s == '.' && after < 0 && digits) {
      after = 0;
    } else {
      break;
    }
  }
  if (!digits || !after) return nullptr;
  const Flt v = Flt(whole) / BVHTenths[after < 0 ? 0 : after];
  value = negative ? -v : v;
  return s;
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

  // Moves the bytes from keep on to the front of the buffer (keep and s with them) and reads
  // more after them; false when the file has no more.
  Bool refill(const char *&keep) {
    if (!file) return false;
    const size_t kept = size_t(e - keep), at = size_t(s - keep);
    if (!buffer || kept > capacity / 2) {  // none yet, or the bytes kept fill half of it: a larger one
      size_t grown = std::max(capacity * 2, BVHReadPiece);
      auto bigger = std::make_unique_for_overwrite<char[]>(grown);
      std::copy(keep, e, bigger.get());
      buffer = std::move(bigger);
      capacity = grown;
    } else if (kept) {
      std::memmove(buffer.get(), keep, kept);
    }
    keep = buffer.get();
    s = keep + at;
    e = keep + kept;
    Int n = file->getBytes(buffer.get() + kept, Int(std::min(capacity - kept, size_t(1) << 30)));
    if (n <= 0) {  // the end, or a read error ending the text where it stopped
      file = nullptr;
      return false;
    }
    e += n;
    return true;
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
  // The next word without a leading '+', which the number readers do not take.
  std::string_view numberWord() {
    std::string_view w = word();
    if (!w.empty() && w[0] == '+') w.remove_prefix(1);
    return w;
  }
  // The next word as a number: 0 for a word that is not one, or out of range; the rest of a
  // word that only starts with one passed over.
  Flt number() {
    skipBlanks();
    // Parsed where it lies when a blank follows it in the buffer: the word then ends where the
    // number does, and its bytes are not passed over once before being parsed.
    const char *start = s + (s < e && *s == '+');
    Flt value = 0;
    std::errc error = std::errc();
    const char *stop = BVHShortDecimal(start, e, value);
    if (!stop) {
      const std::from_chars_result parsed = std::from_chars(start, e, value);
      stop = parsed.ptr;
      error = parsed.ec;
    }
    if (stop > start && stop < e && Byte(*stop) <= ' ') {
      s = stop;
      return error == std::errc() ? value : 0;
    }
    std::string_view w = numberWord();
    return std::from_chars(w.data(), w.data() + w.size(), value).ec == std::errc() ? value : 0;
  }
  // The next word as a whole number, clamped to the Long range; 0 for a word that is not one.
  Long integer() {
    std::string_view w = numberWord();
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
  Orient rest;
  Matrix3 parent;
  Vec parent_length2;  // the parent's axes' squared lengths, which the division takes every key
  Bool has_parent;
  AnimKeys::Pos *poss;
  AnimKeys::Orn *orns;
};

void BVHCreateTracks(BVHNode &node, const Skeleton &skeleton, Animation &anim, Int frames, std::vector<BVHTrack> &tracks) {
  if (!node.channels.empty() && node.bone != SkelNoBone) {
    node.track = anim.bones.elms();
    AnimBone &keys = anim.bones.New();
    keys.set(node.name);
    Bool position = false, rotation = false;
    for (Byte c : node.channels) (c < BVHFirstRotation ? position : rotation) = true;
    if (position) keys.keys.poss.setNum(frames);
    if (rotation) keys.keys.orns.setNum(frames);
    const SkelBone &bone = skeleton.bones[node.bone];
    BVHTrack t{&node.channels, Orient(bone.dir, bone.perp), Matrix3().identity(), Vec(1, 1, 1), bone.parent != SkelNoBone, nullptr, nullptr};
    if (t.has_parent) {
      t.parent = Matrix3(static_cast<const Orient &>(skeleton.bones[bone.parent]));
      t.parent_length2 = Vec(Dot(t.parent.x, t.parent.x), Dot(t.parent.y, t.parent.y), Dot(t.parent.z, t.parent.z));
    }
    tracks.push_back(t);
  }
  for (auto &child : node.children) BVHCreateTracks(*child, skeleton, anim, frames, tracks);
}

// v in the parent's frame and made unit, as Orient::div does it.
Vec BVHInParent(const BVHTrack &t, const Vec &v) {
  Vec r(Dot(v, t.parent.x) / t.parent_length2.x, Dot(v, t.parent.y) / t.parent_length2.y, Dot(v, t.parent.z) / t.parent_length2.z);
  r.normalize();
  return r;
}

// Frame f's key of a track from its values, in the order of its channels.
void BVHTrackKey(const BVHTrack &t, const Flt *v, Int f) {
  Vec position(0, 0, 0);
  Matrix3 turn = Matrix3().identity(), axis;
  Bool turned = false;
  for (Byte c : *t.channels) {
    Flt value = *v++;
    if (c < BVHFirstRotation) {
      (c == 0 ? position.x : c == 1 ? position.y : position.z) = value;
      continue;
    }
    Flt angle = value * Flt(0.017453292519943295);
    if (c == 3) axis.setRotateX(angle);
    if (c == 4) axis.setRotateY(angle);
    if (c == 5) axis.setRotateZ(angle);
    if (turned) axis.mul(turn, turn);  // this rotation, then the ones before it
    else turn = axis;
    turned = true;
  }
  if (t.poss) t.poss[f] = AnimKeys::Pos{Flt(f), position};
  if (t.orns) {
    Orient o = t.rest;
    o.mul(turn, true);
    if (t.has_parent) o = Orient(BVHInParent(t, o.dir), BVHInParent(t, o.perp));
    t.orns[f] = AnimKeys::Orn{Flt(f), o};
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
    if (room > 0) BVHCreateTracks(*root, skeleton, anim, room, tracks);
    for (size_t i = 0; i < tracks.size(); i++) {  // the arrays stay where they are from here on
      tracks[i].poss = anim.bones[Int(i)].keys.poss.data();
      tracks[i].orns = anim.bones[Int(i)].keys.orns.data();
    }
    std::vector<Flt> frame(size_t(values), 0);
    Int made = 0;
    for (; made < room; made++) {
      Long v = 0;
      for (; v < values && words.more(); v++) frame[size_t(v)] = words.number();
      if (v < values) break;
      const Flt *track_values = frame.data();
      for (const BVHTrack &t : tracks) {
        BVHTrackKey(t, track_values, made);
        track_values += t.channels->size();
      }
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
    words.s = whole.begin();
    words.e = whole.end();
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
