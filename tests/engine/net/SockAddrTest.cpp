// SockAddr: the 28-byte record, its families and classes, text forms, file form and order.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

#include "file/File.h"
#include "net/SockAddr.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
std::vector<Byte> Raw(const SockAddr &a) { return std::vector<Byte>(a.raw(), a.raw() + SockAddr::SIZE); }
Bool AllZero(const SockAddr &a) { return Raw(a) == std::vector<Byte>(SockAddr::SIZE, 0); }
UInt IP4(CChar8 *text) { return inet_addr(text); }  // network order, from the system's reader

SockAddr IP6(CChar8 *text, Int port) {
  SockAddr a;
  EXPECT_TRUE(a.setIP6Text(text, port)) << text;
  return a;
}

std::vector<Byte> Saved(const SockAddr &a) {
  File f;
  f.writeMem();
  EXPECT_TRUE(a.save(f));
  std::vector<Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}
}  // namespace

TEST(SockAddr, MappedIP4FromTextPrintsSavesAndLoads) {
  SockAddr a;
  ASSERT_TRUE(a.setIP4Text("1.2.3.4", 80));
  const std::vector<Byte> expected = {23, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(Raw(a), expected);
  EXPECT_TRUE(a.mapped());
  EXPECT_FALSE(a.needsV6());
  EXPECT_EQ(a.ip4Value(), IP4("1.2.3.4"));
  EXPECT_EQ(Chars(a.asText()), u"1.2.3.4:80");
  EXPECT_EQ(Chars(a.ipText()), "1.2.3.4");
  EXPECT_EQ(Chars(a.ipTextSystem()), "::ffff:1.2.3.4");
  EXPECT_EQ(Chars(a.ipTextAny()), "1.2.3.4");

  const std::vector<Byte> bytes = Saved(a);
  EXPECT_EQ(bytes, (std::vector<Byte>{1, 1, 2, 3, 4, 80, 0}));
  File f(bytes.data(), Int(bytes.size()));
  SockAddr back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(Raw(back), Raw(a));
}

TEST(SockAddr, FileFormTagsAndBadFiles) {
  // Pure IPv6: tag 2, the port low byte first, then the 16 address bytes; flow and scope are
  // not stored.
  SockAddr pure = IP6("2001:db8::5", 0x1234);
  pure.raw()[24] = 7;  // a scope id
  std::vector<Byte> bytes = Saved(pure);
  ASSERT_EQ(bytes.size(), 19u);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(std::memcmp(bytes.data() + 3, pure.ip6(), 16), 0);
  File f(bytes.data(), Int(bytes.size()));
  SockAddr back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(Compare(back, pure), 0);
  EXPECT_EQ(back.raw()[24], 0);

  // No address: tag 0 alone, loaded as all zero.
  EXPECT_EQ(Saved(SockAddr()), std::vector<Byte>{0});

  // An IPv4-family record comes back in mapped form with the same address, port and text.
  SockAddr v4;
  ASSERT_TRUE(v4.convert(IP6("::ffff:10.0.0.9", 443)));
  ASSERT_EQ(v4.family(), SockAddr::FAMILY_IP4);
  bytes = Saved(v4);
  File g(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(g));
  EXPECT_EQ(back.family(), SockAddr::FAMILY_IP6);
  EXPECT_EQ(back.ip4Value(), v4.ip4Value());
  EXPECT_EQ(back.port(), 443);
  EXPECT_EQ(Chars(back.asText()), Chars(v4.asText()));

  // An unknown tag, a short record and an empty file give false and a zeroed record.
  const std::vector<std::vector<Byte>> bad = {{3, 1, 2, 3, 4, 5, 6}, {1, 1, 2, 3, 4, 80}, {2, 0, 0, 1}, {}};
  for (const std::vector<Byte> &b : bad) {
    SockAddr r = IP6("2001:db8::1", 9);
    File h(b.data(), Int(b.size()));
    EXPECT_FALSE(r.load(h)) << b.size();
    EXPECT_TRUE(AllZero(r)) << b.size();
  }
}

TEST(SockAddr, ParseIP4) {
  struct Case {
    CChar8 *text;
    Bool ok;
  };
  const Case cases[] = {
      {"1.2.3.4", true},    {"0.0.0.0", true},     {"255.255.255.255", true}, {"1.2.3", false},
      {"1.2.3.4.5", false}, {"1.2.3.256", false},  {"1.-2.3.4", false},       {"1.2.3.4 ", false},
      {"1.2.3.4a", false},  {"1.2.3.4.", false},   {"1..3.4", false},         {"", false},
      {nullptr, false},     {"1.2.3.4e1", false},  {"a.b.c.d", false},
  };
  for (const Case &c : cases) {
    UInt out = 12345;
    EXPECT_EQ(ParseIP4(c.text, out), c.ok) << (c.text ? c.text : "null");
    EXPECT_EQ(out, c.ok ? IP4(c.text) : 0u) << (c.text ? c.text : "null");
  }
}

TEST(SockAddr, HostPortTexts) {
  SockAddr a;
  ASSERT_TRUE(a.setHostPort("[::1]:99"));
  EXPECT_TRUE(a.loopback6());
  EXPECT_EQ(a.port(), 99);
  EXPECT_EQ(Chars(a.asText()), u"127.0.0.1:99");

  ASSERT_TRUE(a.setHostPort("HTTP://[2001:db8::7]:8080"));
  EXPECT_TRUE(a.needsV6());
  EXPECT_EQ(Chars(a.asText()), u"[2001:db8::7]:8080");
  ASSERT_TRUE(a.setHostPort("https://10.1.2.3:65535"));
  EXPECT_EQ(Chars(a.asText()), u"10.1.2.3:65535");

  // No port, a port above 65535, a negative one, no closing bracket, nothing: all zero.
  for (CChar8 *text : {"localhost", "10.1.2.3", "10.1.2.3:65536", "10.1.2.3:-1", "[::1]99", "[::1", "", "http://"}) {
    SockAddr b = IP6("2001:db8::1", 9);
    EXPECT_FALSE(b.setHostPort(text)) << text;
    EXPECT_TRUE(AllZero(b)) << text;
  }
}

TEST(SockAddr, IPTextSettersKeepOrZero) {
  SockAddr a;
  a.port(77);
  EXPECT_FALSE(a.setIP4Text("1.2.3"));
  EXPECT_EQ(a.family(), 0);
  EXPECT_EQ(a.port(), 77);  // the port kept
  EXPECT_TRUE(a.fromText("[fe80::1%2]:80"));
  EXPECT_EQ(a.port(), 77);  // the text's port dropped
  EXPECT_EQ(a.raw()[24], 0);
  EXPECT_EQ(Chars(a.ipTextSystem()), "fe80::1");
  EXPECT_EQ(Chars(a.ipText()), "");
  EXPECT_EQ(Chars(a.ipTextAny()), "fe80::1");
  EXPECT_TRUE(a.setIPText("9.8.7.6"));
  EXPECT_TRUE(a.mapped());
  EXPECT_EQ(a.port(), 77);
  for (CChar8 *text : {"::1::2", "[::1]:99999", "fe80::1%", "1.2.3.4", "[::1]x"}) {
    SockAddr b = IP6("2001:db8::1", 9);
    EXPECT_FALSE(b.setIP6Text(text, 5)) << text;
    EXPECT_TRUE(AllZero(b)) << text;
  }
  SockAddr c = IP6("2001:db8::1", 9);
  EXPECT_FALSE(c.setIPText("nonsense", 5));
  EXPECT_TRUE(AllZero(c));
}

TEST(SockAddr, ConvertBetweenFamilies) {
  struct Case {
    CChar8 *from6;
    CChar8 *ip4;
  };
  // IPv6 to IPv4 and back: mapped, loopback and unspecified have an IPv4 form.
  for (const Case &c : {Case{"::ffff:1.2.3.4", "1.2.3.4"}, Case{"::1", "127.0.0.1"}, Case{"::", "0.0.0.0"}}) {
    SockAddr v4;
    ASSERT_TRUE(v4.convert(IP6(c.from6, 21))) << c.from6;
    EXPECT_EQ(v4.family(), SockAddr::FAMILY_IP4);
    EXPECT_EQ(v4.ip4Value(), IP4(c.ip4));
    EXPECT_EQ(v4.port(), 21);
    EXPECT_EQ(Chars(v4.asText()), std::u16string(c.ip4, c.ip4 + std::strlen(c.ip4)) + u":21");
    SockAddr v6;
    ASSERT_TRUE(v6.convert(v4));
    EXPECT_EQ(Raw(v6), Raw(IP6(c.from6, 21))) << c.from6;
  }
  // A pure IPv6 address has no IPv4 form: the target stays as it was.
  SockAddr target = IP6("::ffff:5.6.7.8", 3);
  const std::vector<Byte> before = Raw(target);
  EXPECT_FALSE(target.convert(IP6("2001:db8::5", 4)));
  EXPECT_EQ(Raw(target), before);
  EXPECT_FALSE(target.convert(SockAddr()));
  EXPECT_EQ(Raw(target), before);
  // Converting a record into itself.
  ASSERT_TRUE(target.convert(target));
  EXPECT_EQ(target.family(), SockAddr::FAMILY_IP4);
  EXPECT_EQ(target.ip4Value(), IP4("5.6.7.8"));
}

TEST(SockAddr, CompareAndEqualAddress) {
  SockAddr v4;
  v4.convert(IP6("::ffff:200.0.0.1", 9));
  SockAddr v6 = IP6("::1", 1);
  EXPECT_EQ(Compare(v4, v6), -1);  // family 2 before 23, whatever the addresses and ports
  EXPECT_EQ(Compare(v6, v4), 1);
  // Within IPv6: four little-endian words, first to last, then the port.
  EXPECT_EQ(Compare(IP6("100::", 9), IP6("1::", 1)), -1);  // first word 0x0001 against 0x0100
  EXPECT_EQ(Compare(IP6("::1:0", 9), IP6("::2", 1)), -1);   // last word 0x00000100 against 0x02000000
  EXPECT_EQ(Compare(IP6("::2", 1), IP6("::2", 2)), -1);
  EXPECT_EQ(Compare(IP6("::2", 2), IP6("::2", 2)), 0);
  EXPECT_EQ(Compare(SockAddr().port(3), SockAddr().port(2)), 1);

  EXPECT_TRUE(EqualAddress(v4, IP6("::ffff:200.0.0.1", 5)));
  EXPECT_TRUE(EqualAddress(IP6("::ffff:200.0.0.1", 5), v4));
  EXPECT_FALSE(EqualAddress(v4, IP6("::ffff:200.0.0.2", 9)));
  EXPECT_FALSE(EqualAddress(v4, SockAddr()));
  EXPECT_TRUE(EqualAddress(IP6("2001:db8::5", 1), IP6("2001:db8::5", 2)));
  EXPECT_FALSE(EqualAddress(IP6("2001:db8::5", 1), IP6("2001:db8::6", 1)));
  EXPECT_TRUE(EqualAddress(SockAddr(), SockAddr().port(4)));
}

TEST(SockAddr, ClassesAndFixedAddresses) {
  SockAddr a;
  EXPECT_FALSE(a.valid());
  EXPECT_TRUE(AllZero(a));
  EXPECT_EQ(Chars(a.asText()), u"");
  a.setLocalhost(5);
  EXPECT_TRUE(a.loopback6());
  EXPECT_EQ(Chars(a.ipTextSystem()), "::1");
  EXPECT_TRUE(a.isLocal());
  a.setAny(6);
  EXPECT_TRUE(a.unspecified6());
  EXPECT_EQ(a.ip4Value(), 0u);
  EXPECT_EQ(Chars(a.asText()), u"0.0.0.0:6");
  a.setIP4(IP4("127.0.0.1"), 8);
  EXPECT_TRUE(a.isLocal());
  EXPECT_EQ(a.port(), 8);
  a.port(70000);  // the low 16 bits
  EXPECT_EQ(a.port(), 70000 & 0xFFFF);
  EXPECT_FALSE(a.setPublic(80));
  EXPECT_TRUE(AllZero(a));
  EXPECT_FALSE(SockAddr().isLocal());
}
