#include "net/Connection.h"

#include <algorithm>
#include <climits>

#include "net/SocketError.h"
#include "services/Time.h"

namespace XN {
namespace {
constexpr Int FLUSH_WAIT_MS = 15000;  // each wait of a flush with a negative time-out
constexpr Int GROWING_BLOCK = 4096;
constexpr Int SIZE_BYTES = 5;  // the longest size prefix
constexpr Int KEY_POSITION_MASK = 15;  // the cipher's position only matters modulo 16

Int CipherOffset(ULong position) { return Int(position & KEY_POSITION_MASK); }
}  // namespace

void Connection::fail() {
  state_ = STATE_NONE;
  del();
}

Connection &Connection::del() {
  if (state_ == STATE_CONNECTED) flush(0);
  state_ = STATE_NONE;
  size_index_ = 0;
  remaining_ = 0;
  buffered_at_ = buffered_end_ = 0;
  socket_.del();
  data.del();
  out_.del();
  return *this;
}

Connection &Connection::connect(const SockAddr &addr) {
  del();
  received_ = sent_ = 0;
  if (!socket_.createTcp(addr)) return *this;
  socket_.block(false);
  address_ = addr;
  switch (socket_.connect(addr, 0)) {
    case 1: greet(); break;
    case 2: state_ = STATE_CONNECTING; break;
    default: del(); break;
  }
  return *this;
}

Bool Connection::greet() {
  data.writeMem(GROWING_BLOCK);
  out_.writeMem(GROWING_BLOCK);
  if (!send_buffer_) send_buffer_ = std::make_unique<Byte[]>(SEND_BLOCK);
  if (!receive_buffer_) receive_buffer_ = std::make_unique<Byte[]>(RECEIVE_BLOCK);
  cipher_.randomize();
  out_.putByte(GREETING_SIZE).putUInt(MAGIC).putByte(0);
  out_.put(cipher_.key, KEY_SIZE);
  out_.pos(0);
  state_ = STATE_GREETED;
  if (flush(-1)) return true;
  del();
  return false;
}

Bool Connection::flush(Int timeout_ms) {
  while (out_.pos() < out_.size()) {
    const Long at = out_.pos();
    Byte *buffer = send_buffer_.get();
    const Int n = out_.getBytes(buffer, Int(std::min(out_.left(), Long(SEND_BLOCK))));
    if (n <= 0) {
      fail();
      return false;
    }
    if (state_ == STATE_CONNECTED) cipher_.encrypt(buffer, buffer, n, CipherOffset(sent_));
    Int done = socket_.send(buffer, n);
    const Bool would_block = done < 0 && SocketLastError() == SocketError::WOULD_BLOCK;
    if (done < 0 || done > n) done = 0;
    if (state_ == STATE_CONNECTED) sent_ += ULong(done);
    if (done == n) continue;
    // The bytes not sent are enciphered again at their real position on the next try.
    out_.pos(at + done);
    if (done > 0) continue;
    if (!would_block) {
      fail();
      return false;
    }
    // The socket's buffer is full: wait until it takes bytes again. A time-out of 0 gives up at
    // once; a positive one is spent on this first wait and later waits of the call poll.
    if (timeout_ms == 0 || !socket_.waitWrite(timeout_ms < 0 ? FLUSH_WAIT_MS : timeout_ms)) return false;
    if (timeout_ms > 0) timeout_ms = 0;
  }
  out_.reset(std::min(out_.size(), kept_out_));
  return true;
}

Bool Connection::send(File &src, Int size, Bool flush_now) {
  if (size == -1) size = Int(std::min(src.left(), Long(INT_MAX)));
  if (size == 0) return true;
  if (state_ != STATE_CONNECTED || size < 0 || size > src.left()) return false;
  const Long keep = out_.pos();
  out_.pos(out_.size());
  out_.putVarUInt(UInt(size));
  Byte *buffer = send_buffer_.get();
  for (Int left = size; left > 0;) {
    const Int n = std::min(left, RECEIVE_BLOCK);
    if (!src.getRaw(buffer, n) || !out_.put(buffer, n)) {
      fail();
      return false;
    }
    left -= n;
  }
  out_.pos(keep);
  return flush_now ? flush(-1) : true;
}

Bool Connection::receive(Int timeout_ms) { return receiveCore(timeout_ms, true); }
Bool Connection::updateState(Int timeout_ms) { return receiveCore(timeout_ms, false); }

Bool Connection::sizeByte(Byte b) {
  if (state_ == STATE_CONNECTED) {
    cipher_.decrypt(&b, &b, 1, CipherOffset(received_));
    received_++;
  }
  const ULong size = remaining_ | ULong(b & 0x7F) << (7 * size_index_);
  if (size > message_cap_ || ((b & 0x80) && size_index_ + 1 >= SIZE_BYTES)) {
    fail();
    return false;
  }
  remaining_ = UInt(size);
  if (b & 0x80) {
    size_index_++;
  } else {
    data.reset(remaining_);
    size_index_ = remaining_ ? BODY : 0;  // an empty message: the next size follows
  }
  return true;
}

Bool Connection::takeGreeting() {
  const UInt magic = data.getUInt();
  if (!data.ok() || magic != MAGIC) {
    fail();
    return false;
  }
  const Byte refused = data.getByte();
  if (!data.ok()) {
    fail();
    return false;
  }
  if (refused) {
    fail();
    state_ = STATE_REFUSED;
    return false;
  }
  Byte key[KEY_SIZE];
  if (data.left() != KEY_SIZE || !data.getRaw(key, KEY_SIZE)) {
    fail();
    return false;
  }
  for (Int i = 0; i < KEY_SIZE; i++) cipher_.key[i] ^= key[i];
  state_ = STATE_CONNECTED;
  data.reset();
  return true;
}

Bool Connection::receiveCore(Int timeout_ms, Bool wait) {
  const UInt start = Time.curTimeMs();
  Bool first_wait = true;
  switch (state_) {
    case STATE_NONE:
    case STATE_REFUSED: return false;
    case STATE_CONNECTED:
      if (wait) break;
      // Bytes already taken from the socket show the peer was there; readable with nothing to
      // read means it has closed (or reset) the connection.
      if (buffered_at_ < buffered_end_ || !socket_.waitRead(0) || socket_.available() > 0) return true;
      fail();
      return false;
    case STATE_CONNECTING:
      if (!(socket_.wait(timeout_ms) && greet())) {
        if (socket_.connectFailed()) del();
        return false;
      }
      first_wait = false;  // the connect's wait took the whole time-out
      break;
    default: break;
  }
  // Bytes waiting in the buffer are taken first. Only with none left does the call wait (its
  // first wait takes the whole time-out, later ones what is left of it) and then take all the
  // socket holds, up to the buffer's size, in one receive.
  const auto buffered = [&] {
    if (buffered_at_ < buffered_end_) return true;
    Int ms = 0;
    if (timeout_ms > 0) ms = first_wait ? timeout_ms : std::max(0, timeout_ms - Int(Time.curTimeMs() - start));
    first_wait = false;
    if (!socket_.waitRead(ms)) return false;
    const Int got = socket_.receive(receive_buffer_.get(), RECEIVE_BLOCK);
    if (got <= 0 || got > RECEIVE_BLOCK) {
      fail();
      return false;
    }
    buffered_at_ = 0;
    buffered_end_ = got;
    return true;
  };
  for (;;) {
    while (size_index_ != BODY) {
      if (!buffered() || !sizeByte(receive_buffer_[buffered_at_++])) return false;
    }
    while (remaining_) {
      if (!buffered()) return false;
      Byte *at = receive_buffer_.get() + buffered_at_;
      const Int n = Int(std::min(remaining_, UInt(buffered_end_ - buffered_at_)));
      if (state_ == STATE_CONNECTED) {
        cipher_.decrypt(at, at, n, CipherOffset(received_));
        received_ += ULong(n);
      }
      data.put(at, n);
      buffered_at_ += n;
      remaining_ -= UInt(n);
    }
    size_index_ = 0;
    data.pos(0);
    if (state_ != STATE_GREETED) return true;
    if (!takeGreeting()) return false;
    if (!wait) return true;
  }
}
}  // namespace XN
