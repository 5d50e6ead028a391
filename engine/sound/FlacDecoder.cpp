// FLAC streams through libFLAC's stream decoder, reading the File through callbacks. libFLAC
// hands over whole frames: the part of a frame a read has no room for waits in the leftover
// bytes for the next read, and a seek keeps there the frame that starts at the target sample.
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>

#include "base/Variant.h"
#include "file/File.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundStreamInfo.h"

namespace XN {
namespace {
struct FlacDecoder final : SoundDecoder {
  File &file;
  FLAC__StreamDecoder *decoder = nullptr;
  SoundStreamInfo *opening = nullptr;  // while opening: the info STREAMINFO fills
  Byte bytes = 0, channels = 0, block = 0;
  Memc<Byte> leftover;  // decoded bytes no read took yet, from leftover_pos on
  Int leftover_pos = 0;
  Byte *target = nullptr;  // the current read's room: wanted bytes still free, delivered written
  Int wanted = 0, delivered = 0;
  // The editor build's seek only records its target sample (-1: none); the next read seeks and
  // takes the frame found there as its own output.
  Long seek_target = -1;

  explicit FlacDecoder(File &f) : file(f) {}
  ~FlacDecoder() override {
    if (decoder) {
      FLAC__stream_decoder_finish(decoder);
      FLAC__stream_decoder_delete(decoder);
    }
  }

  Int takeLeftover(Byte *out, Int size) {
    Int n = std::min(size, leftover.elms() - leftover_pos);
    if (n <= 0) return 0;
    Copy(out, leftover.data() + leftover_pos, n);
    if ((leftover_pos += n) == leftover.elms()) {
      leftover.clear();
      leftover_pos = 0;
    }
    return n;
  }

  Int read(Ptr data, Int size) override {
    Byte *out = static_cast<Byte *>(data);
    if (seek_target >= 0) {
      target = out;
      wanted = size;
      delivered = 0;
      Bool sought = seekTo(seek_target);
      seek_target = -1;
      wanted = 0;
      if (!sought || delivered) return delivered;
    }
    Int done = takeLeftover(out, size);
    if (done < size) {
      target = out + done;
      wanted = size - done;
      delivered = 0;
      // A frame that fails to decode is skipped by libFLAC: go on until one is delivered or the
      // data ends.
      while (!delivered && !leftover.elms() && FLAC__stream_decoder_process_single(decoder) &&
             FLAC__stream_decoder_get_state(decoder) != FLAC__STREAM_DECODER_END_OF_STREAM) {
      }
      done += delivered;
      wanted = 0;
      if (!done) done = takeLeftover(out, size);  // a read shorter than one sample frame
    }
    return done;
  }

  Bool seek(Long sample, Long) override {
    leftover.clear();
    leftover_pos = 0;
    wanted = 0;
    if (EditorBuild()) {
      seek_target = sample;
      return true;
    }
    return seekTo(sample);
  }
  Bool seekTo(Long sample) {
    if (FLAC__stream_decoder_seek_absolute(decoder, FLAC__uint64(sample))) return true;
    FLAC__stream_decoder_flush(decoder);  // out of the seek error, for a later seek
    return false;
  }

  // n sample frames of the frame from sample `first` on, interleaved into out (which need not be
  // aligned: fixed-size memcpy compiles to plain stores).
  void interleave(const FLAC__int32 *const buffer[], Int first, Int n, Byte *out) const {
    if (bytes == 1) {
      for (Int i = first; i < first + n; i++)
        for (Int c = 0; c < channels; c++) *out++ = Byte(buffer[c][i] + 128);
    } else if (channels == 2) {
      for (Int i = first; i < first + n; i++, out += 4) {
        const Short pair[2] = {Short(buffer[0][i]), Short(buffer[1][i])};
        std::memcpy(out, pair, 4);
      }
    } else {
      for (Int i = first; i < first + n; i++)
        for (Int c = 0; c < channels; c++, out += 2) {
          const Short v = Short(buffer[c][i]);
          std::memcpy(out, &v, 2);
        }
    }
  }

  static FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder *, FLAC__byte buffer[], size_t *count, void *client) {
    if (!*count) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    Int n = static_cast<FlacDecoder *>(client)->file.getBytes(buffer, Int(std::min<size_t>(*count, 0x40000000)));
    *count = size_t(n);
    return n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  }
  static FLAC__StreamDecoderSeekStatus Seek(const FLAC__StreamDecoder *, FLAC__uint64 offset, void *client) {
    return offset <= FLAC__uint64(0x7FFFFFFFFFFFFFFF) && static_cast<FlacDecoder *>(client)->file.pos(Long(offset))
               ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
               : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
  }
  static FLAC__StreamDecoderTellStatus Tell(const FLAC__StreamDecoder *, FLAC__uint64 *offset, void *client) {
    *offset = FLAC__uint64(static_cast<FlacDecoder *>(client)->file.pos());
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
  }
  static FLAC__StreamDecoderLengthStatus Length(const FLAC__StreamDecoder *, FLAC__uint64 *length, void *client) {
    *length = FLAC__uint64(static_cast<FlacDecoder *>(client)->file.size());
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
  }
  static FLAC__bool Eof(const FLAC__StreamDecoder *, void *client) { return static_cast<FlacDecoder *>(client)->file.end(); }

  // A frame of another bit depth or channel count than the stream's delivers nothing.
  static FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                              const FLAC__int32 *const buffer[], void *client) {
    FlacDecoder &d = *static_cast<FlacDecoder *>(client);
    const FLAC__FrameHeader &h = frame->header;
    if ((h.bits_per_sample != 8 && h.bits_per_sample != 16) || h.bits_per_sample != d.bytes * 8u || h.channels != d.channels) {
      d.wanted = 0;
      return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    Int samples = Int(h.blocksize), direct = d.wanted > 0 ? std::min(d.wanted / d.block, samples) : 0;
    d.interleave(buffer, 0, direct, d.target);
    d.target += direct * d.block;
    d.delivered += direct * d.block;
    d.wanted -= direct * d.block;
    d.leftover.setNum((samples - direct) * d.block);
    d.leftover_pos = 0;
    d.interleave(buffer, direct, samples - direct, d.leftover.data());
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }

  static void Metadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *m, void *client) {
    FlacDecoder &d = *static_cast<FlacDecoder *>(client);
    if (!d.opening || m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    const FLAC__StreamMetadata_StreamInfo &s = m->data.stream_info;
    SoundStreamInfo &info = *d.opening;
    info.frequency = Int(s.sample_rate);
    info.channels = Byte(s.channels);
    info.bytes = Byte(s.bits_per_sample / 8);
    info.block = Byte(info.channels * info.bytes);
    // A stream that does not give its length has none (-1), as a dynamic source without one.
    info.size = s.total_samples ? Long(s.total_samples) * info.block : -1;
    ULong rate = s.total_samples ? ULong(d.file.size()) * 8 * s.sample_rate / s.total_samples : 0;
    info.bitRate = Int(std::min<ULong>(rate, 0x7FFFFFFF));
  }
  static void Error(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *) {}
};
}  // namespace

std::unique_ptr<SoundDecoder> FlacDecoderOpen(File &f, SoundStreamInfo &info) {
  auto d = std::make_unique<FlacDecoder>(f);
  if (!(d->decoder = FLAC__stream_decoder_new())) return nullptr;
  FLAC__stream_decoder_set_md5_checking(d->decoder, false);
  d->opening = &info;
  if (FLAC__stream_decoder_init_stream(d->decoder, FlacDecoder::Read, FlacDecoder::Seek, FlacDecoder::Tell,
                                       FlacDecoder::Length, FlacDecoder::Eof, FlacDecoder::Write, FlacDecoder::Metadata,
                                       FlacDecoder::Error, d.get()) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
      !FLAC__stream_decoder_process_until_end_of_metadata(d->decoder) || !info.block) {
    info.clear();
    return nullptr;
  }
  d->opening = nullptr;
  d->bytes = info.bytes;
  d->channels = info.channels;
  d->block = info.block;
  return d;
}
}  // namespace XN
