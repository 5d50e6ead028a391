/*
 * Turns a track's compressed audio frames into PCM byte reads. WebmAudioOpen picks the track,
 * fills info and gives the index to a codec subclass; read then pulls frames through nextPacket
 * and has the subclass's decode fill the caller's buffer first and pending with the rest.
 * pendingPos is shared by read, seek and decode: an offset into pending or, after a seek, a count
 * of bytes to drop that may exceed what is pending. ended_ stops the stream at its end or on an
 * error until a seek clears it.
 */
#include "sound/WebmFile.h"

#include <algorithm>
#include <cmath>

#include "file/File.h"
#include "sound/MkvReader.h"
#include "sound/SoundKinds.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
constexpr Int WebmAudioType = 2;
constexpr Long WebmSecond = 1000000000;
}  // namespace

WebmFile::WebmFile(std::unique_ptr<WebmIndex> index, Int track, Int block_align, Int freq, Bool needs_previous)
    : blockAlign(block_align), frequency(freq), index_(std::move(index)), track_(track), needs_previous_(needs_previous) {}

Bool WebmFile::nextPacket(Int &size) {
  if (ended_) return false;
  if (cursor_.block < 0 || cursor_.frame >= index_->block(cursor_).frames) {
    if (index_->nextBlock(cursor_, track_) <= 0) return !(ended_ = true);
  }
  const WebmFrame &f = index_->frame(cursor_, cursor_.frame++);
  if (f.size > MaxFrame) return !(ended_ = true);
  size = Int(f.size);
  packet_.setNum(size);
  if (index_->reader().Read(f.pos, size, packet_.data()) < 0) return !(ended_ = true);
  return true;
}

Int WebmFile::read(Ptr data, Int size) {
  if (size < 1) return 0;
  Byte *out = static_cast<Byte *>(data);
  Int remaining = size, written = 0;
  for (;;) {
    // A packet may yield no bytes at all, so packets are decoded until one gives direct or pending
    // output.
    while (!pending.elms() && !written) {
      Int n = 0;
      if (!nextPacket(n)) return 0;
      if (!decode(out, remaining, packet_.data(), n, written)) {
        ended_ = true;
        return written;
      }
    }
    // What the room after the direct samples takes of the pending bytes.
    Int n = std::min(pending.elms() - pendingPos, remaining);
    // n is negative while more must be dropped than is pending: with pendingPos 3000 and 1000
    // bytes pending, all 1000 go, pendingPos becomes 2000 and the loop decodes on.
    if (n > 0) {
      Copy(out, pending.data() + pendingPos, n);
      if ((pendingPos += n) == pending.elms()) {
        pending.clear();
        pendingPos = 0;
      }
      return written + n;
    }
    if (!pending.elms() || written) return written;
    // More to drop than was decoded: drop it all and decode on.
    pendingPos -= pending.elms();
    pending.clear();
  }
}

Bool WebmFile::seek(Long sample, Long) {
  pending.clear();
  pendingPos = 0;
  ended_ = false;
  // Nanoseconds of the target, without overflowing for any sample position.
  Long t = sample / frequency * WebmSecond + sample % frequency * WebmSecond / frequency;
  WebmCursor c;
  if (index_->findBlock(c, track_, t) <= 0) {
    cursor_ = WebmCursor();
    ended_ = true;
    return false;
  }
  Long s = index_->block(c).time;
  // False only when the track's first block from there on starts after the target: it then plays
  // from its start with nothing dropped.
  if (t >= s) {
    // The samples from the block's start (rounded to the nearest sample) to the target.
    Long start = s / WebmSecond * frequency + (s % WebmSecond * frequency + WebmSecond / 2) / WebmSecond;
    // At 48000 Hz stereo, sample 72000 in a block starting at 1.48 s gives start 71040, so 960
    // samples or 3840 bytes are dropped.
    Long drop = (sample - start) * blockAlign;
    pendingPos = Int(std::clamp<Long>(drop, 0, 0x7FFFFFFF));
    // Decoding starts one block earlier (none before the first block).
    if (needs_previous_) index_->previousBlock(c, track_);
  }
  cursor_ = c;
  restart();
  return true;
}

std::unique_ptr<SoundDecoder> WebmAudioOpen(File &f, SoundStreamInfo &info, Int &kind) {
  info.clear();
  kind = SOUND_NONE;
  auto index = std::make_unique<WebmIndex>(f);
  if (!index->open()) return nullptr;
  const WebmTrack *track = nullptr;
  for (const WebmTrack &t : index->tracks()) {
    if (t.type != WebmAudioType || (t.codec != "A_VORBIS" && t.codec != "A_OPUS")) continue;
    // Rounded before the range test, so a rate of 0.6 counts as 1; a NaN fails both comparisons
    // and the track is skipped.
    Dbl rate = std::round(t.rate);
    if (rate >= 1 && rate <= 192000 && t.channels >= 1 && t.channels <= 2) {
      track = &t;
      break;
    }
  }
  if (!track) return nullptr;
  const Bool vorbis = track->codec == "A_VORBIS";
  // Opus always decodes at 48000 Hz, whatever rate the track names.
  info.frequency = vorbis ? Int(std::round(track->rate)) : 48000;
  info.channels = Byte(track->channels);
  info.bytes = 2;
  info.block = Byte(2 * track->channels);
  const Long duration = index->duration();
  info.size = duration < 0 ? -1
                           : (duration / WebmSecond * info.frequency + duration % WebmSecond * info.frequency / WebmSecond) * info.block;
  info.bitRate = info.size > 0 ? Int(std::min<Dbl>(Dbl(f.size()) * 8 * info.block * info.frequency / Dbl(info.size), 0x7FFFFFFF)) : 0;
  // track points into the index, which the create function takes over and destroys on failure; the
  // copy does not depend on it.
  const WebmTrack t = *track;
  std::unique_ptr<WebmFile> file = vorbis ? WebmVorbisFileCreate(std::move(index), t, info) : WebmOpusFileCreate(std::move(index), t, info);
  if (!file) {
    info.clear();
    return nullptr;
  }
  kind = vorbis ? SOUND_WEBM_VORBIS : SOUND_WEBM_OPUS;
  return file;
}
}  // namespace XN
