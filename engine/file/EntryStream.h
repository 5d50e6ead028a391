#pragma once
// EntryStream: an archive entry read as it is decoded, the state behind a File whose storage is
// FILE_STORAGE_STREAM. The entry's stored bytes stay in the archive (a window of its disk file or
// memory block, read through the archive's cipher); a compressed entry is decompressed piece by
// piece as the File is read, and an entry the caller ciphers once more over the archive's cipher
// is deciphered the same way. Memory stays bounded whatever the entry's size: the stored bytes'
// 64 KiB I/O buffer, the method's working state (StreamDecoder.h) and a window that keeps the
// last 64 KiB made. Reading backwards inside that window is served from it; further back, the
// data is decoded again from the entry's start.
//
// A damaged entry is found as it is read: data that is not a valid payload, a payload that ends
// before the entry's size, or one that makes more than that size or lacks its proper end (checked
// when the last byte is made, so the last piece is not handed out). Reading stops there for good
// and error() names the fault; the archive and its other entries are untouched.
//
// Owned by one File, used by its thread. The File keeps it across closes, like its I/O buffer,
// so opening entry after entry allocates once; a stream reopened on an entry of the same
// archive keeps the archive's descriptor.
#include <memory>

#include "file/File.h"
#include "file/StreamDecoder.h"
#include "memory/Mems.h"

namespace XN {
class Pak;
struct PakFile;

class EntryStream {
 public:
  // Opens the entry: compressed, its stored bytes are a compressed stream whose header must name
  // the entry's data_size, and whose method this build decodes; otherwise they are the data. False
  // (the stream closed) when the stored bytes cannot be opened or the header is refused.
  Bool open(const PakFile &entry, const Pak &pak, Bool compressed);
  // Closes the stored bytes, keeping the buffers and the decoder for the next entry.
  void close();
  // The archive whose entry is open, null when closed.
  const Pak *archive() const { return raw_.archive(); }
  Long size() const { return size_; }
  // Up to n bytes of the data from position at into dest: fewer at the data's end or where a
  // fault stopped the reading (error() tells which).
  Int read(Byte *dest, Int n, Long at);
  // Why reading stopped short of the data's end: null while nothing went wrong.
  CChar8 *error() const { return error_; }
  Long memUsage() const;

 private:
  Bool restart();
  Long produce(Byte *out, Long n);  // the next n bytes from the decoder, -1 on a fault

  File raw_;  // the stored bytes, narrowed to the payload
  std::unique_ptr<StreamDecoder> decoder_;
  Int method_ = -1;  // the decoder's kind (StreamDecoderKind)
  Long size_ = 0;    // bytes of the data
  Long made_ = 0;    // bytes the decoder has made since its start
  Mems<Byte> window_;
  Int window_count_ = 0;  // the last bytes made, ending at made_, held in window_
  CChar8 *error_ = nullptr;
};
}  // namespace XN
