#pragma once
// Incremental decoders of the compression front-end's payloads (Compress.h): each turns the
// payload at a source File's position into the data piece by piece, holding only its own
// working state (a zlib window, an LZMA dictionary of at most the data's size, a 64 KiB input
// piece, the last 64 KiB made for LZ4 and Snappy), so data of any size is made in bounded memory.
//
// A decoder is used by one thread. It reads its source only through the File it was started
// with, which the caller keeps open and does not move while decoding; start may be called again
// to decode from the payload's first byte once more (the caller moves the source back there).
// Internal to the file code: the front-end's whole-stream functions (CompressMethods.h) and the
// archive entries read as they are decoded (EntryStream.h) are built on it.
#include <memory>

#include "base/Types.h"

namespace XN {
class File;

class StreamDecoder {
 public:
  StreamDecoder() = default;
  StreamDecoder(const StreamDecoder &) = delete;  // decoders hold library states
  StreamDecoder &operator=(const StreamDecoder &) = delete;
  virtual ~StreamDecoder() = default;
  // Starts on the payload from src's position to its size (the caller narrows src to it), whose
  // data has size bytes. False when the method's state cannot be made or the payload's own
  // header is bad (then nothing may be decoded).
  virtual Bool start(File &src, Long size) = 0;
  // Makes up to n next bytes of the data at out: the count made, fewer than n only where the
  // payload ends (0 after its end), or -1 for data that is not a valid payload.
  virtual Long decode(Byte *out, Long n) = 0;
  // Whether the method's own end of data was seen: only then is a payload that made no more
  // bytes complete.
  virtual Bool ended() const = 0;
  // Called after the expected size was made: 1 when the payload ends exactly there, 0 when it
  // would make more bytes or lacks its proper end, -1 when what follows is damaged.
  Int finish();
};

// The payload read through a 64 KiB piece, for the decoders that parse it a few bytes at a time.
class PayloadPiece {
 public:
  static constexpr Int Size = 65536;
  void start(File &src) {
    src_ = &src;
    at_ = count_ = 0;
  }
  // At least want (at most Size) unread bytes at data(), or all that the payload has left: false
  // when fewer than want are there.
  Bool fill(Int want);
  const Byte *data() const { return in_ + at_; }
  Int unread() const { return count_ - at_; }
  void take(Int n) { at_ += n; }
  Bool byte(Byte &b);  // false at the payload's end
  // The variable-length unsigned form of File::getVarUInt; false when the payload ends first.
  Bool varUInt(UInt &value);
  // Little-endian unsigned of n bytes (1-4); false when the payload ends first.
  Bool number(Int n, UInt &value);
  Bool end() const;  // nothing unread and nothing left in the payload

 private:
  File *src_ = nullptr;
  Int at_ = 0, count_ = 0;
  Byte in_[Size];
};

// The last 64 KiB of the data made, for the copies of the LZ77 block methods: LZ4's offsets reach
// at most 65535 bytes back by its format, Snappy's by what its encoder makes (it matches inside
// 64 KiB fragments).
class MatchHistory {
 public:
  static constexpr Int Size = 65536;
  void start() { made_ = 0; }
  // Appends n bytes made from the payload.
  void put(const Byte *data, Long n);
  // Makes n bytes at out by copying from offset bytes back (a copy may overlap what it makes):
  // false for an offset of 0, beyond the data made or beyond the history.
  Bool copy(Byte *out, Long offset, Long n);

 private:
  Long made_ = 0;
  Byte ring_[Size];
};

// The decoders of the methods whose payload is a series of elements, each literals taken from
// the payload, a copy from the data made (MatchHistory), or literals and then a copy: LZ4,
// Snappy and the run-length tokens (a run is its byte and a copy from 1 byte back). An element
// longer than the output asked for is carried over to the next call. A method parses its
// elements in next() and, where a copy follows the literals, in literalsDone().
class CopyDecoder : public StreamDecoder {
 public:
  Bool start(File &src, Long size) override;
  Long decode(Byte *out, Long n) override;
  Bool ended() const override;

 protected:
  // After the payload is opened: a method's own header (Snappy's length, which must be size).
  virtual Bool begin(Long) { return true; }
  // The next element at the payload's position: sets literal_, or match_ and offset_; false for
  // data that is not a valid element.
  virtual Bool next() = 0;
  // Called when an element's literals are all made: sets the copy that follows them, if any.
  virtual Bool literalsDone() { return true; }

  PayloadPiece piece_;
  MatchHistory history_;
  Long literal_ = 0, match_ = 0, offset_ = 0;  // what is left of the element
};

// The decoder of a method (COMPRESS_TYPE), or null for one this build cannot decode (LZHAM) or
// an unknown method. COMPRESS_NONE copies its payload, whose size must then be the data's.
std::unique_ptr<StreamDecoder> NewStreamDecoder(UInt method);

// Decodes a payload of payload_size bytes at src's position into size bytes at dest's position,
// straight into dest's memory when dest is an owned memory block with room (no second copy),
// asking it for room a MiB at a time, so a block that grows takes memory only as bytes come.
// True only when the payload makes exactly size bytes and ends there; src's window is restored
// whatever happens (its position is then somewhere inside the payload).
Bool DecodeWhole(StreamDecoder &decoder, File &src, File &dest, Long payload_size, Long size);
}  // namespace XN
