// The download's reading of a response over arbitrary bytes, split into reads where the input
// says: the first byte's low seven bits give the read size (1-128 bytes), the rest is what the
// server sent. With the first byte's high bit the header is collected up to its blank line
// within the download's header limit and read, and a body follows as chunked when the header
// says so; without it, the bytes are a chunked body alone. The body is decoded with a small size
// limit. Nothing may crash, no decoded byte may pass the limit, and the decoder's count must
// equal the bytes it handed on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/ChunkedDecoder.h"
#include "net/Download.h"
#include "net/HTTPResponse.h"

namespace {
constexpr XN::Long HttpBodyLimit = 1000;

XN::Bool HttpCollect(XN::Ptr user, const XN::Byte *data, XN::Int size) {
  std::string &out = *static_cast<std::string *>(user);
  out.append(reinterpret_cast<const char *>(data), size_t(size));
  return out.size() <= size_t(HttpBodyLimit);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > (1 << 18)) return 0;
  const size_t step = size_t(data[0] & 127) + 1;
  const bool with_header = data[0] & 128;
  const char *bytes = reinterpret_cast<const char *>(data + 1);
  const size_t total = size - 1;

  std::string header;
  size_t at = 0;
  Int end = 0;
  while (with_header && at < total && !end) {
    const size_t n = std::min(step, total - at);
    const Int from = Int(header.size() > 3 ? header.size() - 3 : 0);
    header.append(bytes + at, n);
    at += n;
    if (const Int e = ResponseHeadEnd(header.data() + from, Int(header.size()) - from)) end = from + e;
    if (!end && header.size() >= size_t(Download::MAX_HEADER)) return 0;  // refused
  }
  if (with_header) {
    if (!end || end > Download::MAX_HEADER) return 0;
    HTTPResponseHead head;
    if (!ParseResponseHead(header.data(), end, head) || !head.chunked) return 0;
    if (head.length < -1 || head.range_total < -1) abort();
  }

  ChunkedDecoder decoder(HttpBodyLimit);
  std::string body;
  const std::string first = header.substr(size_t(end));
  auto feed = [&](const char *p, size_t n) {
    return decoder.feed(reinterpret_cast<const Byte *>(p), Int(n), HttpCollect, &body);
  };
  ChunkedDecoder::Result r = feed(first.data(), first.size());
  while (r == ChunkedDecoder::Result::MORE && at < total) {
    const size_t n = std::min(step, total - at);
    r = feed(bytes + at, n);
    at += n;
  }
  if (decoder.decoded() > HttpBodyLimit || Long(body.size()) != decoder.decoded()) abort();
  return 0;
}
