#pragma once
// The frames of a WebM file's first video track (VP8 or VP9) one at a time with their times,
// for the video decoder, and a guess of the frame rate from the first frames.
//
// The context owns its index and frame buffer and borrows the File, which must outlive it. A
// failed WebmOpen or WebmGuessFrameRate leaves the context empty (as WebmFree does). One thread.
#include <memory>

#include "base/Types.h"
#include "memory/Memc.h"
#include "sound/WebmIndex.h"

namespace XN {
class File;

struct WebmVideoInput {
  std::unique_ptr<WebmIndex> index;
  Memc<Byte> buffer;      // the last frame read
  WebmCursor cursor;      // the last frame's block and the next frame inside it
  Int videoTrack = 0;
  Long timestampNs = 0;   // time of the last frame read
  Bool isKeyFrame = false;  // the last frame's block is a key frame
};

struct WebmVideoInfo {
  UInt fourcc = 0;  // "VP80" or "VP90" as four ASCII bytes in memory order
  Int rateNumerator = 0, rateDenominator = 0;  // frames per second as a fraction
  Int width = 0, height = 0;
};

// The four ASCII bytes of text in memory order, as WebmVideoInfo::fourcc holds them.
UInt WebmFourcc(const char *text);
// Opens f's first video track: true for VP8 ("V_VP8...") and VP9 ("V_VP9..."), with the rate
// 0/0 until WebmGuessFrameRate. Any other file or codec gives false.
Bool WebmOpen(WebmVideoInput &in, File &f, WebmVideoInfo &info);
// The next frame of the video track into in.buffer (bytes long): 0 with a frame, 1 at the end
// (bytes 0), -1 for a damaged file or a frame that cannot be read.
Int WebmReadFrame(WebmVideoInput &in, Int &bytes);
// Guesses the rate from up to the first 4 frames within the first second: (frames - 1) x 10^6 /
// microseconds from the first to the last. Fewer than two frames, or no time between them, take
// the track's default duration (10^6 / its microseconds); without one the guess fails: the
// context is freed and the result is -1. Otherwise 0, and the next read starts at the first
// frame again.
Int WebmGuessFrameRate(WebmVideoInput &in, WebmVideoInfo &info);
void WebmFree(WebmVideoInput &in);
}  // namespace XN
