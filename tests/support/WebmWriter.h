#pragma once
// A small WebM (Matroska) writer for the tests: the EBML header, one Segment with Info and
// Tracks, Clusters of SimpleBlocks or BlockGroups with any lacing, and Cues when asked. Sizes are
// written as 8-byte numbers, as a streaming writer does; frames are given, never encoded here.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/Bytes.h"

namespace XNTest {
enum class WebmLacing { None, Xiph, Ebml, Fixed };

struct WebmTrackSpec {
  int number = 1;
  int type = 1;  // 1 video, 2 audio
  std::string codec = "V_VP9";
  Bytes codecPrivate;
  int width = 0, height = 0;
  double rate = 0;
  int channels = 0;
  uint64_t defaultDuration = 0;  // ns, 0: not written
};

struct WebmBlockSpec {
  int track = 1;
  int16_t time = 0;  // timecode units from the cluster's start
  std::vector<Bytes> frames;
  WebmLacing lacing = WebmLacing::None;
  bool key = true;
  bool group = false;  // a BlockGroup (a non-key one holds a ReferenceBlock) instead of a SimpleBlock
};

struct WebmClusterSpec {
  uint64_t time = 0;  // timecode units
  std::vector<WebmBlockSpec> blocks;
};

struct WebmSpec {
  std::string docType = "webm";
  uint64_t timecodeScale = 1000000;  // ns per timecode unit
  double duration = -1;              // timecode units; negative: not written
  std::vector<WebmTrackSpec> tracks;
  std::vector<WebmClusterSpec> clusters;
  bool cues = false;  // a cue point per cluster, after the clusters
  Bytes tail;         // elements written as they are at the segment's end
};

namespace webm_writer {
inline void Id(Bytes &out, uint32_t id) {
  int n = id > 0xFFFFFF ? 4 : id > 0xFFFF ? 3 : id > 0xFF ? 2 : 1;
  for (int i = n - 1; i >= 0; i--) out.push_back(XN::Byte(id >> (8 * i)));
}
inline void Size8(Bytes &out, uint64_t size) {
  out.push_back(0x01);
  for (int i = 6; i >= 0; i--) out.push_back(XN::Byte(size >> (8 * i)));
}
inline void Element(Bytes &out, uint32_t id, const Bytes &body) {
  Id(out, id);
  Size8(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
}
inline void Uint(Bytes &out, uint32_t id, uint64_t v) {
  Bytes b;
  for (int i = 7; i >= 0; i--) b.push_back(XN::Byte(v >> (8 * i)));
  Element(out, id, b);
}
inline void Float(Bytes &out, uint32_t id, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Bytes b;
  for (int i = 7; i >= 0; i--) b.push_back(XN::Byte(bits >> (8 * i)));
  Element(out, id, b);
}
inline void Text(Bytes &out, uint32_t id, const std::string &s) { Element(out, id, Bytes(s.begin(), s.end())); }

// A block's body: track, timecode, flags, the lacing's sizes, the frames.
inline Bytes BlockBody(const WebmBlockSpec &b, bool simple) {
  Bytes body = {XN::Byte(0x80 | b.track), XN::Byte(uint16_t(b.time) >> 8), XN::Byte(b.time)};
  const XN::Byte lacing = b.lacing == WebmLacing::Xiph ? 0x02 : b.lacing == WebmLacing::Ebml ? 0x06 : b.lacing == WebmLacing::Fixed ? 0x04 : 0;
  body.push_back(XN::Byte((simple && b.key ? 0x80 : 0) | lacing));
  if (b.lacing != WebmLacing::None) {
    body.push_back(XN::Byte(b.frames.size() - 1));
    if (b.lacing == WebmLacing::Xiph) {
      for (size_t i = 0; i + 1 < b.frames.size(); i++) {
        size_t n = b.frames[i].size();
        for (; n >= 255; n -= 255) body.push_back(255);
        body.push_back(XN::Byte(n));
      }
    } else if (b.lacing == WebmLacing::Ebml) {
      // The first size as a 4-byte number, the others as 4-byte signed differences.
      auto vint4 = [&](uint32_t v) {
        body.push_back(XN::Byte(0x10 | (v >> 24)));
        body.push_back(XN::Byte(v >> 16));
        body.push_back(XN::Byte(v >> 8));
        body.push_back(XN::Byte(v));
      };
      vint4(uint32_t(b.frames[0].size()));
      for (size_t i = 1; i + 1 < b.frames.size(); i++)
        vint4(uint32_t(int64_t(b.frames[i].size()) - int64_t(b.frames[i - 1].size()) + ((1 << 27) - 1)));
    }
  }
  for (const Bytes &f : b.frames) body.insert(body.end(), f.begin(), f.end());
  return body;
}
}  // namespace webm_writer

inline Bytes WebmFileBytes(const WebmSpec &spec) {
  using namespace webm_writer;
  Bytes out, head;
  Uint(head, 0x4286, 1);
  Uint(head, 0x42F7, 1);
  Uint(head, 0x42F2, 4);
  Uint(head, 0x42F3, 8);
  Text(head, 0x4282, spec.docType);
  Uint(head, 0x4287, 4);
  Uint(head, 0x4285, 2);
  Element(out, 0x1A45DFA3, head);

  Bytes segment, info, tracks;
  Uint(info, 0x2AD7B1, spec.timecodeScale);
  if (spec.duration >= 0) Float(info, 0x4489, spec.duration);
  Text(info, 0x4D80, "kelvor tests");
  Text(info, 0x5741, "kelvor tests");
  Element(segment, 0x1549A966, info);
  for (const WebmTrackSpec &t : spec.tracks) {
    Bytes e;
    Uint(e, 0xD7, uint64_t(t.number));
    Uint(e, 0x73C5, uint64_t(t.number));
    Uint(e, 0x83, uint64_t(t.type));
    Text(e, 0x86, t.codec);
    if (!t.codecPrivate.empty()) Element(e, 0x63A2, t.codecPrivate);
    if (t.defaultDuration) Uint(e, 0x23E383, t.defaultDuration);
    if (t.type == 1) {
      Bytes v;
      Uint(v, 0xB0, uint64_t(t.width));
      Uint(v, 0xBA, uint64_t(t.height));
      Element(e, 0xE0, v);
    } else {
      Bytes a;
      Float(a, 0xB5, t.rate);
      Uint(a, 0x9F, uint64_t(t.channels));
      Element(e, 0xE1, a);
    }
    Element(tracks, 0xAE, e);
  }
  Element(segment, 0x1654AE6B, tracks);
  std::vector<uint64_t> cluster_positions;
  for (const WebmClusterSpec &c : spec.clusters) {
    cluster_positions.push_back(segment.size());
    Bytes body;
    Uint(body, 0xE7, c.time);
    for (const WebmBlockSpec &b : c.blocks) {
      if (!b.group) {
        Element(body, 0xA3, BlockBody(b, true));
        continue;
      }
      Bytes g;
      Element(g, 0xA1, BlockBody(b, false));
      if (!b.key) Uint(g, 0xFB, 1);
      Element(body, 0xA0, g);
    }
    Element(segment, 0x1F43B675, body);
  }
  if (spec.cues) {
    Bytes cues;
    for (size_t i = 0; i < spec.clusters.size(); i++) {
      Bytes point, positions;
      Uint(point, 0xB3, spec.clusters[i].time);
      Uint(positions, 0xF7, uint64_t(spec.tracks.empty() ? 1 : spec.tracks[0].number));
      Uint(positions, 0xF1, cluster_positions[i]);
      Element(point, 0xB7, positions);
      Element(cues, 0xBB, point);
    }
    Element(segment, 0x1C53BB6B, cues);
  }
  segment.insert(segment.end(), spec.tail.begin(), spec.tail.end());
  Element(out, 0x18538067, segment);
  return out;
}
}  // namespace XNTest
