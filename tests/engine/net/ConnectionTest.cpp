// The enciphered message connection against a peer written from the wire protocol alone
// (support/LinkWire.h), over ::1 on ports the system hands out. Waits have generous time-outs;
// nothing is timed.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "file/File.h"
#include "net/Connection.h"
#include "net/SockAddr.h"
#include "support/LinkWire.h"

using namespace XN;
using XNTest::LinkEnd;
using XNTest::WireBytes;

namespace {
constexpr int PEER_WAIT_MS = 10000;

// A listening socket on [::1] at a port the system chose.
struct PeerListener {
  int fd = -1;
  int port = 0;

  PeerListener() {
    fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) || listen(fd, 8) ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&a), &length)) {
      ADD_FAILURE() << "cannot listen on [::1]:0 (is IPv6 loopback there?): " << std::strerror(errno);
      return;
    }
    port = ntohs(a.sin6_port);
  }
  ~PeerListener() {
    if (fd >= 0) close(fd);
  }
  SockAddr address() const { return SockAddr().setLocalhost(port); }
  // The next connection, waited for up to PEER_WAIT_MS.
  int accept() {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, PEER_WAIT_MS) <= 0) return -1;
    return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  }
};

// Advances the client until its greeting has gone out (a connect may still be under way after
// Connection::connect); its state then.
Byte Greeted(Connection &c) {
  for (int i = 0; i < 100 && c.state() == Connection::STATE_CONNECTING; i++) c.updateState(100);
  return c.state();
}

// Advances the client until it leaves the greeting states; its state then.
Byte Settle(Connection &c) {
  for (int i = 0; i < 100 && (c.state() == Connection::STATE_CONNECTING || c.state() == Connection::STATE_GREETED); i++)
    c.updateState(100);
  return c.state();
}

WireBytes TextBytes(const char *text) { return WireBytes(text, text + std::strlen(text)); }

WireBytes Received(Connection &c) {
  const Byte *at = c.data.memData();
  return WireBytes(at, at + c.data.size());
}

// A client and a peer with greetings exchanged.
struct ConnectionLinked : testing::Test {
  PeerListener listener;
  Connection client;
  LinkEnd peer;

  void SetUp() override {
    ASSERT_NE(listener.port, 0);
    client.connect(listener.address());
    ASSERT_EQ(Greeted(client), Connection::STATE_GREETED);
    peer.adopt(listener.accept());
    ASSERT_GE(peer.fd(), 0);
    ASSERT_TRUE(peer.exchangeGreetings(PEER_WAIT_MS));
    ASSERT_EQ(Settle(client), Connection::STATE_CONNECTED);
  }
  // Sends body from the client with a flush.
  Bool clientSends(const WireBytes &body) {
    File f(body.data(), Int(body.size()));
    return client.send(f);
  }
};
}  // namespace

TEST_F(ConnectionLinked, MessagesCrossBothWaysThroughTheCipher) {
  const WireBytes hello = TextBytes("hello, world editor");
  ASSERT_TRUE(clientSends(hello));
  WireBytes body, prefix;
  ASSERT_TRUE(peer.receiveFrame(body, PEER_WAIT_MS, &prefix));
  EXPECT_EQ(body, hello);
  EXPECT_EQ(prefix, WireBytes{Byte(hello.size())});
  EXPECT_EQ(client.sent(), 1 + hello.size());

  ASSERT_TRUE(peer.sendFrame(TextBytes("reply")));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), TextBytes("reply"));
  EXPECT_EQ(client.data.pos(), 0);
  EXPECT_EQ(client.received(), 6u);
}

TEST_F(ConnectionLinked, LargeMessagesCrossInManyBlocksBothWays) {
  WireBytes big(300000);
  for (size_t i = 0; i < big.size(); i++) big[i] = Byte(i * 7 + i / 251);
  std::thread reader([&] {
    WireBytes body;
    EXPECT_TRUE(peer.receiveFrame(body, PEER_WAIT_MS));
    EXPECT_TRUE(body == big);
    EXPECT_TRUE(peer.sendFrame(body));
  });
  EXPECT_TRUE(clientSends(big));
  EXPECT_TRUE(client.receive(PEER_WAIT_MS));
  reader.join();
  EXPECT_TRUE(Received(client) == big);
  EXPECT_EQ(client.sent(), 3 + big.size());
  EXPECT_EQ(client.received(), 3 + big.size());
}

// The memory of a message serves the next one (whose bytes must not mix with the old ones) and
// goes back when a smaller message follows, or above keptOut for the waiting bytes.
TEST_F(ConnectionLinked, MessageMemoryIsReusedAndGivenBack) {
  constexpr size_t BIG = 300000;
  client.keptOut(200000);
  for (Byte seed : {Byte(1), Byte(2)}) {
    WireBytes big(BIG);
    for (size_t i = 0; i < BIG; i++) big[i] = Byte(i * seed + i / 253);
    std::thread echo([&] {
      WireBytes body;
      EXPECT_TRUE(peer.receiveFrame(body, PEER_WAIT_MS));
      EXPECT_TRUE(body == big);
      EXPECT_TRUE(peer.sendFrame(body));
    });
    EXPECT_TRUE(clientSends(big));
    EXPECT_TRUE(client.receive(PEER_WAIT_MS));
    echo.join();
    EXPECT_TRUE(Received(client) == big);
    EXPECT_GE(client.data.memUsage(), Long(BIG));
    EXPECT_LT(client.data.memUsage(), Long(BIG) * 2);
    EXPECT_GE(client.out().memUsage(), 200000);
    EXPECT_LT(client.out().memUsage(), Long(BIG));
  }
  ASSERT_TRUE(clientSends(TextBytes("small")));
  ASSERT_TRUE(peer.sendFrame(TextBytes("small")));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), TextBytes("small"));
  EXPECT_LT(client.data.memUsage(), 10000);
}

TEST_F(ConnectionLinked, ZeroByteSendSucceedsWithoutFramingAndOtherStatesRefuse) {
  File empty(nullptr, 0);
  EXPECT_TRUE(client.send(empty));
  EXPECT_EQ(client.out().size(), 0);
  EXPECT_EQ(client.sent(), 0u);
  const WireBytes some = TextBytes("x");
  File f(some.data(), 1);
  EXPECT_FALSE(client.send(f, -2));
  EXPECT_FALSE(client.send(f, 2));  // more than the source holds
  client.del();
  EXPECT_FALSE(client.send(f));
  Connection fresh;
  EXPECT_FALSE(fresh.send(f));
}

TEST_F(ConnectionLinked, SizePrefixSplitOverCallsIsAssembled) {
  const WireBytes body(300, 0xAB);  // a two-byte size prefix
  const WireBytes frame = peer.encipherFrame(body);
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame.begin(), frame.begin() + 1)));
  EXPECT_FALSE(client.receive(200));  // half a size: the call times out, nothing lost
  EXPECT_EQ(client.state(), Connection::STATE_CONNECTED);
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame.begin() + 1, frame.begin() + 10)));
  EXPECT_FALSE(client.receive(200));  // part of the body
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame.begin() + 10, frame.end()), 1));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), body);
}

// Bytes that arrive together are taken in one receive and kept: the second message of a segment
// is read without the socket, and a third cut across segments is finished by the next one.
TEST_F(ConnectionLinked, MessagesSharingASegmentAreAllRead) {
  const WireBytes first = TextBytes("first"), second(300, 0x5C), third = TextBytes("third message");
  WireBytes segment = peer.encipherFrame(first);
  const WireBytes frame2 = peer.encipherFrame(second), frame3 = peer.encipherFrame(third);
  segment.insert(segment.end(), frame2.begin(), frame2.end());
  segment.insert(segment.end(), frame3.begin(), frame3.begin() + 4);
  ASSERT_TRUE(peer.sendRaw(segment));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), first);
  EXPECT_TRUE(client.updateState(0));
  ASSERT_TRUE(client.receive(0));
  EXPECT_EQ(Received(client), second);
  EXPECT_FALSE(client.receive(0));  // the third is cut short
  EXPECT_EQ(client.state(), Connection::STATE_CONNECTED);
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame3.begin() + 4, frame3.end())));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), third);
  EXPECT_EQ(client.received(), segment.size() + frame3.size() - 4);
}

// The peer's greeting (in clear) and its first message (enciphered) in one segment.
TEST(Connection, MessageBehindTheGreetingInOneSegment) {
  PeerListener listener;
  ASSERT_NE(listener.port, 0);
  Connection client;
  client.connect(listener.address());
  ASSERT_EQ(Greeted(client), Connection::STATE_GREETED);
  LinkEnd peer(listener.accept());
  ASSERT_GE(peer.fd(), 0);
  const Byte own[32] = {9, 8, 7};
  ASSERT_TRUE(peer.takePeerGreeting(own, PEER_WAIT_MS));
  WireBytes segment = LinkEnd::Greeting(own, 32);
  const WireBytes frame = peer.encipherFrame(TextBytes("hello"));
  segment.insert(segment.end(), frame.begin(), frame.end());
  ASSERT_TRUE(peer.sendRaw(segment));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(client.state(), Connection::STATE_CONNECTED);
  EXPECT_EQ(Received(client), TextBytes("hello"));
  EXPECT_EQ(client.received(), frame.size());
}

TEST_F(ConnectionLinked, ZeroLengthMessageIsSkipped) {
  ASSERT_TRUE(peer.sendFrame({}));
  ASSERT_TRUE(peer.sendFrame(TextBytes("next")));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(Received(client), TextBytes("next"));
}

TEST_F(ConnectionLinked, PeerCloseIsSeenByUpdateState) {
  EXPECT_TRUE(client.updateState(0));
  peer.close();
  Bool alive = true;
  for (int i = 0; i < 100 && alive; i++) {
    alive = client.updateState(0);
    if (alive) usleep(10000);
  }
  EXPECT_FALSE(alive);
  EXPECT_EQ(client.state(), Connection::STATE_NONE);
  EXPECT_FALSE(client.receive(0));
}

TEST_F(ConnectionLinked, CloseInTheMiddleOfABodyDrops) {
  const WireBytes frame = peer.encipherFrame(WireBytes(100, 1));
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame.begin(), frame.begin() + 40)));
  peer.close();
  EXPECT_FALSE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(client.state(), Connection::STATE_NONE);
}

TEST_F(ConnectionLinked, DeclaredSizeAboveTheCapDropsBeforeTheBody) {
  client.messageCap(1000);
  ASSERT_TRUE(peer.sendFrame(WireBytes(1000, 5)));
  ASSERT_TRUE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(client.data.size(), 1000);
  // Only the size prefix of the larger message is sent: the drop comes from the size alone.
  WireBytes frame = peer.encipherFrame(WireBytes(1001, 5));
  ASSERT_TRUE(peer.sendRaw(WireBytes(frame.begin(), frame.begin() + 2)));
  EXPECT_FALSE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(client.state(), Connection::STATE_NONE);
}

TEST_F(ConnectionLinked, SixthSizeByteDrops) {
  WireBytes prefix(6, 0x80);
  for (Byte &b : prefix) b = peer.out().encipher(b);
  client.messageCap(~0ull);
  ASSERT_TRUE(peer.sendRaw(prefix));
  EXPECT_FALSE(client.receive(PEER_WAIT_MS));
  EXPECT_EQ(client.state(), Connection::STATE_NONE);
}

TEST_F(ConnectionLinked, PeerThatNeverReadsMakesFlushFailWithoutClosing) {
  WireBytes big(32 << 20, 3);  // more than the system's socket buffers hold
  File f(big.data(), Int(big.size()));
  ASSERT_TRUE(client.send(f, -1, false));
  EXPECT_FALSE(client.flush(0));
  EXPECT_FALSE(client.flush(100));
  EXPECT_EQ(client.state(), Connection::STATE_CONNECTED);
  EXPECT_GT(client.out().left(), 0);
  EXPECT_GT(client.sent(), 0u);
}

// Greetings the client must refuse, and the state each leaves.
TEST(Connection, BadPeerGreetings) {
  const Byte key[33] = {1, 2, 3};
  const Byte wrong_magic[4] = {'X', 'N', 'N', 'D'};
  struct Case {
    const char *what;
    WireBytes greeting;
    Byte state;
  } cases[] = {
      {"refused", LinkEnd::Greeting(key, 32, 1), Connection::STATE_REFUSED},
      {"bad magic", LinkEnd::Greeting(key, 32, 0, wrong_magic), Connection::STATE_NONE},
      {"31 key bytes", LinkEnd::Greeting(key, 31), Connection::STATE_NONE},
      {"33 key bytes", LinkEnd::Greeting(key, 33), Connection::STATE_NONE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PeerListener listener;
    ASSERT_NE(listener.port, 0);
    Connection client;
    client.connect(listener.address());
    LinkEnd peer(listener.accept());
    ASSERT_GE(peer.fd(), 0);
    ASSERT_TRUE(peer.sendRaw(c.greeting));
    EXPECT_EQ(Settle(client), c.state);
    EXPECT_FALSE(client.receive(0));
    EXPECT_TRUE(peer.peerCloses(PEER_WAIT_MS));
  }
}

TEST(Connection, GreetingIsSentInClearWithAFreshKey) {
  PeerListener listener;
  ASSERT_NE(listener.port, 0);
  Connection a, b;
  a.connect(listener.address());
  LinkEnd pa(listener.accept());
  b.connect(listener.address());
  LinkEnd pb(listener.accept());
  EXPECT_EQ(Greeted(a), Connection::STATE_GREETED);
  EXPECT_EQ(Greeted(b), Connection::STATE_GREETED);
  Byte ga[38], gb[38];
  ASSERT_TRUE(pa.receiveRaw(ga, 38, PEER_WAIT_MS));
  ASSERT_TRUE(pb.receiveRaw(gb, 38, PEER_WAIT_MS));
  const Byte head[6] = {37, 'X', 'N', 'N', 'C', 0};
  EXPECT_EQ(std::memcmp(ga, head, 6), 0);
  EXPECT_EQ(std::memcmp(gb, head, 6), 0);
  EXPECT_NE(std::memcmp(ga + 6, gb + 6, 32), 0);
}

TEST(Connection, NothingListeningEndsInStateNone) {
  Int port;
  {
    PeerListener gone;  // a port that was free a moment ago and is closed again
    port = gone.port;
  }
  Connection c;
  c.connect(SockAddr().setLocalhost(port));
  EXPECT_EQ(Settle(c), Connection::STATE_NONE);
  EXPECT_FALSE(c.updateState(0));
}
