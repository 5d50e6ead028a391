#pragma once
// Socket: one TCP or UDP socket of the system. A socket is owned by one object and used by one
// thread (a download's worker, the main thread for a connection); it has no locks.
//
// Addresses are SockAddr records. Sockets are created IPv6 when the system is dual-stack
// (SocketStart.h), and an IPv6 socket always has IPV6_V6ONLY set explicitly (cleared when
// dual-stack), since the system's default varies. Where the system refuses an address of the
// other family (bind, connect, sendTo), the call is made once more with the address converted
// (SockAddr::convert).
//
// Results follow the system's calls: sizes, 0 or -1; the meaning of a failure is
// SocketLastError() (SocketError.h). Calls interrupted by a signal are made again. Sends never
// raise SIGPIPE: sending to a closed peer gives -1. Waits take a time-out in milliseconds; 0 or
// less polls and returns at once, and no wait blocks without end. Waits handle any descriptor
// number (no limit of 1,024).
//
// A socket with no handle makes every call fail at once (false, -1, 0 or a zero address).
// Destroying a Socket closes its handle.
#include "base/Types.h"
#include "net/SockAddr.h"

namespace XN {
class Socket {
 public:
  Socket() = default;
  ~Socket() { del(); }
  Socket(const Socket &) = delete;
  Socket &operator=(const Socket &) = delete;

  // The system's descriptor; -1 for none.
  Int handle() const { return handle_; }
  Bool is() const { return handle_ >= 0; }

  // Closes the handle first, then creates an IPv6 (ipv6) or IPv4 socket; false when the system
  // refuses. An IPv6 socket is made dual-stack when the system is.
  Bool createTcp(Bool ipv6);
  Bool createUdp(Bool ipv6);
  // The same, IPv6 when the system is dual-stack or the address has no IPv4 form.
  Bool createTcp(const SockAddr &to);
  Bool createUdp(const SockAddr &to);
  // For an IPv6 socket on a dual-stack system: lets it carry IPv4 too.
  void setDualStack(Bool ipv6);
  // Closes the handle; the system's result, or -1 when there was none.
  Int del();

  // Blocking (on) or non-blocking mode; false for no socket or on error.
  Bool block(Bool on);
  // Sends small writes at once (TCP_NODELAY); true when the system took the option.
  Bool tcpNoDelay(Bool on);

  Bool bind(const SockAddr &addr);
  // Listens with the system's largest backlog.
  Bool listen();
  // Closes conn's handle and zeroes addr, then takes the next waiting connection into conn and
  // its peer's address into addr; false when there is none (a non-blocking listener) or on
  // error.
  Bool accept(Socket &conn, SockAddr &addr);

  // Connects to addr. A time-out of 0 or more makes the socket non-blocking (it stays so) and
  // waits at most that long; a negative one leaves the mode alone. 1 connected, 0 failed,
  // 2 still connecting: then the caller polls wait (true: connected) and connectFailed.
  Int connect(const SockAddr &addr, Int timeout_ms);
  // After a connect that went on: whether it failed (the socket's pending error, which this
  // reads and clears). False for no socket, when the question fails, or with no error.
  Bool connectFailed();

  // Bytes ready to read; -1 for no socket or on error.
  Int available();

  // Whether the socket becomes readable or writable within the time-out. Readable: data, or
  // the peer's close or reset, is there to receive. Writable: there is room to send, and a
  // connect that went on has connected (a failed one is neither: see connectFailed). False for
  // no socket, at the time-out, on error, and when neither is asked for.
  Bool wait(Int timeout_ms) { return wait(true, true, timeout_ms); }
  Bool wait(Bool read, Bool write, Int timeout_ms);
  Bool waitRead(Int timeout_ms) { return wait(true, false, timeout_ms); }
  Bool waitWrite(Int timeout_ms) { return wait(false, true, timeout_ms); }

  // Bytes sent or received, or -1 (also for a negative size); receive gives 0 when the peer has
  // closed.
  Int send(CPtr data, Int size);
  Int receive(Ptr data, Int size);
  Int sendTo(const SockAddr &addr, CPtr data, Int size);
  // Also gives the sender's address (unchanged on failure).
  Int receiveFrom(SockAddr &addr, Ptr data, Int size);

  // The local address, port and IPv4 address (ip4Value); zero when the system cannot tell.
  SockAddr addr() const;
  Int port() const { return addr().port(); }
  UInt ip4() const { return addr().ip4Value(); }

 private:
  Bool create(Bool ipv6, Int type, Int protocol);

  Int handle_ = -1;
  // A connect went on and neither wait nor connectFailed has seen its end: a pending error then
  // means the connect failed, not a received reset.
  Bool connecting_ = false;
};
}  // namespace XN
