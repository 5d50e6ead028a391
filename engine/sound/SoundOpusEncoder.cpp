/*
 * Cuts a stream of PCM bytes into fixed frames and turns each into one Opus packet. encode does
 * the cutting, keeping an incomplete frame in pending_ between calls, and encodeFrame does the
 * compressing. create must succeed first, since it also sets the frame length that the cutting
 * relies on.
 */
#include "sound/SoundOpusEncoder.h"

#include <opus/opus.h>

#include <algorithm>
#include <cmath>

#include "memory/Memory.h"

namespace XN {
namespace {
constexpr Int OpusEncodeRate = 48000;
constexpr Int OpusPacketMax = 4096;
constexpr Int OpusFrameSamples[] = {2880, 1920, 960, 480, 240, 120};  // longest first: ties keep it
}  // namespace

Bool SoundOpusEncoder::create(Int channels, Bool voice) {
  del();
  if (channels < 1 || channels > 2) return false;
  int error = 0;
  encoder_ = opus_encoder_create(OpusEncodeRate, channels, voice ? OPUS_APPLICATION_VOIP : OPUS_APPLICATION_AUDIO, &error);
  if (!encoder_) return false;
  channels_ = channels;
  frameLength(voice ? 20 : 60);
  return true;
}

void SoundOpusEncoder::frameLength(Int ms) {
  // 48 samples make a millisecond at 48000 Hz. For 30 ms, want is 1440, which is 480 away from
  // both 1920 and 960; the strict comparison keeps 1920, so the frame lasts 40 ms.
  Long want = Long(ms) * 48;
  Int best = OpusFrameSamples[0];
  for (Int samples : OpusFrameSamples)
    if (std::abs(samples - want) < std::abs(best - want)) best = samples;
  frame_samples_ = best;
}

void SoundOpusEncoder::bitRate(Int rate) {
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_SET_BITRATE(std::clamp(rate, 500, 512000)));
}
Int SoundOpusEncoder::bitRate() const {
  opus_int32 rate = 0;
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_GET_BITRATE(&rate));
  return rate;
}

void SoundOpusEncoder::complexity(Flt value) {
  // NaN is caught first because lround has no defined result for it. Otherwise 0.75 rounds to 8,
  // and values outside 0..1 end at 0 or 10.
  Int tenths = std::isnan(value) ? 0 : Int(std::clamp(std::lround(value * 10), 0L, 10L));
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_SET_COMPLEXITY(tenths));
}
Flt SoundOpusEncoder::complexity() const {
  opus_int32 tenths = 0;
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_GET_COMPLEXITY(&tenths));
  return Flt(tenths) * 0.1f;
}

void SoundOpusEncoder::vbr(Bool on) {
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_SET_VBR(on ? 1 : 0));
}
Bool SoundOpusEncoder::vbr() const {
  opus_int32 on = 0;
  if (encoder_) opus_encoder_ctl(encoder_, OPUS_GET_VBR(&on));
  return on == 1;
}

Bool SoundOpusEncoder::encodeFrame(const Byte *frame, Memp<Byte> packets, Memp<Int> packetSizes) {
  // Room for the longest frame, 2880 samples, in stereo.
  Short samples[2880 * 2];
  Copy(samples, frame, frame_samples_ * channels_ * 2);  // the input need not be aligned
  Byte packet[OpusPacketMax];
  opus_int32 n = opus_encode(encoder_, samples, frame_samples_, packet, OpusPacketMax);
  // Leaving before anything is appended keeps packets and packetSizes in step: each length belongs
  // to bytes that are really there.
  if (n < 0) return false;
  Int at = packets.addNum(n);
  for (Int i = 0; i < n; i++) *packets[at + i] = packet[i];
  packetSizes.New() = n;
  return true;
}

Bool SoundOpusEncoder::encode(CPtr data, Int size, Memp<Byte> packets, Memp<Int> packetSizes) {
  if (!encoder_) return false;
  const Int frame_bytes = frame_samples_ * channels_ * 2;
  const Byte *in = static_cast<const Byte *>(data);
  Bool ok = true;
  while (size > 0) {
    // Waiting bytes must go out before new ones, so input is encoded in place only when nothing
    // waits and a whole frame is left. With 3840-byte frames, 1000 bytes waiting and 5000 given,
    // 2840 complete the first frame and the other 2160 wait.
    if (pending_.elms() || size < frame_bytes) {
      Int n = std::min(size, frame_bytes - pending_.elms()), at = pending_.addNum(n);
      Copy(pending_.data() + at, in, n);
      in += n;
      size -= n;
      if (pending_.elms() == frame_bytes) {
        // A frame that fails is dropped and the loop carries on, so later frames still get their
        // packets while ok remembers the failure.
        ok &= encodeFrame(pending_.data(), packets, packetSizes);
        pending_.clear();
      }
    } else {
      ok &= encodeFrame(in, packets, packetSizes);
      in += frame_bytes;
      size -= frame_bytes;
    }
  }
  return ok;
}

void SoundOpusEncoder::del() {
  if (encoder_) opus_encoder_destroy(encoder_);
  encoder_ = nullptr;
  channels_ = frame_samples_ = 0;
  pending_.del();
}
}  // namespace XN
