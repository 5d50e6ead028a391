/*
 * Turns a file, a block of memory or a program's source into one readable run of PCM bytes. Each
 * open first closes what was there, then picks a decoder, which fills info_; read and seek then go
 * through that decoder while pos_ tracks the byte position.
 */
#include "sound/SoundStream.h"

#include "base/Variant.h"
#include "platform/UID.h"
#include "sound/SoundCache.h"
#include "sound/SoundDecoder.h"
#include "sound/SoundKinds.h"

namespace XN {
SoundStream::SoundStream() = default;
SoundStream::~SoundStream() { del(); }

void SoundStream::del() {
  // The decoder goes before the File is closed because it holds the File's address.
  codec_.reset();  // a dynamic source's del comes with its decoder
  kind_ = SOUND_NONE;
  pos_ = 0;
  file_.close();
  info_.clear();
}

Bool SoundStream::openFile(const Str &name) {
  del();
  if (!name.length()) return false;
  if (const Mems<Byte> *cached = SoundCache.find(name)) return file_.readMem(cached->data(), cached->elms());
  return file_.read(name);
}

Bool SoundStream::open(const Str &name) { return openFile(name) && openDecoders(); }

Bool SoundStream::open(const UID &id) {
  Char name[UID::FileNameLength + 1];
  return open(Str(id.fileName(name)));
}

Bool SoundStream::openMem(CPtr data, Int size) {
  del();
  return file_.readMem(data, size) && openDecoders();
}

Bool SoundStream::openDecoders() {
  if (EditorBuild()) {
    if (file_.pos(0) && (codec_ = SoundOpenByMagic(file_, info_, kind_))) return true;
    del();
    return false;
  }
  for (Int i = 0; i < SoundKindCount; i++) {
    const SoundKind &k = SoundKinds[i];
    // Rewinds before each attempt, since a decoder that refused may have read part of the file.
    if (!k.open || !file_.pos(0)) continue;
    if ((codec_ = k.open(file_, info_))) {
      kind_ = k.kind;
      return true;
    }
    // Clears whatever the refusing decoder filled in, so the next one starts from empty info.
    info_.clear();
  }
  del();
  return false;
}

Bool SoundStream::openDynamic(SoundDataSource &src) {
  del();
  if (!(codec_ = DynamicDecoderOpen(src, info_))) {
    info_.clear();
    return false;
  }
  kind_ = SoundKindDynamic();
  return true;
}

Int SoundStream::read(Ptr data, Int size) {
  if (!codec_ || size <= 0) return 0;
  if (info_.size >= 0) {
    // With a size of 1000 and the position at 900, a request for 256 bytes is cut to 100.
    Long left = info_.size - pos_;
    if (left <= 0) return 0;
    if (size > left) size = Int(left);
  }
  Int done = codec_->read(data, size);
  if (done > 0) pos_ += done;
  return done;
}

Bool SoundStream::seek(Long raw) {
  if (raw == pos_) return true;
  if (!codec_ || raw < 0) return false;
  pos_ = raw;
  // Past a known end there is nothing to read: the decoder moves on the next seek back.
  if (info_.size >= 0 && raw >= info_.size) return true;
  // The decoder gets both the sample and the exact byte: with a block of 4, raw 4002 is sample
  // 1000, two bytes in. A block of 0 would divide by zero, hence the test.
  return codec_->seek(info_.block ? raw / info_.block : 0, raw);
}
}  // namespace XN
