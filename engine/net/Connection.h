#pragma once
// Connection: an enciphered message connection over one non-blocking TCP socket, the transport of
// the world-editor link.
//
// After the TCP connect both ends send a greeting (not enciphered): the size byte 37, the magic
// "XNNC" as one little-endian word, a refused byte (0; a peer that refuses sends another value)
// and 32 random key bytes. Each end XORs the peer's 32 bytes into its own key, so both hold the
// same Cipher1 key; from then on (state CONNECTED) every byte each way, size prefixes included,
// passes through the cipher at that direction's own position (sent, received), starting at 0.
//
// Messages are framed by their size as a variable-length unsigned integer (7 bits a byte, lowest
// first, bit 7 when another follows, at most 5 bytes: File::putVarUInt) and then the body. A
// message of size 0 is skipped by the receiver. A declared size above messageCap (256 MiB by
// default) drops the connection before anything is kept for it: a peer cannot make the receiver
// grow without bound.
//
// Nothing blocks without end: each operation takes a time-out in milliseconds (above 0: a budget
// for the whole call; 0 or less: poll), except flush, whose negative time-out means 15,000 ms for
// each wait. A time-out leaves the connection and any partly received message as they are (the
// size read so far and the body bytes received stay), so the next call continues where this one
// stopped. Failures show as a false result and the state; they never stop the program.
//
// Sends go to the socket in blocks of at most SEND_BLOCK bytes, waiting only when the socket is
// full. A receive takes all the socket holds, up to RECEIVE_BLOCK bytes, in one call: bytes
// beyond the current message stay in that buffer for the next message (which then needs no wait,
// and updateState counts them as the peer's presence). Both buffers are made at the greeting: no
// allocation per block. The memory of the messages is kept from one message to the next, so a
// stream of large messages allocates once: data keeps the blocks the next received message
// fills and gives back the rest when its size is known; the waiting-bytes file keeps up to
// keptOut bytes (64 MiB by default) after a flush and gives back what a larger message took
// beyond them.
//
// The cipher only obscures the bytes: the keys cross the wire in clear. Send nothing secret.
//
// A connection belongs to one thread; it has no lock. Its bytes may be moved as a whole (Swap), as
// the link client does with the winner of its candidate connections.
#include <memory>

#include "base/Types.h"
#include "file/File.h"
#include "hash/Cipher.h"
#include "net/SockAddr.h"
#include "net/Socket.h"

namespace XN {
class Connection {
 public:
  enum STATE : Byte {
    STATE_NONE,        // no socket
    STATE_CONNECTING,  // the TCP connect is under way
    STATE_GREETED,     // our greeting has gone out; the peer's is awaited
    STATE_REFUSED,     // the peer's greeting refused the connection
    STATE_CONNECTED,   // greetings exchanged: enciphered messages flow
  };
  static constexpr Int SEND_BLOCK = 66560, RECEIVE_BLOCK = 65536;
  static constexpr UInt MAGIC = UInt('X') | UInt('N') << 8 | UInt('N') << 16 | UInt('C') << 24;
  static constexpr Int GREETING_SIZE = 37, KEY_SIZE = 32;
  static constexpr ULong DEFAULT_MESSAGE_CAP = 256ull << 20;
  static constexpr Long DEFAULT_KEPT_OUT = 64ll << 20;

  // The last complete message received, at position 0; requests are also composed in it. A
  // growing memory file from the greeting on.
  File data;

  Connection() = default;
  ~Connection() { del(); }
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  Byte state() const { return state_; }
  // Bytes received and sent in state CONNECTED: the two cipher positions. Kept after del until
  // the next connect.
  ULong received() const { return received_; }
  ULong sent() const { return sent_; }
  const SockAddr &address() const { return address_; }
  Socket &socket() { return socket_; }
  // Framed bytes waiting to be sent; the position marks the first one not sent yet.
  const File &out() const { return out_; }
  // The largest message size accepted; a larger declared size drops the connection.
  ULong messageCap() const { return message_cap_; }
  void messageCap(ULong cap) { message_cap_ = cap; }
  // The most memory the waiting-bytes file keeps from one flush to the next message.
  Long keptOut() const { return kept_out_; }
  void keptOut(Long bytes) { kept_out_ = bytes; }

  // Drops any current connection (flushing a connected one with time-out 0), clears the
  // counters and starts connecting to addr: state CONNECTING, or GREETED when the socket
  // connected at once and the greeting went out, or NONE when the socket or the connect failed.
  Connection &connect(const SockAddr &addr);
  // Flushes a connected connection with time-out 0, then state NONE, the socket closed, data
  // and the waiting bytes freed. The counters stay.
  Connection &del();
  // Sends the waiting bytes. False, the connection kept, when the socket does not become
  // writable in time (or, with a time-out of 0 or more, would block); false with state NONE on
  // any other error. True when all went.
  Bool flush(Int timeout_ms);
  // Frames size bytes of src from its position (-1: the rest) as one message behind the waiting
  // ones, then flushes with -1 when flush_now. True at once for 0 bytes (nothing is framed);
  // false outside state CONNECTED, for a size below -1 or beyond src's rest, and when a read of
  // src fails (which drops the connection: a partial frame cannot be taken back).
  Bool send(File &src, Int size = -1, Bool flush_now = true);
  // Receives until a whole message lies in data (true) or the time-out passes (false, the
  // partial message kept). A connection still connecting or greeting is advanced first.
  Bool receive(Int timeout_ms);
  // Advances a connecting or greeting connection (true once the greetings are exchanged); for a
  // connected one only checks that the peer is still there: false, with state NONE, when it has
  // closed.
  Bool updateState(Int timeout_ms);
  // Makes data and the waiting bytes growing files, a fresh random key, and sends the greeting:
  // state GREETED, true; on failure the connection is dropped.
  Bool greet();

 private:
  Bool receiveCore(Int timeout_ms, Bool wait);
  // One byte of a size prefix; false (the connection dropped) for a size beyond the cap or a
  // sixth prefix byte.
  Bool sizeByte(Byte b);
  // The greeting now in data: state CONNECTED, or the connection dropped (REFUSED for a refusal).
  Bool takeGreeting();
  void fail();  // state NONE, then del

  Byte state_ = STATE_NONE;
  Byte size_index_ = 0;  // size bytes read so far; BODY while the body is read
  UInt remaining_ = 0;   // the size being assembled, then the body bytes still to come
  Int buffered_at_ = 0, buffered_end_ = 0;  // received bytes not taken yet, still enciphered
  ULong received_ = 0;
  ULong sent_ = 0;
  File out_;
  Socket socket_;
  SockAddr address_;
  Cipher1 cipher_;
  ULong message_cap_ = DEFAULT_MESSAGE_CAP;
  Long kept_out_ = DEFAULT_KEPT_OUT;
  std::unique_ptr<Byte[]> send_buffer_, receive_buffer_;

  static constexpr Byte BODY = 0xFF;
};
}  // namespace XN
