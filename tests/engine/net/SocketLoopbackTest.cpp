// Sockets over the loopback addresses only (::1 and 127.0.0.1), on ports the system hands out,
// so parallel runs never collide and no outside network is used.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "net/SockAddr.h"
#include "net/Socket.h"
#include "net/SocketError.h"
#include "net/SocketStart.h"

using namespace XN;

namespace {
const UInt LOOPBACK4 = htonl(INADDR_LOOPBACK);

Bool NonBlocking(const Socket &s) { return fcntl(s.handle(), F_GETFL) & O_NONBLOCK; }

// A TCP listener on ::1 (or 127.0.0.1 for an IPv4 socket); at gets its address.
void Listen(Socket &listener, SockAddr &at, Bool ipv6 = true) {
  ASSERT_TRUE(listener.createTcp(ipv6)) << std::strerror(errno);
  SockAddr local;
  if (ipv6) local.setLocalhost(0);
  else local.setIP4(LOOPBACK4, 0);
  ASSERT_TRUE(listener.bind(local)) << "cannot bind " << (ipv6 ? "[::1]:0" : "127.0.0.1:0") << ": " << std::strerror(errno);
  ASSERT_TRUE(listener.listen()) << std::strerror(errno);
  at = listener.addr();
  ASSERT_NE(at.port(), 0);
}

// A connected TCP pair over ::1.
void Pair(Socket &client, Socket &server) {
  Socket listener;
  SockAddr at, peer;
  ASSERT_NO_FATAL_FAILURE(Listen(listener, at));
  ASSERT_TRUE(client.createTcp(at));
  ASSERT_EQ(client.connect(at, 10000), 1) << std::strerror(errno);
  ASSERT_TRUE(listener.accept(server, peer)) << std::strerror(errno);
}

// A plain listener with a backlog of 0: it holds one connection that is not accepted, and
// the system drops the handshakes of the next ones until it is.
int FullListener(SockAddr &at, Socket &queued) {
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 local{};
  local.sin6_family = AF_INET6;
  local.sin6_addr = in6addr_loopback;
  socklen_t length = sizeof local;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local), 0) << "cannot bind [::1]:0: " << std::strerror(errno);
  EXPECT_EQ(listen(fd, 0), 0);
  getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length);
  at.setLocalhost(ntohs(local.sin6_port));
  EXPECT_TRUE(queued.createTcp(at));
  EXPECT_EQ(queued.connect(at, 10000), 1);
  pollfd ready{fd, POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 10000), 1);  // the first connection waits in the queue
  return fd;
}
}  // namespace

TEST(SocketLoopback, TcpOverIPv6) {
  Socket listener, client, server;
  SockAddr at, peer;
  ASSERT_NO_FATAL_FAILURE(Listen(listener, at));
  EXPECT_TRUE(at.loopback6());
  ASSERT_TRUE(client.createTcp(true));
  EXPECT_EQ(client.connect(at, 10000), 1);
  EXPECT_TRUE(NonBlocking(client));  // a connect with a time-out leaves it non-blocking
  ASSERT_TRUE(listener.accept(server, peer));
  EXPECT_TRUE(peer.loopback6());
  EXPECT_EQ(peer.port(), client.port());
  EXPECT_EQ(Compare(peer, client.addr()), 0);
  EXPECT_TRUE(client.tcpNoDelay(true));

  EXPECT_TRUE(client.waitWrite(10000));
  EXPECT_EQ(client.send("hello", 5), 5);
  ASSERT_TRUE(server.waitRead(10000));
  EXPECT_EQ(server.available(), 5);
  char buffer[16] = {};
  EXPECT_EQ(server.receive(buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "hello");
  EXPECT_FALSE(client.waitRead(0));
  EXPECT_EQ(client.receive(buffer, sizeof buffer), -1);  // nothing there on a non-blocking socket
  EXPECT_EQ(SocketLastError(), SocketError::WOULD_BLOCK);
  EXPECT_EQ(client.send(buffer, -1), -1);

  // The peer's close makes the socket readable, and receive gives 0.
  EXPECT_EQ(server.del(), 0);
  EXPECT_EQ(server.del(), -1);
  ASSERT_TRUE(client.waitRead(10000));
  EXPECT_EQ(client.receive(buffer, sizeof buffer), 0);

  // A non-blocking listener with nothing waiting: no connection, and conn and addr emptied.
  ASSERT_TRUE(listener.block(false));
  Socket conn;
  ASSERT_TRUE(conn.createUdp(true));
  peer.setLocalhost(9);
  EXPECT_FALSE(listener.accept(conn, peer));
  EXPECT_FALSE(conn.is());
  EXPECT_FALSE(peer.valid());
}

TEST(SocketLoopback, ConnectGoesOnWhileTheListenerIsFull) {
  SockAddr at, peer;
  Socket queued, client, accepted;
  const int listener = FullListener(at, queued);
  ASSERT_TRUE(client.createTcp(at));
  EXPECT_EQ(client.connect(at, 0), 2);
  EXPECT_TRUE(NonBlocking(client));
  EXPECT_FALSE(client.wait(0));
  EXPECT_FALSE(client.connectFailed());
  // Accepting the first connection makes room; the system tries the handshake again.
  const int first = accept(listener, nullptr, nullptr);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(client.wait(30000));
  EXPECT_FALSE(client.connectFailed());
  EXPECT_EQ(client.send("x", 1), 1);
  close(first);
  close(listener);
}

TEST(SocketLoopback, ConnectFailsWhenTheListenerCloses) {
  SockAddr at;
  Socket queued, client;
  const int listener = FullListener(at, queued);
  ASSERT_TRUE(client.createTcp(at));
  EXPECT_EQ(client.connect(at, 0), 2);
  close(listener);
  // The next handshake finds the port closed: no wait sees the socket ready, and the connect
  // reports its failure once.
  EXPECT_FALSE(client.wait(30000));
  EXPECT_TRUE(client.connectFailed());
  EXPECT_FALSE(client.connectFailed());
}

TEST(SocketLoopback, ClosedPortRefuses) {
  // A bound socket that does not listen keeps its port closed for the test.
  Socket bound;
  SockAddr closed;
  ASSERT_TRUE(bound.createTcp(true));
  ASSERT_TRUE(bound.bind(SockAddr().setLocalhost(0))) << "cannot bind [::1]:0: " << std::strerror(errno);
  closed = bound.addr();
  for (Int timeout : {0, 1000, -1}) {
    Socket client;
    ASSERT_TRUE(client.createTcp(closed));
    const Int result = client.connect(closed, timeout);
    if (result == 2) {
      EXPECT_FALSE(client.wait(30000));
      EXPECT_TRUE(client.connectFailed());
    } else {
      EXPECT_EQ(result, 0) << timeout;
    }
    EXPECT_EQ(NonBlocking(client), timeout >= 0) << timeout;  // a negative time-out leaves the mode
  }
}

TEST(SocketLoopback, WaitsPollWithoutBlocking) {
  Socket listener;
  SockAddr at;
  ASSERT_NO_FATAL_FAILURE(Listen(listener, at));
  // A listener with nothing waiting is neither readable nor writable: a wait that blocked
  // would hang the test here.
  EXPECT_FALSE(listener.wait(-5));
  EXPECT_FALSE(listener.waitRead(-5));
  EXPECT_FALSE(listener.waitWrite(-5));
  EXPECT_FALSE(listener.wait(false, false, -5));
  EXPECT_FALSE(listener.wait(0));

  Socket none;
  EXPECT_FALSE(none.is());
  EXPECT_FALSE(none.wait(10));
  EXPECT_FALSE(none.block(true));
  EXPECT_FALSE(none.tcpNoDelay(true));
  EXPECT_FALSE(none.connectFailed());
  EXPECT_FALSE(none.listen());
  EXPECT_EQ(none.available(), -1);
  EXPECT_EQ(none.send("x", 1), -1);
  EXPECT_EQ(none.receive(nullptr, 0), -1);
  EXPECT_EQ(none.connect(at, 0), 0);
  EXPECT_EQ(none.del(), -1);
  EXPECT_FALSE(none.addr().valid());
  EXPECT_EQ(none.port(), 0);
  SockAddr kept = at;
  EXPECT_FALSE(kept.setFrom(none));
  EXPECT_EQ(Compare(kept, at), 0);
}

TEST(SocketLoopback, DualStackSocketReachesIPv4Listener) {
  ASSERT_TRUE(SocketDualStack()) << "the system refuses IPv6 sockets that carry IPv4";
  Socket listener, client, server;
  SockAddr at, peer;
  // The mapped address is refused by the IPv4 socket and bound again as 127.0.0.1.
  ASSERT_NO_FATAL_FAILURE(Listen(listener, at, false));
  EXPECT_EQ(at.family(), SockAddr::FAMILY_IP4);
  EXPECT_EQ(at.ip4Value(), LOOPBACK4);

  SockAddr mapped;
  mapped.setIP4(LOOPBACK4, at.port());
  ASSERT_TRUE(client.createTcp(mapped));  // IPv6, dual-stack
  EXPECT_EQ(client.addr().family(), SockAddr::FAMILY_IP6);
  EXPECT_EQ(client.connect(mapped, 10000), 1);
  EXPECT_TRUE(client.addr().mapped());
  EXPECT_EQ(client.ip4(), LOOPBACK4);
  ASSERT_TRUE(listener.accept(server, peer));
  EXPECT_EQ(peer.family(), SockAddr::FAMILY_IP4);
  EXPECT_TRUE(EqualAddress(peer, client.addr()));

  // An IPv4 socket given the mapped address connects with it converted.
  Socket v4;
  ASSERT_TRUE(v4.createTcp(false));
  EXPECT_EQ(v4.connect(mapped, 10000), 1);
  // A pure IPv6 address has no IPv4 form: an IPv4 socket cannot reach it.
  Socket v4b;
  ASSERT_TRUE(v4b.createTcp(false));
  SockAddr pure;
  ASSERT_TRUE(pure.setIP6Text("2001:db8::1", at.port()));
  EXPECT_EQ(v4b.connect(pure, 0), 0);
  EXPECT_FALSE(v4b.bind(pure));
}

TEST(SocketLoopback, UdpRoundTrip) {
  Socket a, b;
  SockAddr from;
  ASSERT_TRUE(a.createUdp(true));
  ASSERT_TRUE(b.createUdp(true));
  ASSERT_TRUE(a.bind(SockAddr().setLocalhost(0))) << "cannot bind [::1]:0: " << std::strerror(errno);
  ASSERT_TRUE(b.bind(SockAddr().setLocalhost(0))) << "cannot bind [::1]:0: " << std::strerror(errno);
  EXPECT_EQ(a.sendTo(b.addr(), "ping", 4), 4);
  ASSERT_TRUE(b.waitRead(10000));
  EXPECT_EQ(b.available(), 4);
  char buffer[8] = {};
  EXPECT_EQ(b.receiveFrom(from, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "ping");
  EXPECT_EQ(Compare(from, a.addr()), 0);

  // Over IPv4: the mapped destination is converted for the IPv4 socket.
  Socket c, d;
  ASSERT_TRUE(c.createUdp(false));
  ASSERT_TRUE(d.createUdp(false));
  ASSERT_TRUE(d.bind(SockAddr().setIP4(LOOPBACK4, 0)));
  SockAddr to;
  to.setIP4(LOOPBACK4, d.port());
  EXPECT_EQ(c.sendTo(to, "pong", 4), 4);
  ASSERT_TRUE(d.waitRead(10000));
  EXPECT_EQ(d.receiveFrom(from, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "pong");
  EXPECT_EQ(from.family(), SockAddr::FAMILY_IP4);
  EXPECT_EQ(from.port(), c.port());
  // A record of no family is refused, and so is a pure IPv6 address on an IPv4 socket.
  EXPECT_EQ(c.sendTo(SockAddr(), "x", 1), -1);
  EXPECT_EQ(SocketLastError(), SocketError::FAMILY_UNSUPPORTED);
  SockAddr pure;
  ASSERT_TRUE(pure.setIP6Text("2001:db8::1", 9));
  EXPECT_EQ(c.sendTo(pure, "x", 1), -1);
}

TEST(SocketLoopback, WaitsOnDescriptorsAbove1024) {
  constexpr Int Count = 1100;
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_cur < Count + 64) {
    ASSERT_GE(limit.rlim_max, rlim_t(Count + 64)) << "the process may not open " << Count << " descriptors";
    rlimit raised = limit;
    raised.rlim_cur = Count + 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
  }
  {
    std::unique_ptr<Socket[]> sockets(new Socket[Count]);
    for (Int i = 0; i < Count; i++) ASSERT_TRUE(sockets[i].createUdp(true)) << i << ": " << std::strerror(errno);
    Socket &last = sockets[Count - 1];
    EXPECT_GE(last.handle(), 1024);
    EXPECT_TRUE(last.waitWrite(0));  // an unconnected UDP socket always has room
    EXPECT_FALSE(last.waitRead(0));
    Socket client, server;
    ASSERT_NO_FATAL_FAILURE(Pair(client, server));
    EXPECT_GE(client.handle(), 1024);
    EXPECT_GE(server.handle(), 1024);
    EXPECT_FALSE(client.waitRead(0));
    EXPECT_EQ(server.send("z", 1), 1);
    EXPECT_TRUE(client.waitRead(10000));
  }
  setrlimit(RLIMIT_NOFILE, &limit);
}

TEST(SocketLoopback, SendToClosedPeerFailsWithoutSignal) {
  Socket client, server;
  ASSERT_NO_FATAL_FAILURE(Pair(client, server));
  server.del();
  // SIGPIPE is blocked on this thread, so a raised one stays pending instead of ending the
  // test program.
  sigset_t pipe, saved;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &pipe, &saved), 0);
  char block[1024] = {};
  Int result = 0;
  for (Int i = 0; i < 1000 && result >= 0; i++) result = client.send(block, sizeof block);
  const int error = errno;
  sigset_t pending;
  sigpending(&pending);
  const Bool raised = sigismember(&pending, SIGPIPE);
  if (raised) {
    timespec now{};
    sigtimedwait(&pipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(error == EPIPE || error == ECONNRESET) << std::strerror(error);
  EXPECT_FALSE(raised);
}
