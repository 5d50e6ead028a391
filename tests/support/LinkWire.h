#pragma once
// The world-editor link's wire, written again for the tests from the protocol alone and sharing
// no code with the engine's Connection or File: its cipher, its value codec (var-uint, var-int,
// string), and one blocking end of a TCP connection that speaks greetings and frames over a raw
// descriptor. A mistake shared by the engine's framing or cipher and these would hide; written
// twice, it fails a test.
//
// Wire facts: greeting = size byte 37, "XNNC", refused byte, 32 key bytes (not enciphered); both
// keys XORed give the key K; then every byte each way, position p counted per direction from 0:
// c = ((b + K[p % 16]) & 0xFF) ^ K[16 + p % 16]. A frame is its size as a var-uint, then the body.
//
// One end belongs to one thread. Every blocking call waits at most its time-out.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace XNTest {
using WireBytes = std::vector<uint8_t>;

constexpr uint8_t LINK_MAGIC[4] = {'X', 'N', 'N', 'C'};
constexpr size_t LINK_KEY_SIZE = 32;

// One direction's key stream.
struct LinkKeyStream {
  uint8_t key[LINK_KEY_SIZE] = {};
  uint64_t position = 0;

  uint8_t encipher(uint8_t b) {
    const size_t i = position++ & 15;
    return uint8_t(uint8_t(b + key[i]) ^ key[16 + i]);
  }
  uint8_t decipher(uint8_t c) {
    const size_t i = position++ & 15;
    return uint8_t(uint8_t(c ^ key[16 + i]) - key[i]);
  }
};

inline void WireVarUInt(WireBytes &out, uint32_t v) {
  for (int i = 0; i < 4 && v > 0x7F; i++, v >>= 7) out.push_back(uint8_t(0x80 | (v & 0x7F)));
  out.push_back(uint8_t(v));
}
// Signed 32-bit: a > 0 as a - 1 with bit 6 of the first byte set, others as -a; the first byte
// holds 6 value bits, then 7 a byte, the fifth byte the top bits whole.
inline void WireVarInt(WireBytes &out, int32_t a) {
  uint32_t m = a > 0 ? uint32_t(a) - 1 : 0u - uint32_t(a);
  const uint8_t sign = a > 0 ? 0x40 : 0;
  out.push_back(uint8_t((m & 0x3F) | sign | (m > 0x3F ? 0x80 : 0)));
  m >>= 6;
  for (int i = 0; i < 3 && m; i++, m >>= 7) out.push_back(uint8_t((m & 0x7F) | (m > 0x7F ? 0x80 : 0)));
  if (m) out.push_back(uint8_t(m));
}
// An 8-bit text: +length as a var-int, then the bytes.
inline void WireStr(WireBytes &out, const std::string &text) {
  WireVarInt(out, int32_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
inline void WireRaw(WireBytes &out, const void *data, size_t n) {
  const uint8_t *b = static_cast<const uint8_t *>(data);
  out.insert(out.end(), b, b + n);
}

// Reads values from bytes; any read past the end clears ok and gives zeros.
struct WireReader {
  const uint8_t *data;
  size_t size, at = 0;
  bool ok = true;

  explicit WireReader(const WireBytes &b, size_t from = 0) : data(b.data()), size(b.size()), at(from) {}
  size_t left() const { return size - at; }
  uint8_t byte() {
    if (at >= size) return ok = false, 0;
    return data[at++];
  }
  bool raw(void *dest, size_t n) {
    if (left() < n) return std::memset(dest, 0, n), at = size, ok = false;
    std::memcpy(dest, data + at, n);
    at += n;
    return true;
  }
  int32_t i32() {
    int32_t v = 0;
    raw(&v, 4);
    return v;
  }
  uint32_t varUInt() {
    uint32_t v = 0;
    for (int i = 0; i < 5; i++) {
      const uint8_t b = byte();
      if (i == 4) return v | uint32_t(b) << 28;
      v |= uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    return v;
  }
  int32_t varInt() {
    const uint8_t first = byte();
    uint32_t m = first & 0x3F;
    if (first & 0x80) {
      for (int i = 0; i < 4; i++) {
        const uint8_t b = byte();
        if (i == 3) {
          m |= uint32_t(b) << 27;
          break;
        }
        m |= uint32_t(b & 0x7F) << (6 + 7 * i);
        if (!(b & 0x80)) break;
      }
    }
    return first & 0x40 ? int32_t(m + 1) : int32_t(0u - m);
  }
  // 8-bit texts as they are; UTF-16 ones (negative length) with each unit cut to its low byte.
  std::string str() {
    const int32_t n = varInt();
    const bool wide = n < 0;
    const uint64_t count = wide ? 0ull - int64_t(n) : uint64_t(n);
    if (count * (wide ? 2 : 1) > left()) return at = size, ok = false, std::string();
    std::string text;
    for (uint64_t i = 0; i < count; i++) {
      text += char(data[at]);
      at += wide ? 2 : 1;
    }
    return text;
  }
};

// One end of a link connection over a connected blocking descriptor, which it owns.
class LinkEnd {
 public:
  explicit LinkEnd(int fd = -1) : fd_(fd) {}
  ~LinkEnd() { close(); }
  LinkEnd(const LinkEnd &) = delete;
  LinkEnd &operator=(const LinkEnd &) = delete;

  int fd() const { return fd_; }
  void adopt(int fd) {
    close();
    fd_ = fd;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  LinkKeyStream &out() { return out_; }
  LinkKeyStream &in() { return in_; }
  // Bytes received that are not read yet.
  size_t buffered() const { return buffer_.size() - at_; }

  // Sends all bytes as they are, one at a time with pause_ms between them when pause_ms > 0.
  bool sendRaw(const WireBytes &bytes, int pause_ms = 0) {
    for (size_t done = 0; done < bytes.size();) {
      const size_t n = pause_ms > 0 ? 1 : bytes.size() - done;
      const ssize_t r = ::send(fd_, bytes.data() + done, n, MSG_NOSIGNAL);
      if (r <= 0) return false;
      done += size_t(r);
      if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    return true;
  }
  // Gets n bytes as they are, within timeout_ms; false when the peer closed or time ran out.
  bool receiveRaw(uint8_t *dest, size_t n, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (buffered() < n) {
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, left) <= 0) return false;
      uint8_t chunk[65536];
      const ssize_t r = recv(fd_, chunk, sizeof chunk, 0);
      if (r <= 0) return false;
      buffer_.insert(buffer_.end(), chunk, chunk + r);
    }
    std::memcpy(dest, buffer_.data() + at_, n);
    at_ += n;
    if (at_ == buffer_.size()) buffer_.clear(), at_ = 0;
    return true;
  }
  // Whether the peer closes its end within timeout_ms (bytes it sent first are dropped).
  bool peerCloses(int timeout_ms) {
    uint8_t b;
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0) return false;
      const ssize_t r = recv(fd_, &b, 1, 0);
      if (r <= 0) return true;
    }
  }

  // The greeting: size byte, magic, refused byte and key bytes. key_size 32 is the right one.
  static WireBytes Greeting(const uint8_t *key, size_t key_size, uint8_t refused = 0, const uint8_t *magic = LINK_MAGIC) {
    WireBytes g;
    g.reserve(6 + key_size);
    g.push_back(uint8_t(5 + key_size));
    WireRaw(g, magic, 4);
    g.push_back(refused);
    WireRaw(g, key, key_size);
    return g;
  }
  // Sends a random right greeting, reads the peer's and makes both key streams. False when the
  // peer's greeting is not a right one within timeout_ms.
  bool exchangeGreetings(int timeout_ms) {
    uint8_t own[LINK_KEY_SIZE];
    std::random_device random;
    for (uint8_t &b : own) b = uint8_t(random());
    return sendRaw(Greeting(own, LINK_KEY_SIZE)) && takePeerGreeting(own, timeout_ms);
  }
  // Reads the peer's greeting and combines its key with own.
  bool takePeerGreeting(const uint8_t *own, int timeout_ms) {
    uint8_t g[38];
    if (!receiveRaw(g, sizeof g, timeout_ms) || g[0] != 37 || std::memcmp(g + 1, LINK_MAGIC, 4) || g[5] != 0) return false;
    for (size_t i = 0; i < LINK_KEY_SIZE; i++) out_.key[i] = in_.key[i] = uint8_t(own[i] ^ g[6 + i]);
    return true;
  }

  // The enciphered bytes of a frame of body (its size prefix first), advancing the out stream.
  WireBytes encipherFrame(const WireBytes &body) {
    WireBytes plain;
    WireVarUInt(plain, uint32_t(body.size()));
    plain.insert(plain.end(), body.begin(), body.end());
    for (uint8_t &b : plain) b = out_.encipher(b);
    return plain;
  }
  bool sendFrame(const WireBytes &body, int pause_ms = 0) { return sendRaw(encipherFrame(body), pause_ms); }
  // The next frame's body, deciphered, into body; prefix gets the plain size bytes when asked.
  bool receiveFrame(WireBytes &body, int timeout_ms, WireBytes *prefix = nullptr) {
    uint32_t size = 0;
    for (int i = 0;; i++) {
      uint8_t b;
      if (i == 5 || !receiveRaw(&b, 1, timeout_ms)) return false;
      b = in_.decipher(b);
      if (prefix) prefix->push_back(b);
      size |= uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    body.resize(size);
    if (size && !receiveRaw(body.data(), size, timeout_ms)) return false;
    for (uint8_t &b : body) b = in_.decipher(b);
    return true;
  }

 private:
  int fd_;
  LinkKeyStream out_, in_;
  WireBytes buffer_;
  size_t at_ = 0;
};
}  // namespace XNTest
