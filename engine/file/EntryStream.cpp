#include "file/EntryStream.h"

#include "base/Variant.h"
#include "file/Compress.h"
#include "file/CompressMethods.h"
#include "file/Pak.h"

namespace XN {
constexpr Int EntryWindowSize = 65536;

static CChar8 *const EntryDamaged = "The entry's compressed data is damaged";
static CChar8 *const EntryShort = "The entry's data ends before its size";
static CChar8 *const EntryLong = "The entry's compressed data does not end at its size";
static CChar8 *const EntryRestart = "The entry's data could not be read again from its start";

Bool EntryStream::open(const PakFile &entry, const Pak &pak, Bool compressed) {
  error_ = nullptr;
  if (!raw_.readRaw(entry, pak)) return false;
  StreamHeader header;  // stored: method None
  size_ = raw_.size();
  if (compressed) {
    // The editor program reads its own front-end's streams as well.
    if (!(EditorBuild() ? ReadEditorStreamHeader(raw_, header) : ReadStreamHeader(raw_, header)) ||
        !StreamMethodKnown(header) || header.size != entry.data_size || header.payload > raw_.left()) {
      close();
      return false;
    }
    Long old_size, old_pos;  // the window stays until the stored bytes are closed or reopened
    raw_.limit(old_size, old_pos, header.payload);
    size_ = header.size;
  }
  if (!decoder_ || method_ != StreamDecoderKind(header)) {
    decoder_ = NewStreamDecoder(header);
    method_ = StreamDecoderKind(header);
  }
  if (decoder_ && restart()) return true;
  close();
  return false;
}

void EntryStream::close() {
  raw_.close();
  size_ = made_ = 0;
  window_count_ = 0;
  error_ = nullptr;
}

Bool EntryStream::restart() {
  made_ = 0;
  window_count_ = 0;
  return raw_.pos(0) && decoder_->start(raw_, size_);
}

Long EntryStream::produce(Byte *out, Long n) {
  Long got = decoder_->decode(out, n);
  if (got < 0) error_ = EntryDamaged;
  else if (got < n) error_ = EntryShort;
  if (!error_ && made_ + got == size_) {  // the data's end must be the payload's
    Int end = decoder_->finish();
    if (end < 0) error_ = EntryDamaged;
    else if (!end) error_ = EntryLong;
  }
  if (error_) return -1;
  made_ += got;
  return got;
}

Int EntryStream::read(Byte *dest, Int n, Long at) {
  if (!window_.elms()) window_.setNum(EntryWindowSize);
  Int done = 0;
  while (done < n && !error_) {
    Long from = at + done, kept = made_ - window_count_;
    if (from >= size_) break;
    if (from >= kept && from < made_) {  // inside the window
      Long k = made_ - from < n - done ? made_ - from : n - done;
      Copy(dest + done, window_.data() + window_count_ - (made_ - from), Int(k));
      done += Int(k);
      continue;
    }
    if (from < kept && !restart()) {
      error_ = EntryRestart;
      break;
    }
    Long rest = size_ - made_;
    if (from == made_ && n - done >= EntryWindowSize) {
      // A large read where the decoder stands goes straight to dest; its end is kept.
      Long got = produce(dest + done, n - done < rest ? n - done : rest);
      if (got < 0) break;
      window_count_ = Int(got < EntryWindowSize ? got : EntryWindowSize);
      Copy(window_.data(), dest + done + got - window_count_, window_count_);
      done += Int(got);
      continue;
    }
    // The next piece into the window (moving on to from when it lies further ahead).
    Long got = produce(window_.data(), rest < EntryWindowSize ? rest : EntryWindowSize);
    if (got < 0) break;
    window_count_ = Int(got);
  }
  return done;
}

Long EntryStream::memUsage() const { return raw_.memUsage() + window_.elms(); }
}  // namespace XN
