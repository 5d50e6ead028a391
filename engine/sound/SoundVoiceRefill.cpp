// The streaming refill of a voice's buffer: a looping ring of about 208 ms split in two halves;
// while one half plays the other is written from the stream. It runs on the sound thread or a
// refill worker, one voice per call, without the voice list's lock: the main thread only
// stores values and raises change bits meanwhile.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Atomic.h"
#include "base/Variant.h"
#include "sound/SoundStream.h"
#include "sound/SoundVoice.h"

namespace XN {
namespace {
constexpr Int BufferMs = 208;

constexpr Int TutorialOrder[] = {SOUND_CHANGE_POS, SOUND_CHANGE_VEL, SOUND_CHANGE_RANGE, SOUND_CHANGE_VOLUME,
                                 SOUND_CHANGE_SPEED, SOUND_CHANGE_TIME, 0};
constexpr Int EditorOrder[] = {SOUND_CHANGE_POS, SOUND_CHANGE_VEL, SOUND_CHANGE_RANGE, SOUND_CHANGE_SPEED,
                               SOUND_CHANGE_VOLUME, SOUND_CHANGE_TIME, 0};
// Every setting a new buffer needs.
constexpr Int NewBufferChanges =
    SOUND_CHANGE_POS | SOUND_CHANGE_VEL | SOUND_CHANGE_RANGE | SOUND_CHANGE_VOLUME | SOUND_CHANGE_SPEED | SOUND_CHANGE_TIME;
}  // namespace

const Int *SoundChangeOrder() { return EditorBuild() ? EditorOrder : TutorialOrder; }

void SoundVoice::wrap(Long length) {
  if (!loop || length < 0 || (rawPos >= 0 && rawPos < length)) return;
  // C++ % keeps the sign of the dividend, hence the second step: with length 100, -30 gives 70 and
  // 230 gives 30. An empty stream pins rawPos to 0.
  rawPos = length ? (rawPos % length + length) % length : 0;
}

Long SoundVoice::rawFromTime(Flt t) {
  t = std::isnan(t) ? 0 : std::clamp(t, -TimeLimit, TimeLimit);
  Int block = buffer.block();
  Dbl x = Dbl(block) * t * buffer.frequency();
  Long raw = x >= 0 ? Long(x + 0.5) : Long(x - 0.5);
  if (!block) return raw;
  Long old = rawPos, length = stream->info().size;
  // Cuts to a whole frame so that channels and bytes stay aligned: 88202 with a block of 4 becomes
  // 88200.
  rawPos = block * (raw / block);
  if (endCountdown && length >= 0 && old >= length && rawPos < length) endCountdown = 0;
  return rawPos;
}

Long SoundVoice::playPos() {
  if (lastHalf == 255) return rawPos;
  Long c = buffer.cursor(), h = buffer.size() / 2;
  // rawPos belongs to the end of the half written last; the other half holds the h bytes before
  // that one. With h = 1000, rawPos = 5000, lastHalf = 0 and the cursor at 1200, half 0 holds
  // 4000..4999 and half 1 holds 3000..3999, so the result is 5000 + 1200 - 3000 = 3200.
  Long raw = lastHalf == 1 ? rawPos + c - 2 * h : c < h ? rawPos + c - h : rawPos + c - 3 * h;
  Long length = stream->info().size;
  if (loop && length >= 0) raw = length ? (raw % length + length) % length : 0;
  return raw;
}

Flt SoundVoice::timeNow() {
  Dbl rate = Dbl(buffer.block()) * buffer.frequency();
  return rate ? Flt(Dbl(playPos()) / rate) : 0;
}

Flt SoundVoice::frac() {
  Long size = stream->info().size;
  return size > 0 ? Flt(Dbl(playPos()) / Dbl(size)) : 0;
}

void SoundVoice::applyChanges(Int taken) {
  for (const Int *bit = SoundChangeOrder(); *bit; bit++) {
    if (!(taken & *bit)) continue;
    switch (*bit) {
      case SOUND_CHANGE_POS: buffer.pos(pos); break;
      case SOUND_CHANGE_VEL: buffer.vel(vel); break;
      case SOUND_CHANGE_RANGE: buffer.range(range); break;
      case SOUND_CHANGE_VOLUME: {
        Flt v = fade * volume * SoundVolume.group[group & 3] * SoundVolume.overall;
        // The editor's build hears a stereo 3D buffer as the sum of its channels.
        if (EditorBuild() && buffer.is3D()) v /= buffer.channels();
        buffer.volume(v);
        break;
      }
      case SOUND_CHANGE_SPEED:
        actualSpeed = computeSpeed();
        buffer.speed(std::clamp(actualSpeed, 0.0f, 2.0f));
        break;
      case SOUND_CHANGE_TIME: rawFromTime(loadTime()); break;
    }
  }
}

void SoundVoice::fill(Byte *data, Long size) {
  SoundStream &s = *stream;
  const Long length = s.info().size;
  const Byte silence = s.info().bytes == 1 ? 0x80 : 0;
  // Each step writes one run of silence or of stream data. For a loop of 100 bytes with rawPos 90
  // and size 30, full reads take 10 bytes, wrap to 0 and take 20 more.
  while (size > 0) {
    Long quiet = 0, count = 0;
    if (length >= 0) {
      wrap(length);
      if (rawPos < 0) quiet = -rawPos;
      else if (rawPos >= length && !endCountdown) endCountdown = 2;
    }
    if (endCountdown) quiet = size;
    if (quiet > 0) {
      count = std::min(quiet, size);
      std::memset(data, silence, size_t(count));
    } else {
      Long want = length >= 0 ? std::min(size, length - rawPos) : size;
      // Seeking before every read makes rawPos the one position that counts, so a wrap or a time
      // change only has to move it.
      Int got = s.seek(rawPos) ? s.read(data, Int(std::min<Long>(want, 1 << 30))) : 0;
      if (got > 0) count = got;
      else endCountdown = 2;  // read errors end the stream; the next step writes silence
    }
    data += count;
    rawPos += count;
    size -= count;
  }
  wrap(length);
}

Bool SoundVoice::fillHalf(Int half) {
  // fill sets the countdown to 2 in the half where the stream ends; the next call makes it 1 and
  // writes silence, and the one after makes it 0, by when the cursor has left the ending half.
  if (endCountdown && !--endCountdown) return false;
  lastHalf = Byte(half);
  Long h = buffer.size() / 2;
  if (!buffer.lock(half * h, h)) return false;
  fill(static_cast<Byte *>(buffer.lockedPtr()), buffer.lockedSize());
  buffer.unlock();
  return true;
}

Bool SoundVoice::cursorCheck() {
  // The cursor being in the half written last means the other one is free to overwrite; otherwise
  // there is nothing to do yet.
  Int in = buffer.cursor() >= buffer.size() / 2;
  return in != lastHalf || fillHalf(in ^ 1);
}

void SoundVoice::refill(Int) {
  if (!buffer.is()) {
    const SoundStreamInfo &info = getStream().info();
    Long samples = Long(info.frequency) * BufferMs / 1000;
    // An even frame count splits into two halves of whole frames: 11025 Hz gives 2293, raised to
    // 2294.
    samples += samples & 1;
    if (!buffer.create(info.frequency, info.bytes * 8, info.channels, samples * info.block, is3D)) {
      stop();
      return;
    }
    AtomicSetBits(changes, NewBufferChanges);
  }
  // Read before the change bits are taken, so a different time stored after this, even with its
  // bit not yet raised, makes the exchange below fail.
  const Flt remembered = loadTime();
  // The mask ends below SOUND_CHANGE_DELETE, leaving both release bits for update.
  const Int mask = EditorBuild() ? 0xFF : 0xFF & ~0x004;
  Int taken = 0;
  if (AtomicGet(changes) & mask) taken = AtomicClearBits(changes, mask) & mask;
  applyChanges(taken);
  if (started) {
    if (!cursorCheck()) {
      stop();
    } else if (!(taken & (SOUND_CHANGE_TIME | SOUND_CHANGE_TIME_SETTING))) {
      AtomicCAS(time, remembered, timeNow());  // a time set meanwhile by another thread wins
    }
    return;
  }
  if (endCountdown && !--endCountdown) {
    stop();
    return;
  }
  // Both halves are filled before play starts, which leaves lastHalf at 1, so half 0 is not
  // rewritten until the cursor enters half 1.
  lastHalf = 0;
  if (!buffer.lock(0, buffer.size() / 2)) {
    stop();
    return;
  }
  fill(static_cast<Byte *>(buffer.lockedPtr()), buffer.lockedSize());
  buffer.unlock();
  if (!fillHalf(1)) {
    stop();
    return;
  }
  started = true;
  buffer.play(true);
}
}  // namespace XN
