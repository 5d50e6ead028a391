/*
 * Hands out the compressed frames of one video track in file order. WebmOpen sets up the context,
 * and WebmReadFrame moves its cursor on, leaving the frame's data, time and key flag there.
 * WebmGuessFrameRate reads through the same cursor and then rewinds it, so it belongs between
 * opening and the first real read.
 */
#include "sound/WebmVideo.h"

#include <cstring>

#include "file/File.h"
#include "sound/MkvReader.h"

namespace XN {
namespace {
constexpr Int WebmVideoType = 1;
}  // namespace

UInt WebmFourcc(const char *text) {
  UInt v;
  std::memcpy(&v, text, 4);
  return v;
}

void WebmFree(WebmVideoInput &in) { in = WebmVideoInput(); }

Bool WebmOpen(WebmVideoInput &in, File &f, WebmVideoInfo &info) {
  WebmFree(in);
  info = WebmVideoInfo();
  auto index = std::make_unique<WebmIndex>(f);
  if (!index->open()) return false;
  for (const WebmTrack &t : index->tracks()) {
    if (t.type != WebmVideoType) continue;
    if (t.codec.compare(0, 5, "V_VP8") == 0) {
      info.fourcc = WebmFourcc("VP80");
    } else if (t.codec.compare(0, 5, "V_VP9") == 0) {
      info.fourcc = WebmFourcc("VP90");
    } else {
      // The first video track decides: a later VP8 or VP9 track is not looked for.
      return false;
    }
    info.width = t.width;
    info.height = t.height;
    in.videoTrack = t.number;
    in.index = std::move(index);
    return true;
  }
  return false;
}

Int WebmReadFrame(WebmVideoInput &in, Int &bytes) {
  bytes = 0;
  if (!in.index) return -1;
  WebmIndex &index = *in.index;
  WebmCursor &c = in.cursor;
  // Frames laced into one block are given out one per call, all with the block's time and key
  // flag.
  if (c.block < 0 || c.frame >= index.block(c).frames) {
    Int r = index.nextBlock(c, in.videoTrack);
    if (r <= 0) return r < 0 ? -1 : 1;
  }
  const WebmBlock &b = index.block(c);
  const WebmFrame &fr = index.frame(c, c.frame++);
  // An indexed frame lies inside the file, so its size is bounded by the file's.
  if (fr.size > 0x7FFFFFFF) return -1;
  in.buffer.setNum(Int(fr.size));
  in.timestampNs = b.time;
  in.isKeyFrame = b.key;
  if (index.reader().Read(fr.pos, Int(fr.size), in.buffer.data()) < 0) return -1;
  bytes = Int(fr.size);
  return 0;
}

Int WebmGuessFrameRate(WebmVideoInput &in, WebmVideoInfo &info) {
  Int frames = 0, bytes = 0;
  Long base = 0;
  // The time tested is that of the frame before, so the last frame counted may itself lie beyond
  // the first second.
  while (frames < 4 && in.timestampNs < 1000000000 && WebmReadFrame(in, bytes) == 0) {
    if (!frames) base = in.timestampNs;
    frames++;
  }
  // Frames at 0, 40, 80 and 120 ms give a span of 120000 microseconds and the rate 3000000/120000,
  // which is 25.
  ULong span = frames >= 2 && in.timestampNs > base ? ULong(in.timestampNs - base) / 1000 : 0;
  const WebmTrack *t = in.index ? in.index->track(in.videoTrack) : nullptr;
  if (span > 0 && span <= 0x7FFFFFFF) {
    info.rateNumerator = (frames - 1) * 1000000;
    info.rateDenominator = Int(span);
  } else if (t && t->defaultDuration >= 1000 && t->defaultDuration / 1000 <= 0x7FFFFFFF) {
    info.rateNumerator = 1000000;
    info.rateDenominator = Int(t->defaultDuration / 1000);
  } else {
    WebmFree(in);
    info.rateNumerator = info.rateDenominator = 0;
    return -1;
  }
  in.buffer.del();
  // Only the cursor goes back; the clusters already indexed stay, so reading them again needs no
  // new parsing.
  in.cursor = WebmCursor();
  in.timestampNs = 0;
  return 0;
}
}  // namespace XN
