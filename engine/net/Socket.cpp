#include "net/Socket.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "net/SocketError.h"
#include "net/SocketStart.h"
#include "net/SystemAddress.h"

namespace XN {
namespace {
// Calls f again while a signal interrupts it.
template <typename F> auto Retried(F f) {
  for (;;) {
    auto r = f();
    if (r != -1 || SocketLastError() != SocketError::INTERRUPTED) return r;
  }
}

Long NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return Long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// poll of one descriptor for up to timeout_ms (0 or less: at once), resumed for the time left
// when a signal interrupts it; the events seen, 0 at the time-out or on error.
short PollOne(int fd, short events, Int timeout_ms) {
  pollfd p{fd, events, 0};
  const Long end = NowMs() + (timeout_ms > 0 ? timeout_ms : 0);
  for (;;) {
    const Long left = end - NowMs();
    const int r = poll(&p, 1, int(left > 0 ? left : 0));
    if (r > 0) return p.revents;
    if (r == 0 || SocketLastError() != SocketError::INTERRUPTED) return 0;
  }
}

// A transfer size the system can take; a negative one sets errno to EINVAL.
Bool SizeValid(Int size) {
  if (size >= 0) return true;
  errno = EINVAL;
  return false;
}

Bool Refused() { return SocketLastError() == SocketError::FAMILY_UNSUPPORTED; }

// call(system address, length) for addr; -1 with errno EAFNOSUPPORT when addr is of neither
// family.
template <typename F> auto AtAddress(const SockAddr &addr, F call) -> decltype(call(nullptr, 0)) {
  sockaddr_storage s;
  if (!ToSystem(addr, s)) return -1;
  return call(reinterpret_cast<const sockaddr *>(&s), SYSTEM_ADDRESS_LENGTH);
}
// AtAddress, made once more with the address in the other family when the system refused its
// family (the first result when the address has no other form).
template <typename F> auto EitherFamily(const SockAddr &addr, F call) {
  auto r = AtAddress(addr, call);
  SockAddr other;
  if (r < 0 && Refused() && other.convert(addr)) r = AtAddress(other, call);
  return r;
}
}  // namespace

Bool Socket::create(Bool ipv6, Int type, Int protocol) {
  del();
  handle_ = socket(ipv6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, protocol);
  if (handle_ < 0) {
    handle_ = -1;
    return false;
  }
  if (ipv6) {
    const int only = !SocketDualStack();
    setsockopt(handle_, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
  }
  return true;
}
Bool Socket::createTcp(Bool ipv6) { return create(ipv6, SOCK_STREAM, IPPROTO_TCP); }
Bool Socket::createUdp(Bool ipv6) { return create(ipv6, SOCK_DGRAM, IPPROTO_UDP); }
Bool Socket::createTcp(const SockAddr &to) { return createTcp(SocketDualStack() || to.needsV6()); }
Bool Socket::createUdp(const SockAddr &to) { return createUdp(SocketDualStack() || to.needsV6()); }

void Socket::setDualStack(Bool ipv6) {
  if (!ipv6 || !SocketDualStack()) return;
  const int only = 0;
  setsockopt(handle_, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
}

Int Socket::del() {
  connecting_ = false;
  if (handle_ < 0) return -1;
  // close is never retried: the descriptor is gone even when a signal interrupted it.
  const Int r = close(handle_);
  handle_ = -1;
  return r;
}

Bool Socket::block(Bool on) {
  if (handle_ < 0) return false;
  const int flags = fcntl(handle_, F_GETFL);
  return flags >= 0 && fcntl(handle_, F_SETFL, on ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

Bool Socket::tcpNoDelay(Bool on) {
  if (handle_ < 0) return false;
  const int value = on;
  return setsockopt(handle_, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}

Bool Socket::bind(const SockAddr &addr) {
  return EitherFamily(addr, [&](const sockaddr *a, socklen_t n) { return ::bind(handle_, a, n); }) == 0;
}

Bool Socket::listen() { return ::listen(handle_, SOMAXCONN) == 0; }

Bool Socket::accept(Socket &conn, SockAddr &addr) {
  conn.del();
  addr.zero();
  if (handle_ < 0) return false;
  sockaddr_storage s{};
  socklen_t length = sizeof s;
  const int fd = Retried([&] { return accept4(handle_, reinterpret_cast<sockaddr *>(&s), &length, SOCK_CLOEXEC); });
  if (fd < 0) return false;
  conn.handle_ = fd;
  addr = FromSystem(reinterpret_cast<const sockaddr *>(&s), length);
  return true;
}

Int Socket::connect(const SockAddr &addr, Int timeout_ms) {
  if (timeout_ms >= 0 && handle_ >= 0) block(false);
  connecting_ = false;
  if (EitherFamily(addr, [&](const sockaddr *a, socklen_t n) { return ::connect(handle_, a, n); }) == 0) return 1;
  if (SocketLastError(true) != SocketError::WOULD_BLOCK) return 0;
  connecting_ = true;
  if (wait(timeout_ms)) return 1;
  return connectFailed() ? 0 : 2;
}

Bool Socket::connectFailed() {
  if (handle_ < 0) return false;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length)) return false;
  if (error) connecting_ = false;
  return error != 0;
}

Int Socket::available() {
  int bytes = 0;
  if (handle_ < 0 || ioctl(handle_, FIONREAD, &bytes)) return -1;
  return bytes;
}

Bool Socket::wait(Bool read, Bool write, Int timeout_ms) {
  if (handle_ < 0) return false;
  const short seen = PollOne(handle_, short((read ? POLLIN : 0) | (write ? POLLOUT : 0)), timeout_ms);
  if (seen & POLLNVAL) return false;
  if (connecting_) {
    // A pending error now is the connect's failure; room to send means it has connected.
    if (seen & POLLERR) return false;
    if (seen & POLLOUT) connecting_ = false;
  }
  return (read && (seen & (POLLIN | POLLHUP | POLLERR))) || (write && (seen & (POLLOUT | POLLERR)));
}

Int Socket::send(CPtr data, Int size) {
  if (!SizeValid(size)) return -1;
  return Int(Retried([&] { return ::send(handle_, data, size_t(size), MSG_NOSIGNAL); }));
}

Int Socket::receive(Ptr data, Int size) {
  if (!SizeValid(size)) return -1;
  return Int(Retried([&] { return recv(handle_, data, size_t(size), 0); }));
}

Int Socket::sendTo(const SockAddr &addr, CPtr data, Int size) {
  if (!SizeValid(size)) return -1;
  return Int(EitherFamily(addr, [&](const sockaddr *a, socklen_t n) {
    return Retried([&] { return sendto(handle_, data, size_t(size), MSG_NOSIGNAL, a, n); });
  }));
}

Int Socket::receiveFrom(SockAddr &addr, Ptr data, Int size) {
  if (!SizeValid(size)) return -1;
  sockaddr_storage s{};
  socklen_t length = sizeof s;
  const Int r = Int(Retried([&] { return recvfrom(handle_, data, size_t(size), 0, reinterpret_cast<sockaddr *>(&s), &length); }));
  if (r >= 0) addr = FromSystem(reinterpret_cast<const sockaddr *>(&s), length);
  return r;
}

SockAddr Socket::addr() const {
  sockaddr_storage s{};
  socklen_t length = sizeof s;
  if (handle_ < 0 || getsockname(handle_, reinterpret_cast<sockaddr *>(&s), &length)) return SockAddr();
  return FromSystem(reinterpret_cast<const sockaddr *>(&s), length);
}
}  // namespace XN
