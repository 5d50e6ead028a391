// The text side of the HTTP client: URL and field escaping as byte tables, the request line,
// ranges, the response header's fields, dates, and the chunked decoder fed split at every byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ChunkedDecoder.h"
#include "net/HTTPRequest.h"
#include "net/HTTPResponse.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
// Goes through the length of the string and not to a terminator.
Str8 Text8(const std::string &s) {
  Str8 out;
  for (char c : s) out += Char8(c);
  return out;
}

// Every byte 0-255 through the encoder: which come out escaped, and as what.
TEST(HTTPText, EncodeURLEscapesExactlyTheUnsafeBytes) {
  for (Int b = 1; b < 256; b++) {
    // Starts with a character already in place, because EncodeURL appends and must keep what is
    // there.
    Str8 out = "x";
    const Bool query = EncodeURL(out, Text8(std::string(1, char(b))));
    // Escaped are the controls and the space, '#', '%' and everything from 127 up. Byte 32 becomes
    // %20 and byte 171 becomes %AB, with capital digits. The result is true for '?' alone.
    const Bool escaped = b <= 32 || b == '#' || b == '%' || b >= 127;
    static const char HEX[] = "0123456789ABCDEF";
    const std::string expected = escaped ? std::string("x%") + HEX[b >> 4] + HEX[b & 15]
                                 : b == '\\'  ? std::string("x/")
                                              : std::string("x") + char(b);
    EXPECT_EQ(Chars(out), expected) << "byte " << b;
    EXPECT_EQ(query, b == '?') << "byte " << b;
  }
  Str8 out;
  // ':', '/' and '?' keep their meaning in a whole URL, while '#' becomes part of the path and
  // does not start a fragment.
  EncodeURL(out, Text8("http://h/a%41 b#c?d"));
  EXPECT_EQ(Chars(out), "http://h/a%2541%20b%23c?d");
}

TEST(HTTPText, EncodeFieldEscapesPerSide) {
  struct Case {
    const char16_t *name, *value;
    const char *out;
  } cases[] = {
      {u"a", u"1", "a=1"},
      {u"a=b", u"c=d", "a%3Db=c=d"},        // '=' escaped in the name only
      {u"a+b", u"c+d", "a+b=c%2Bd"},        // '+' escaped in the value only
      {u"a&b", u"c&d", "a%26b=c%26d"},
      {u"sp ace", u"x y", "sp%20ace=x%20y"},
      {u"#%", u"#%", "%23%25=%23%25"},
      {u"\u00e9", u"\u20ac", "%C3%A9=%E2%82%AC"},  // UTF-8 bytes
  };
  for (const Case &c : cases) {
    Str8 out;
    // Only the pair itself is written. The '?' or '&' before it is not EncodeField's work, even
    // for a query field.
    EncodeField(out, HTTPParam{c.name, c.value, true});
    EXPECT_EQ(Chars(out), c.out);
  }
}

TEST(HTTPText, RequestLineHostAndRange) {
  // The header ends after its last field without the blank line, so further fields such as Range
  // can be appended.
  EXPECT_EQ(Chars(RequestHeader(Text8("http://h.example/a/b?q=1"), "GET")),
            "GET /a/b?q=1 HTTP/1.1\r\nHost: h.example\r\nConnection: close\r\nUser-Agent: Orvane Windows\r\n");
  // A URL without a path asks for "/", and the capitals of the scheme do not matter.
  EXPECT_EQ(Chars(RequestHeader(Text8("HTTP://h"), "HEAD")),
            "HEAD / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: Orvane Windows\r\n");
  EXPECT_EQ(Chars(URLHost(Text8("h:8080/x"))), "h:8080");
  EXPECT_EQ(URLScheme(Text8("HtTpS://x")), 2);
  // The end is offset + size - 1, so size 1 at 2^40 names the same byte twice, in numbers that
  // need 64 bits. From offset 0, sizes -1 and 0 add no field.
  struct Case {
    Long offset, size;
    const char *out;
  } ranges[] = {{100, 50, "Range: bytes=100-149\r\n"},
                {100, -1, "Range: bytes=100-\r\n"},
                {0, -1, ""},
                {0, 0, ""},
                {Long(1) << 40, 1, "Range: bytes=1099511627776-1099511627776\r\n"}};
  for (const Case &c : ranges) {
    Str8 out;
    AppendRange(out, c.offset, c.size);
    EXPECT_EQ(Chars(out), c.out) << c.offset << " " << c.size;
  }
}

HTTPResponseHead Head(const std::string &text, bool ok = true) {
  HTTPResponseHead head;
  // Checks the outcome here, so callers can read a field straight from the returned value.
  EXPECT_EQ(ParseResponseHead(text.data(), Int(text.size()), head), ok) << text;
  return head;
}

TEST(HTTPText, ResponseHeadFields) {
  // Field names and the word chunked match in any case, and chunked may stand behind another
  // coding. The length of 5000000000 is more than 32 bits can hold.
  const HTTPResponseHead h = Head(
      "HTTP/1.1 206 Partial Content\r\ncontent-length: 5000000000\r\nContent-Range: bytes 0-4999999999/6000000000\r\n"
      "X-Location: nowhere\r\nTransfer-Encoding: gzip, CHUNKED\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n");
  EXPECT_EQ(h.status, 206);
  EXPECT_EQ(h.length, 5000000000LL);  // 64-bit
  EXPECT_EQ(h.range_total, 6000000000LL);
  EXPECT_TRUE(h.chunked);
  EXPECT_FALSE(h.has_location);  // a field's name is matched at the line's start only
  EXPECT_EQ(Chars(h.modified.asText(true)), u"1994-11-06 08:49:37");

  // Lines may end in a bare line feed. Blanks around a value are removed, those inside it stay. A
  // missing Content-Length reads as -1, which keeps it apart from a length of 0.
  const HTTPResponseHead r = Head("HTTP/1.0 302 Found\nLocation:   /x y  \n\n");
  EXPECT_EQ(r.status, 302);
  EXPECT_TRUE(r.has_location);
  EXPECT_EQ(Chars(r.location), "/x y");
  EXPECT_EQ(r.length, -1);
  EXPECT_EQ(Head("HTTP/1.1 200 OK\r\nLocation:\r\n\r\n").location.length(), 0);
  EXPECT_EQ(Head("HTTP/1.1 200\r\n\r\n").status, 200);
  // The status is the code field, never a number elsewhere in the line.
  EXPECT_EQ(Head("HTTP/1.1 404 Not 200 OK\r\n\r\n").status, 404);
  // The status must have exactly three digits. A length may have no sign and no letters, and
  // 9999999999999999999 is above 2^63 - 1, the largest signed 64-bit value.
  for (const char *bad : {"HTTP/1.1 20 OK\r\n\r\n", "HTTP/1.1 2000 OK\r\n\r\n", "XTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1\r\n\r\n",
                          "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 12a\r\n\r\n",
                          "HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999999\r\n\r\n", ""})
    Head(bad, false);
}

TEST(HTTPText, HeadEndAndDates) {
  const std::string h = "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody";
  // The result is the offset just behind the blank line, here the size less the 4 bytes of "body".
  // One byte less, without the final line feed, the header is not complete and the result is 0.
  EXPECT_EQ(ResponseHeadEnd(h.data(), Int(h.size())), Int(h.size()) - 4);
  EXPECT_EQ(ResponseHeadEnd(h.data(), Int(h.size()) - 5), 0);
  struct Case {
    // Parsing keeps what it has read when it stops: with an unknown month the day 21 is already
    // stored, while year and time stay zero.
    const char *text, *out;
  } dates[] = {
      {"Wed, 21 Oct 2015 07:28:00 GMT", "2015-10-21 07:28:00"},
      {"Wed, 21 oct 2015 07:28", "2015-10-21 07:28:00"},   // stops at the missing seconds
      {"Wed, 21 Xyz 2015 07:28:00 GMT", "0-00-21 00:00:00"},  // stops at the month
      {"no comma", "0-00-00 00:00:00"},
  };
  for (const Case &c : dates) {
    const DateTime t = ParseHTTPDate(c.text, Int(std::string(c.text).size()));
    EXPECT_EQ(XNTest::Narrow(t.asText(true)), c.out) << c.text;
  }
}

ChunkedDecoder::Result Decode(ChunkedDecoder &d, const std::string &bytes, std::string &out) {
  return d.feed(reinterpret_cast<const Byte *>(bytes.data()), Int(bytes.size()),
                [](Ptr user, const Byte *data, Int size) {
                  // The decoder hands back the pointer given as the last argument, here the output
                  // string. Returning true lets it go on.
                  static_cast<std::string *>(user)->append(reinterpret_cast<const char *>(data), size_t(size));
                  return true;
                },
                &out);
}

TEST(HTTPText, ChunkedBodySplitAtEveryByte) {
  // Digits of an extension are not the size's; data may hold line ends.
  const std::string body = "5\r\nhello\r\n1A;name=abc\r\nabcdefghijklmnopqrstuvwxyz\r\n3\r\n\r\n\r\r\n0\r\nTrailer: x\r\n\r\n";
  for (size_t split = 0; split <= body.size(); split++)
    for (size_t second = split; second <= body.size(); second++) {
      ChunkedDecoder d(1000);
      std::string out;
      Decode(d, body.substr(0, split), out);
      Decode(d, body.substr(split, second - split), out);
      ASSERT_EQ(Decode(d, body.substr(second), out), ChunkedDecoder::Result::END) << split << " " << second;
      ASSERT_EQ(out, std::string("hello") + "abcdefghijklmnopqrstuvwxyz" + "\r\n\r") << split << " " << second;
      ASSERT_EQ(d.decoded(), Long(out.size()));
    }
}

TEST(HTTPText, ChunkedBodyRefusesMalformedAndOversized) {
  // A size may have 16 digits, leading zeros included, and 18 are refused. The limit applies to
  // the sum of the chunks and is checked on the size line, before any data: 3E6 is 998, and with
  // the 3 bytes already decoded that makes 1001. A size of exactly 1000 gives MORE, as its data is
  // still to come.
  struct Case {
    std::string bytes;
    Long limit;
    ChunkedDecoder::Result result;
  } cases[] = {
      {std::string(100, '1') + "\r\n", 1000, ChunkedDecoder::Result::BAD},      // a 100-digit size
      {std::string(17, '0') + "5\r\nhello", 1000, ChunkedDecoder::Result::BAD},  // 18 digits
      {std::string(15, '0') + "5\r\nhello\r\n0\r\n\r\n", 1000, ChunkedDecoder::Result::END},  // 16 digits
      {"\r\n", 1000, ChunkedDecoder::Result::BAD},                                // a size line without a digit
      {";x\r\n", 1000, ChunkedDecoder::Result::BAD},
      {"5;" + std::string(5000, 'e'), 1000, ChunkedDecoder::Result::BAD},         // an endless extension
      {"5\r\nhello" + std::string(5000, ' '), 1000, ChunkedDecoder::Result::BAD}, // an endless line end
      {"FFFFFFFFFFFFFFFF\r\n", 1000, ChunkedDecoder::Result::BAD},                // far above the limit
      {"3E9\r\n", 1000, ChunkedDecoder::Result::BAD},                             // 1001 > 1000
      {"3E8\r\n", 1000, ChunkedDecoder::Result::MORE},                            // 1000 fits
      {"3\r\nabc\r\n3E6\r\n", 1000, ChunkedDecoder::Result::BAD},                 // 3 + 998 > 1000
  };
  for (const Case &c : cases) {
    ChunkedDecoder d(c.limit);
    std::string out;
    EXPECT_EQ(Decode(d, c.bytes, out), c.result) << c.bytes.substr(0, 40);
    if (c.result == ChunkedDecoder::Result::BAD) {
      // BAD is final: a well-formed last chunk afterwards does not bring the decoder back.
      EXPECT_EQ(Decode(d, "0\r\n\r\n", out), ChunkedDecoder::Result::BAD);
    }
  }
}
}  // namespace
