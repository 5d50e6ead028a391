#include "import/ImportBVH.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "animation/Skeleton.h"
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

// The words of the file: runs of bytes above the space.
struct BVHWords {
  const char *s, *e;
  Bool utf8;

  std::string_view word() {
    while (s < e && Byte(*s) <= ' ') s++;
    const char *start = s;
    while (s < e && Byte(*s) > ' ') s++;
    return std::string_view(start, size_t(s - start));
  }
  std::string_view peek() {
    const char *at = s;
    std::string_view w = word();
    s = at;
    return w;
  }
  // The rest of the line as a name (blanks before it and control characters left out).
  Str8 line() {
    while (s < e && (*s == ' ' || *s == '\t' || *s == '\r')) s++;
    const char *start = s;
    while (s < e && *s != '\n') s++;
    return Str8(ImportTextName(start, s, utf8));  // through the 8-bit character table
  }
  // The next word without a leading '+', which the number readers do not take.
  std::string_view numberWord() {
    std::string_view w = word();
    if (!w.empty() && w[0] == '+') w.remove_prefix(1);
    return w;
  }
  // The next word as a number: 0 for a word that is not one, or out of range. Parsed in place
  // (the motion part is nearly all numbers), the rest of a word that only starts with one
  // passed over.
  Flt number() {
    while (s < e && Byte(*s) <= ' ') s++;
    if (s < e && *s == '+') s++;
    Flt value = 0;
    auto [stop, error] = std::from_chars(s, e, value);
    s = stop;
    while (s < e && Byte(*s) > ' ') s++;
    return error == std::errc() ? value : 0;
  }
  // The next word as a whole number, clamped to the Long range; 0 for a word that is not one.
  Long integer() {
    std::string_view w = numberWord();
    Long value = 0;
    auto [stop, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (error == std::errc::result_out_of_range) return w[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return error == std::errc() ? value : 0;
  }
  // Whether a word follows (blanks before it skipped).
  Bool more() {
    while (s < e && Byte(*s) <= ' ') s++;
    return s < e;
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
          std::string_view name = words.peek();
          if (name.empty() || name[0] == '{' || name[0] == '}') break;
          words.word();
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
    BVHTrack t{&node.channels, Orient(bone.dir, bone.perp), Matrix3().identity(), bone.parent != SkelNoBone, nullptr, nullptr};
    if (t.has_parent) t.parent = Matrix3(static_cast<const Orient &>(skeleton.bones[bone.parent]));
    tracks.push_back(t);
  }
  for (auto &child : node.children) BVHCreateTracks(*child, skeleton, anim, frames, tracks);
}

void BVHReadMotion(BVHWords &words, BVHNode *root, const Skeleton &skeleton, ImportAnimation &out) {
  words.word();  // "Frames:"
  Long frames = words.integer();
  words.word();  // "Frame"
  words.word();  // "Time:"
  Flt frame_time = words.number();
  if (frames <= 0) return;
  Animation &anim = out.animation;
  std::vector<BVHTrack> tracks;
  Long values = 0;
  std::vector<BVHNode *> pending = {root};
  while (!pending.empty()) {  // the values a frame holds
    BVHNode *node = pending.back();
    pending.pop_back();
    if (!node) continue;
    if (node->bone != SkelNoBone) values += Long(node->channels.size());
    for (auto &child : node->children) pending.push_back(child.get());
  }
  // The values first, as they stand in the file, then the keys one track at a time (each key
  // array written in order rather than all of them a frame at a time). Only the frames the
  // values fill are made; the room kept for them is bounded by the bytes left (a value takes two
  // at least, with its blank).
  std::vector<Flt> stream;
  if (values) {
    Long wanted = frames > LLONG_MAX / values ? LLONG_MAX : frames * values;
    stream.reserve(size_t(std::min<Long>(wanted, Long(words.e - words.s) / 2 + 1)));
    while (Long(stream.size()) < wanted && words.more()) stream.push_back(words.number());
    frames = Long(stream.size()) / values;
  }
  Int count = Int(std::min<Long>(frames, INT_MAX));
  if (root && count > 0) BVHCreateTracks(*root, skeleton, anim, count, tracks);
  for (size_t i = 0; i < tracks.size(); i++) {  // the arrays stay where they are from here on
    tracks[i].poss = anim.bones[Int(i)].keys.poss.data();
    tracks[i].orns = anim.bones[Int(i)].keys.orns.data();
  }
  size_t first = 0;
  for (BVHTrack &t : tracks) {
    for (Int f = 0; f < count; f++) {
      const Flt *v = stream.data() + size_t(f) * size_t(values) + first;
      Vec position(0, 0, 0);
      Matrix3 turn = Matrix3().identity(), axis;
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
        axis.mul(turn, turn);  // this rotation, then the ones before it
      }
      if (t.poss) t.poss[f] = AnimKeys::Pos{Flt(f), position};
      if (t.orns) {
        Orient o = t.rest;
        o.mul(turn, true);
        if (t.has_parent) o.div(t.parent);
        t.orns[f] = AnimKeys::Orn{Flt(f), o};
      }
    }
    first += t.channels->size();
  }
  if (frame_time != 0) out.fps = 1 / frame_time;
  anim.setLength(Flt(frames), false);
  if (Flt seconds = Flt(frames) * frame_time; std::isfinite(seconds)) anim.setLength(seconds, true);
}
}  // namespace

Bool ImportBVH(const Str &name, Skeleton *skeleton, ImportAnimation *animation) {
  if (skeleton) skeleton->del();
  if (animation) animation->del();
  ImportText text;
  if (!ImportReadText(name, text)) return false;
  BVHWords words{text.begin(), text.end(), text.utf8};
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
