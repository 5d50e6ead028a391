// The public address lookup against echo services on 127.0.0.2-4:80 inside the tests' network
// namespace: the scripted peer (labelled, bare, IPv6, garbage, slow and silent answers) and
// nginx's "return 200" bodies; the main loop's once-a-frame check, del and the socket shut-down
// during a lookup, and a Threaded suite of the main loop checking while another thread waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "application/Application.h"
#include "net/IPLookup.h"
#include "net/SockAddr.h"
#include "net/SocketStart.h"
#include "services/ProcessCalls.h"
#include "support/NetNamespace.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpPeer.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::Chars;
using XNTest::HttpPeerConnection;
using XNTest::ScriptedHttpPeer;

namespace {
// Entry i is both the address serve(i, ...) listens on and the host SetServices gives service i,
// so the two sides meet only while they share this table.
const char *const SERVICE_IPS[IPLookupClass::SERVICES] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};

// The length is counted from the body, so an empty body still makes a complete answer, with
// "Content-Length: 0".
std::string EchoAnswer(const std::string &body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Writes all three hosts in each call, so no service stays set from an earlier case. An empty host
// means the service is not asked.
void SetServices(Bool s0, Bool s1, Bool s2) {
  const Bool on[] = {s0, s1, s2};
  for (Int i = 0; i < IPLookupClass::SERVICES; i++) IPLookup.host(i, on[i] ? Str(SERVICE_IPS[i]) : Str());
}

// Runs one main-loop frame's deferred calls.
void RunFrame() {
  // Checks queued by a lookup run only in here, on the calling thread. The sleep leaves the peers'
  // threads time between frames, so 30 frames last at least 30 ms.
  Application::calls.updateLocked();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls until done() holds, at most 10 s.
template <typename F> bool Eventually(F done) {
  // done() runs on the calling thread and may have effects of its own, as where RunFrame is called
  // inside it. The 10 s count the sleeps alone; time spent in done() comes on top.
  for (int i = 0; i < 10000; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// The address found is process-wide, so a test that left one behind would let the next test's
// setPublic succeed without asking its peers. TearDown therefore forgets it after each test.
class PublicAddressPeer : public ::testing::Test {
 protected:
  void SetUp() override { XN_NEED_NET_NAMESPACE(); }
  void TearDown() override {
    // The object the shut-down test installs is a local of its body and is gone by now, so the
    // pointer is dropped before ForgetAddress opens connections.
    SocketCallsSet(nullptr);
    // GoogleTest calls TearDown after a skipped SetUp too, and ForgetAddress needs the namespace's
    // addresses to listen on.
    if (XNTest::InNetNamespace()) ForgetAddress();
  }

  // Serves service index with the script.
  ScriptedHttpPeer &serve(Int index, ScriptedHttpPeer::Script script) {
    // Held by pointer, so the reference returned stays valid while the vector grows, until
    // stopPeers.
    peers_.push_back(std::make_unique<ScriptedHttpPeer>(SERVICE_IPS[index], std::move(script)));
    EXPECT_TRUE(peers_.back()->listening()) << "cannot listen on " << SERVICE_IPS[index] << ":80";
    return *peers_.back();
  }
  // Service index answers body to every request (after pause_ms).
  ScriptedHttpPeer &echo(Int index, const std::string &body, int pause_ms = 0) {
    // Captured by value because the script runs after echo has returned.
    return serve(index, [body, pause_ms](HttpPeerConnection &c) {
      c.request();
      std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
      c.send(EchoAnswer(body));
    });
  }

  // The process-wide address back to none, the way a lookup does: a refresh whose one answer is
  // not an address. Every service unset afterwards.
  static void ForgetAddress() {
    // A lookup still running is ended first, so that the refresh below is a new one that asks only
    // the garbage peer.
    IPLookup.del();
    {
      // An address outside SERVICE_IPS, so this listener can't collide with a peer of the test
      // that still holds port 80 on one of those.
      ScriptedHttpPeer garbage("127.0.0.9", [](HttpPeerConnection &c) {
        c.request();
        c.send(EchoAnswer("none\n"));
      });
      for (Int i = 0; i < IPLookupClass::SERVICES; i++) IPLookup.host(i, i == 1 ? Str("127.0.0.9") : Str());
      // With true, since a request with false starts nothing while an address is known.
      RequestPublicAddress(true);
      // Must finish inside this block: the peer that gives the answer is destroyed at its end.
      IPLookup.wait();
    }
    SetServices(false, false, false);
    EXPECT_FALSE(PublicAddressKnown());
  }
  // Destroying the peers frees their addresses, so the next case of a loop can listen on the same
  // service again.
  void stopPeers() { peers_.clear(); }

  // What the peers' scripts share with the test (declared before the peers, which end first).
  std::atomic<int> served_{0}, closed_{0};
  // Scripts that hold back an answer poll this from their own threads until the test sets it.
  std::atomic<bool> release_{false};
  std::vector<std::unique_ptr<ScriptedHttpPeer>> peers_;
};

struct EchoCase {
  Int service;
  std::string body;
  const char *expect;  // the address's text (ipTextAny), empty for none
};

TEST_F(PublicAddressPeer, EachServicesAnswerForm) {
  const std::string blanks4k(IPLookupClass::ANSWER_BYTES - 8, ' ');
  const EchoCase cases[] = {
      {0, "ip: 1.2.3.4\r\n", "1.2.3.4"},     // the label form is service 0's
      {1, "ip: 1.2.3.4\r\n", ""},           // and no other's
      {2, "ip: 1.2.3.4\r\n", ""},
      {0, "Current IP Address:9.8.7.6\nmore", "9.8.7.6"},  // no blank after the ':'
      {0, "1.2.3.4\n", ""},                 // no label: nothing after a ':'
      {1, "5.6.7.8\r\n", "5.6.7.8"},
      {2, "5.6.7.8", "5.6.7.8"},            // no line end
      {2, "5.6.7.8\n10.0.0.1\n", "5.6.7.8"},  // the first line only
      {1, "2001:db8::5\n", "2001:db8::5"},  // IPv6
      {0, "ip: 2001:db8::6\n", "2001:db8::6"},
      {2, "1.2.3.256\n", ""},
      {1, "", ""},
      {1, blanks4k + "1.2.3.4\n", "1.2.3.4"},      // the address inside the first 4 KiB
      {1, blanks4k + "  1.2.3.4\n", ""},           // and one reaching beyond them
  };
  for (const EchoCase &c : cases) {
    SCOPED_TRACE("service " + std::to_string(c.service) + " answering \"" + c.body.substr(0, 40) + "\"");
    ScriptedHttpPeer &peer = echo(c.service, c.body);
    SetServices(c.service == 0, c.service == 1, c.service == 2);
    SockAddr a;
    // No request comes first: with no address known, setPublic starts the lookup itself and
    // returns when it has ended. The port is stored only with an address, otherwise the record's
    // port is 0.
    const Bool found = a.setPublic(4321);
    EXPECT_EQ(found, *c.expect != 0);
    EXPECT_EQ(Chars(a.ipTextAny()), c.expect);
    EXPECT_EQ(a.port(), found ? 4321 : 0);
    EXPECT_FALSE(PublicAddressBusy());
    // Fatal on a mismatch, because the lines below index the first request.
    ASSERT_EQ(peer.requests().size(), 1u);
    const char *const paths[] = {"GET / HTTP/1.1\r\n", "GET / HTTP/1.1\r\n", "GET /ip HTTP/1.1\r\n"};
    // rfind with position 0 can match only at the start, so this compares the request line's
    // beginning. Service 2 alone is asked for /ip.
    EXPECT_EQ(peer.requests()[0].rfind(paths[c.service], 0), 0u) << peer.requests()[0];
    stopPeers();
    // Without this the next case would be answered from the address just found and its peer never
    // asked.
    ForgetAddress();
  }
}

// Service 1 answers at once with no address, service 0 with one after 200 ms, service 2 never. The
// result must be service 0's: a bad answer doesn't end the lookup, and a good one doesn't wait for
// the rest.
TEST_F(PublicAddressPeer, GarbageFirstIsDroppedAndTheOthersAwaited) {
  echo(1, "no address here\n");
  echo(0, "ip: 10.0.0.1\n", 200);
  serve(2, [this](HttpPeerConnection &c) {  // still pending when service 0 answers
    c.request();
    c.untilClosed();
    closed_++;
  });
  SetServices(true, true, true);
  SockAddr a;
  ASSERT_TRUE(a.setPublic(80));
  EXPECT_EQ(Chars(a.ipText()), "10.0.0.1");
  EXPECT_TRUE(a.mapped());
  EXPECT_FALSE(PublicAddressBusy());
  // The peer notices the closed connection on its own thread, possibly after setPublic has
  // returned, hence the polling.
  EXPECT_TRUE(Eventually([this] { return closed_ == 1; })) << "the pending service's download ended with the lookup";
}

TEST_F(PublicAddressPeer, AllFailingGiveNoAddressAndAZeroRecord) {
  serve(0, [](HttpPeerConnection &c) {  // closed before the header's end
    c.request();
    c.send("HTTP/1.1 200 OK\r\n");
  });
  // The body alone would be a valid answer for service 1, so it is the 404 status that rejects it.
  serve(1, [](HttpPeerConnection &c) {
    c.request();
    c.send("HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\n1.2.3.4");
  });
  echo(2, "<html>1.2.3.4</html>\n");
  SetServices(true, true, true);
  SockAddr a;
  // Filled beforehand, so the zero bytes below show that a failed setPublic clears the record
  // instead of leaving it as it was.
  a.setIP4(0x04030201, 99);
  EXPECT_FALSE(a.setPublic(80));
  for (Int i = 0; i < SockAddr::SIZE; i++) EXPECT_EQ(a.raw()[i], 0) << "byte " << i;
  EXPECT_FALSE(PublicAddressKnown());
  EXPECT_FALSE(PublicAddressBusy());
}

TEST_F(PublicAddressPeer, NoServiceSetEndsAtOnceWithoutContactingAny) {
  // The peer listens although its service is unset, so a connection count of 0 proves that nothing
  // was tried.
  ScriptedHttpPeer &peer = echo(1, "1.2.3.4\n");
  SetServices(false, false, false);
  RequestPublicAddress(true);
  EXPECT_FALSE(PublicAddressBusy());
  SockAddr a;
  EXPECT_FALSE(a.setPublic(80));
  EXPECT_EQ(peer.connections(), 0);
}

TEST_F(PublicAddressPeer, KnownAddressAnswersWithoutTraffic) {
  ScriptedHttpPeer &peer = echo(2, "7.7.7.7\n");
  SetServices(false, false, true);
  SockAddr a;
  ASSERT_TRUE(a.setPublic(1));
  ASSERT_TRUE(PublicAddressKnown());
  // Taken after the first lookup; the second setPublic and the request without refresh must both
  // leave it unchanged.
  const int connections = peer.connections();
  SockAddr b;
  ASSERT_TRUE(b.setPublic(1234));
  // Only the IP is remembered; the port is the one given to this call.
  EXPECT_EQ(Chars(b.asText()), u"7.7.7.7:1234");
  RequestPublicAddress(false);
  EXPECT_FALSE(PublicAddressBusy());
  EXPECT_EQ(peer.connections(), connections);
}

TEST_F(PublicAddressPeer, RefreshKeepsTheOldAddressUntilTheFirstNewAnswer) {
  const struct {
    std::string second;
    const char *expect;
  } cases[] = {{"2.2.2.2\n", "2.2.2.2"}, {"not an address\n", ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE("the new answer " + c.second);
    // Both are reset for each case, or the second case's first request would get the held answer
    // instead of 1.1.1.1.
    served_ = 0;
    release_ = false;
    serve(1, [this, second = c.second](HttpPeerConnection &c) {
      c.request();
      if (served_++ == 0) {
        c.send(EchoAnswer("1.1.1.1\n"));
        return;
      }
      while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      c.send(EchoAnswer(second));
    });
    SetServices(false, true, false);
    SockAddr a;
    ASSERT_TRUE(a.setPublic(5));
    RequestPublicAddress(true);
    EXPECT_TRUE(PublicAddressBusy());
    // Once the second request has reached the peer, the refresh is surely under way and unanswered
    // for the checks that follow.
    ASSERT_TRUE(Eventually([this] { return served_ == 2; }));
    EXPECT_TRUE(PublicAddressKnown());
    IPLookup.update(false);  // nothing has come yet: the old address stays
    EXPECT_EQ(Chars(IPLookup.address().ipText()), "1.1.1.1");
    SockAddr b;
    EXPECT_TRUE(b.setPublic(6));  // at once: an address is known
    EXPECT_EQ(Chars(b.ipText()), "1.1.1.1");
    release_ = true;
    IPLookup.wait();
    // A refresh that brings no address also removes the old one: in the second case the text is
    // empty and nothing is known any more.
    EXPECT_EQ(Chars(IPLookup.address().ipTextAny()), c.expect);
    EXPECT_EQ(PublicAddressKnown(), *c.expect != 0);
    stopPeers();
    ForgetAddress();
  }
}

TEST_F(PublicAddressPeer, MainLoopChecksOnceAFrameUntilAnAnswer) {
  // RunFrame runs Application::calls, so the frames below mean something only if the lookup queues
  // its checks there.
  ASSERT_EQ(ProcessServices.used().mainCalls(), &Application::calls);
  serve(0, [this](HttpPeerConnection &c) {
    c.request();
    while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.send(EchoAnswer("ip: 3.3.3.3\n"));
    c.close();
    // Counted after the send and the close, so served_ == 1 tells the test that the peer has
    // finished its answer.
    served_++;
  });
  SetServices(true, false, false);
  RequestPublicAddress(false);
  ASSERT_TRUE(PublicAddressBusy());
  // Each frame runs the queued check, which queues itself again while the answer is awaited.
  for (int frame = 0; frame < 30; frame++) RunFrame();
  EXPECT_TRUE(PublicAddressBusy());
  release_ = true;
  ASSERT_TRUE(Eventually([this] { return served_ == 1; }));
  // Time for the answer to arrive, so that still being busy comes from the lack of a check and not
  // from data on its way.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(PublicAddressBusy()) << "only a check reads the answer";
  EXPECT_FALSE(PublicAddressKnown());
  ASSERT_TRUE(Eventually([] {
    RunFrame();
    return !PublicAddressBusy();
  }));
  EXPECT_EQ(Chars(IPLookup.address().ipText()), "3.3.3.3");
  RunFrame();  // the check is no longer queued: nothing changes
  EXPECT_TRUE(PublicAddressKnown());
}

// A test's socket shut-down that leaves the SQLite file system registered.
struct PublicAddressNoSocketCalls : SocketCalls {
  void shut() override {}
};

TEST_F(PublicAddressPeer, DelAndTheSocketShutDownEndTheDownloadsOfALookup) {
  PublicAddressNoSocketCalls calls;
  SocketCallsSet(&calls);
  for (const bool shut : {false, true}) {
    SCOPED_TRACE(shut ? "ShutSocket" : "del");
    served_ = closed_ = 0;
    for (Int i = 0; i < IPLookupClass::SERVICES; i++)
      serve(i, [this](HttpPeerConnection &c) {
        c.request();
        served_++;
        // Returns when the other side closes, so closed_ counts connections ended by the lookup
        // and not by the script.
        c.untilClosed();
        closed_++;
      });
    SetServices(true, true, true);
    RequestPublicAddress(true);
    // All three downloads must be waiting for answers before they are cut, or fewer than three
    // closings could be counted.
    ASSERT_TRUE(Eventually([this] { return served_ == 3; }));
    if (shut) ShutSocket();
    else IPLookup.del();
    // The lookup is over as soon as the call returns, while the peers see their connections close
    // a little later.
    EXPECT_FALSE(PublicAddressBusy());
    EXPECT_TRUE(Eventually([this] { return closed_ == 3; })) << "every connection closed";
    for (int frame = 0; frame < 3; frame++) RunFrame();  // no check left queued
    EXPECT_FALSE(PublicAddressBusy());
    stopPeers();
  }
}

class PublicAddressNginx : public PublicAddressPeer {
 protected:
  void SetUp() override {
    PublicAddressPeer::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be looked for here
    // before going on.
    if (IsSkipped()) return;
    if (!XNTest::NginxServer::installed()) GTEST_SKIP() << "no " << XNTest::NginxServer::PROGRAM;
  }
};

TEST_F(PublicAddressNginx, ReturnBodiesOfEachService) {
  // nginx itself turns the \n inside its quoted strings into a line end. The exact-match locations
  // also test the path, as service 2 gets its body only for /ip.
  const struct {
    Int service;
    const char *location;
    const char *expect;
  } cases[] = {
      {0, "location = / { return 200 \"ip: 10.1.1.1\\n\"; }", "10.1.1.1"},
      {1, "location = / { return 200 \"10.2.2.2\\n\"; }", "10.2.2.2"},
      {2, "location = /ip { return 200 \"2001:db8::7\\n\"; }", "2001:db8::7"},
      {2, "location = /ip { return 200 \"<html>10.3.3.3</html>\\n\"; }", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.location);
    // The process id keeps simultaneous runs apart. The cases of one run share the folder, so it
    // is emptied before each start.
    const std::string prefix = std::string(XNTest::OutputDir) + "/echo-nginx-" + std::to_string(getpid());
    std::filesystem::remove_all(prefix);
    XNTest::NginxServer nginx;
    ASSERT_TRUE(nginx.start(prefix, SERVICE_IPS[c.service], std::string("    ") + c.location + "\n")) << nginx.errorLog();
    SetServices(c.service == 0, c.service == 1, c.service == 2);
    SockAddr a;
    EXPECT_EQ(a.setPublic(80), *c.expect != 0);
    EXPECT_EQ(Chars(a.ipTextAny()), c.expect);
    nginx.stop();
    ForgetAddress();
  }
}

// Adds nothing to the fixture but a suite name of its own.
class PublicAddressThreaded : public PublicAddressPeer {};

TEST_F(PublicAddressThreaded, MainLoopChecksWhileTheDownloadsRunAndAnotherThreadWaits) {
  // The pauses put the only address last, at about 120 ms, so both threads go on waiting across
  // two rejected answers.
  echo(2, "garbage\n", 20);
  echo(1, "more garbage\n", 60);
  echo(0, "ip: 4.4.4.4\n", 120);
  SetServices(true, true, true);
  // Comes before the thread starts, so a lookup has already been requested when the waiter calls
  // setPublic.
  RequestPublicAddress(false);
  SockAddr other;
  std::atomic<bool> other_found{false};
  std::thread waiter([&] { other_found = other.setPublic(9); });
  ASSERT_TRUE(Eventually([] {
    RunFrame();
    (void)PublicAddressKnown();
    return !PublicAddressBusy();
  }));
  // The waiter writes to other without a lock, so it may be read only after the join.
  waiter.join();
  EXPECT_TRUE(other_found);
  EXPECT_EQ(Chars(other.asText()), u"4.4.4.4:9");
  EXPECT_EQ(Chars(IPLookup.address().ipText()), "4.4.4.4");
}
}  // namespace
