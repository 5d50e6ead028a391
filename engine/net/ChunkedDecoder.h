#pragma once
// ChunkedDecoder: the body of an HTTP/1.1 response sent with "Transfer-Encoding: chunked", fed
// with the bytes as they come, split anywhere. Each chunk is a line with its size in
// hexadecimal (optionally followed by ';' and extensions), the data, and a line end; a chunk of
// size 0 ends the body (the trailer fields after it are not read).
//
// Malformed input is refused, never guessed at: a size line with no hexadecimal digit or more
// than 16, a size or line-end line longer than MAX_LINE bytes, and a chunk that takes the body
// above the limit are errors. One decoder per body; not locked.
#include "base/Types.h"

namespace XN {
class ChunkedDecoder {
 public:
  static constexpr Int MAX_DIGITS = 16, MAX_LINE = 4096;
  enum class Result : Byte { MORE, END, BAD };
  // Receives each run of decoded bytes; false stops decoding with BAD.
  using Sink = Bool (*)(Ptr user, const Byte *data, Int size);

  // limit: the most body bytes accepted in total.
  explicit ChunkedDecoder(Long limit = 0) : limit_(limit) {}

  // Decodes size bytes of data: MORE while the body goes on, END once the last chunk was read
  // (the rest of data and anything fed later is ignored), BAD for malformed input or when sink
  // refuses (then every later feed is BAD too).
  Result feed(const Byte *data, Int size, Sink sink, Ptr user);
  Result result() const { return result_; }
  // The body bytes decoded so far.
  Long decoded() const { return decoded_; }

 private:
  enum class Stage : Byte { SIZE, DATA, DATA_END };

  Bool sizeLineEnded();

  Long limit_;
  Long decoded_ = 0;
  ULong left_ = 0;       // bytes of the current chunk still to come, or the size being read
  Int digits_ = 0;       // hexadecimal digits of the size line so far
  Int line_ = 0;         // bytes of the current size or line-end line so far
  Bool extension_ = false;  // past the size digits of the size line
  Stage stage_ = Stage::SIZE;
  Result result_ = Result::MORE;
};
}  // namespace XN
