// Host resolution: what the system's lookup gives, less the loopback addresses, with ::1 for
// the computer's own name. The lookup and the computer's name come from a fake, so nothing
// depends on the machine's hosts file; the system's own lookup is asked only for "localhost",
// the computer's name and literal addresses.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "memory/Memc.h"
#include "net/HostLookup.h"
#include "net/ResolveHost.h"
#include "net/SocketStart.h"
#include "platform/LibraryLoadLock.h"
#include "services/Log.h"
#include "support/LogCapture.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
// A lookup that answers every name with the same list and records what it was asked.
struct FakeLookup : HostLookup {
  std::vector<sockaddr_in6> addresses;  // room for either family
  std::vector<addrinfo> nodes;
  std::string asked;
  addrinfo hints{};
  Int lookups = 0, frees = 0;

  void add(int family, CChar8 *text, socklen_t length = 0, UInt scope = 0) {
    sockaddr_in6 a{};
    if (family == AF_INET) {
      sockaddr_in in{};
      in.sin_family = AF_INET;
      in.sin_port = htons(1);  // the system's port never survives
      inet_pton(AF_INET, text, &in.sin_addr);
      std::memcpy(&a, &in, sizeof in);
    } else {
      a.sin6_family = AF_INET6;
      a.sin6_port = htons(1);
      a.sin6_scope_id = scope;
      inet_pton(AF_INET6, text, &a.sin6_addr);
    }
    addresses.push_back(a);
    addrinfo node{};
    node.ai_family = family;
    node.ai_addrlen = length ? length : family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    nodes.push_back(node);
  }
  int lookup(CChar8 *host, const addrinfo &h, addrinfo *&results) override {
    lookups++;
    asked = host;
    hints = h;
    for (size_t i = 0; i < nodes.size(); i++) {
      if (!nodes[i].ai_addr && nodes[i].ai_addrlen) nodes[i].ai_addr = reinterpret_cast<sockaddr *>(&addresses[i]);
      nodes[i].ai_next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    results = nodes.empty() ? nullptr : nodes.data();
    return nodes.empty() ? EAI_NONAME : 0;
  }
  void free(addrinfo *) override { frees++; }
  Str8 hostName() override { return "testbox"; }
};

class ResolveHostFake : public ::testing::Test {
 protected:
  void SetUp() override {
    HostLookupSet(&fake_);
    InitSocket();
  }
  void TearDown() override {
    HostLookupSet(nullptr);
    InitSocket();
  }
  std::vector<std::u16string> resolve(const Str &host, Int port) {
    Memc<SockAddr> found;
    found.New().setLocalhost(5);  // cleared first
    ResolveHost(found, host, port);
    std::vector<std::u16string> texts;
    for (Int i = 0; i < found.elms(); i++) texts.push_back(Chars(found[i].asText()));
    return texts;
  }

  FakeLookup fake_;
};
}  // namespace

TEST_F(ResolveHostFake, LoopbackOnlyGivesNothingButForTheComputerName) {
  EXPECT_EQ(Chars(SocketComputerName()), u"testbox");
  fake_.add(AF_INET, "127.0.0.1");
  fake_.add(AF_INET6, "::1");
  EXPECT_TRUE(resolve(u"elsewhere", 80).empty());
  EXPECT_EQ(fake_.asked, "elsewhere");
  EXPECT_EQ(fake_.hints.ai_family, AF_UNSPEC);
  EXPECT_EQ(fake_.hints.ai_socktype, SOCK_STREAM);
  EXPECT_EQ(fake_.hints.ai_protocol, IPPROTO_TCP);
  EXPECT_EQ(fake_.hints.ai_flags, 0);
  EXPECT_EQ(resolve(u"testbox", 80), std::vector<std::u16string>{u"127.0.0.1:80"});  // ::1 prints so
  Memc<SockAddr> found;
  ResolveHost(found, u"testbox", 80);
  ASSERT_EQ(found.elms(), 1);
  EXPECT_TRUE(found[0].loopback6());
  EXPECT_TRUE(resolve(u"TestBox", 80).empty());  // the name compares case-sensitively
  EXPECT_EQ(fake_.frees, fake_.lookups);
}

TEST_F(ResolveHostFake, KeepsOtherAddressesInTheirOrder) {
  fake_.add(AF_INET, "10.1.2.3");
  fake_.add(AF_INET6, "::1");
  fake_.add(AF_INET6, "2001:db8::5", 0, 3);
  fake_.add(AF_INET, "127.0.0.1");
  fake_.add(AF_INET6, "::ffff:127.0.0.1");  // mapped, not the loopback address
  fake_.add(AF_INET, "10.9.9.9", 29);       // longer than an address record
  fake_.add(AF_INET6, "2001:db8::6");
  fake_.nodes.back().ai_addrlen = 0;  // no address
  const std::vector<std::u16string> expected = {u"10.1.2.3:443", u"[2001:db8::5]:443", u"127.0.0.1:443"};
  EXPECT_EQ(resolve(u"testbox", 443), expected);
  EXPECT_EQ(fake_.lookups, fake_.frees);

  Memc<SockAddr> found;
  ResolveHost(found, u"x", 1);
  ASSERT_EQ(found.elms(), 3);
  EXPECT_EQ(found[0].family(), SockAddr::FAMILY_IP4);
  EXPECT_EQ(found[1].family(), SockAddr::FAMILY_IP6);
  EXPECT_EQ(found[1].raw()[24], 3);  // the system's scope id is kept
  EXPECT_EQ(found[2].family(), SockAddr::FAMILY_IP6);

  // The setters that look names up take the first address.
  SockAddr a;
  ASSERT_TRUE(a.setHostPort("http://testbox:8080"));
  EXPECT_EQ(Chars(a.asText()), u"10.1.2.3:8080");
  EXPECT_EQ(fake_.asked, "testbox");
  ASSERT_TRUE(a.setHost(u"anything", 7));
  EXPECT_EQ(Chars(a.asText()), u"10.1.2.3:7");
  EXPECT_EQ(Chars(a.setLocal(9).asText()), u"10.1.2.3:9");
  SockAddr mapped;
  mapped.setIP4(found[0].ip4Value(), 1);
  EXPECT_TRUE(mapped.isLocal());  // one of the computer's addresses
  EXPECT_TRUE(SockAddr(found[1]).isLocal());
  ASSERT_TRUE(a.setIP6Text("2001:db8::99", 1));
  EXPECT_FALSE(a.isLocal());
}

TEST_F(ResolveHostFake, UnknownNameGivesNothing) {
  EXPECT_TRUE(resolve(u"nowhere", 1).empty());
  SockAddr a;
  a.setLocalhost(3);
  EXPECT_FALSE(a.setHost(u"nowhere", 1));
  EXPECT_FALSE(a.valid());
  EXPECT_FALSE(a.setHostPort("nowhere:1"));
  EXPECT_EQ(Chars(a.setLocal(4).asText()), u"127.0.0.1:4");  // the computer's name gives ::1
}

TEST(ResolveHost, SystemLookupOfLoopbackNamesAndLiterals) {
  InitSocket();
  Memc<SockAddr> found;
  const Bool named_localhost = Chars(SocketComputerName()) == u"localhost";
  ResolveHost(found, u"localhost", 80);
  EXPECT_EQ(found.elms(), named_localhost ? 1 : 0);
  ResolveHost(found, u"127.0.0.1", 80);
  EXPECT_EQ(found.elms(), 0);
  ResolveHost(found, u"::1", 80);
  EXPECT_EQ(found.elms(), 0);
  ResolveHost(found, u"192.0.2.7", 80);
  ASSERT_EQ(found.elms(), 1);
  EXPECT_EQ(Chars(found[0].asText()), u"192.0.2.7:80");
  EXPECT_EQ(found[0].family(), SockAddr::FAMILY_IP4);
  // The computer's own name always gives something: its addresses, or ::1.
  GetLocalAddresses(found, 1);
  EXPECT_GT(found.elms(), 0);
}

TEST(ResolveHost, InitSocketLogsAndRecordsTheMachine) {
  XNTest::LogCapture log;
  const Bool saved = LogFlag;
  LogFlag = true;
  InitSocket();
  LogFlag = saved;
  EXPECT_EQ(log.count("InitSocket"), 1);
  EXPECT_GT(SocketComputerName().length(), 0);
  ULong mac = MacAddress();
  EXPECT_EQ(mac >> 48, 0u);  // six address bytes, then two zero bytes
}

// A lookup waits while the library loader holds LibraryLoadLock for writing, and lookups on
// several threads run side by side.
TEST(ResolveHostThreaded, LookupsWaitForTheLibraryLoader) {
  struct Watching : FakeLookup {
    std::atomic<Bool> loader_done{false};
    std::atomic<Int> early{0};
    int lookup(CChar8 *, const addrinfo &, addrinfo *&results) override {
      if (!loader_done) early++;
      results = nullptr;
      return EAI_NONAME;
    }
  } watching;
  HostLookupSet(&watching);
  LibraryLoadLock.enterWrite();
  std::vector<std::thread> threads;
  for (Int i = 0; i < 4; i++)
    threads.emplace_back([] {
      Memc<SockAddr> found;
      ResolveHost(found, u"elsewhere", 1);
    });
  // Time for the lookups to reach the lock; any that did not wait would be counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  watching.loader_done = true;
  LibraryLoadLock.leaveWrite();
  for (std::thread &t : threads) t.join();
  HostLookupSet(nullptr);
  EXPECT_EQ(watching.early.load(), 0);
}
