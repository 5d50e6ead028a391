// Download against the scripted peer on 127.0.0.2:80 inside the tests' network namespace: the
// exact request bytes, every form of body and redirect, and the limits that refuse a hostile
// or broken server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/Atomic.h"
#include "file/File.h"
#include "memory/Memory.h"
#include "net/Download.h"
#include "net/HostLookup.h"
#include "support/DownloadWait.h"
#include "support/NetNamespace.h"
#include "support/ScriptedHttpPeer.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::DownloadBody;
using XNTest::FinishDownload;
using XNTest::Chars;
using XNTest::HttpPeerConnection;
using XNTest::ScriptedHttpPeer;

namespace {
const char *const HOST = "127.0.0.2";


// Without the i / 251 term the pattern would repeat every 256 bytes. With it, bytes 256 apart
// differ by 1 or 2, so a block that is lost, doubled or shifted by that much shows in a
// comparison.
std::string Resource(size_t size) {
  std::string r(size, 0);
  for (size_t i = 0; i < size; i++) r[i] = char(i * 7 + i / 251);
  return r;
}

// Each extra field must bring its own line end, because the blank line that closes the header
// follows directly.
std::string Answer(const std::string &body, const std::string &fields = "") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + fields + "\r\n" + body;
}

class DownloadPeer : public ::testing::Test {
 protected:
  void SetUp() override { XN_NEED_NET_NAMESPACE(); }
  // Starts the peer on HOST (or another address).
  ScriptedHttpPeer &serve(ScriptedHttpPeer::Script script, const char *ip = HOST) {
    // The vector holds pointers, so the returned reference stays valid when more peers are added,
    // but not after peers_.clear().
    peers_.push_back(std::make_unique<ScriptedHttpPeer>(ip, std::move(script)));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(peers_.back()->listening()) << "cannot listen on " << ip << ":80";
    return *peers_.back();
  }
  // One answer for every connection, after reading the request.
  ScriptedHttpPeer &answer(const std::string &bytes) {
    // The bytes are captured by copy because the script runs for connections made after this
    // function has returned.
    return serve([bytes](HttpPeerConnection &c) {
      c.request();
      c.send(bytes);
    });
  }
  // The limit is shared by all downloads, and one test lowers it to 1000. Every test therefore
  // ends by setting it to 1 GiB again.
  void TearDown() override { DownloadSizeLimit(Long(1) << 30); }

  // Tests that serve the same address several times clear this between turns, so that the old peer
  // is gone before the next one listens on port 80 and before the locals its script refers to
  // change.
  std::vector<std::unique_ptr<ScriptedHttpPeer>> peers_;
};

TEST_F(DownloadPeer, SizeOnlySendsHeadAndReadsTheLength) {
  // 1234 bytes are announced and none follow, as is right for HEAD. A client that waited for the
  // body would meet the close first and end in ERROR.
  ScriptedHttpPeer &peer = answer("HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n");
  Download d(u"http://127.0.0.2/f", {}, nullptr, -1, 0, 0);
  ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
  EXPECT_EQ(d.totalSize(), 1234);
  EXPECT_EQ(d.size(), 0);
  EXPECT_EQ(d.data(), nullptr);
  ASSERT_EQ(peer.requests().size(), 1u);
  // The request is compared whole, so an added, missing or reordered field fails here.
  EXPECT_EQ(peer.requests()[0], "HEAD /f HTTP/1.1\r\nHost: 127.0.0.2\r\nConnection: close\r\nUser-Agent: Orvane Windows\r\n\r\n");
}

TEST_F(DownloadPeer, RangesAskedAndAnsweredByTheWhole) {
  const std::string resource = Resource(1000);
  // The server answers each range either properly (206) or with the whole resource (200); the
  // caller gets the asked bytes either way.
  for (bool partial : {true, false}) {
    // The script holds partial and resource by reference; the clear at the end of the turn ends
    // the peer before partial changes.
    ScriptedHttpPeer &peer = serve([&](HttpPeerConnection &c) {
      const std::string r = c.request();
      size_t from = 0, to = resource.size() - 1;
      const size_t at = r.find("Range: bytes=");
      // The cast discards the result of send, so that this return agrees with the lambda's other
      // path, which returns nothing.
      if (!partial || at == std::string::npos) return (void)c.send(Answer(resource));
      // 13 is the length of "Range: bytes=", and the number ends at the dash. For "bytes=100-149"
      // from is 100, to is 149 and the part has 50 bytes. For "bytes=100-" a line end follows the
      // dash, so to stays 999.
      from = std::stoul(r.substr(at + 13));
      const size_t dash = r.find('-', at);
      if (r[dash + 1] != '\r') to = std::stoul(r.substr(dash + 1));
      const std::string part = resource.substr(from, to - from + 1);
      c.send("HTTP/1.1 206 Partial\r\nContent-Range: bytes " + std::to_string(from) + "-" + std::to_string(to) + "/1000\r\n" +
             "Content-Length: " + std::to_string(part.size()) + "\r\n\r\n" + part);
    });
    // The last byte of a range is included: offset 100 and size 50 end at 149. A size of -1 means
    // to the end, and from offset 0 that is the whole resource, for which no Range field may be
    // sent.
    struct Case {
      Long offset, size;
      const char *range;
    } cases[] = {{100, 50, "Range: bytes=100-149\r\n"}, {100, -1, "Range: bytes=100-\r\n"}, {0, -1, nullptr}, {0, 10, "Range: bytes=0-9\r\n"}};
    for (const Case &c : cases) {
      Download d(u"127.0.0.2/r", {}, nullptr, -1, c.offset, c.size);
      ASSERT_EQ(FinishDownload(d), DownloadState::DONE) << c.offset << " " << c.size;
      // When the server ignores the range, the client itself has to drop the first 100 bytes and,
      // in the first case, stop after 50 more.
      const std::string asked = resource.substr(size_t(c.offset), c.size < 0 ? std::string::npos : size_t(c.size));
      EXPECT_EQ(DownloadBody(d), asked) << partial << " " << c.offset << " " << c.size;
      // The total is that of the resource, not of the part: it comes from Content-Range with a 206
      // and from Content-Length with a 200.
      EXPECT_EQ(d.totalSize(), 1000);
      const std::string r = peer.requests().back();
      if (c.range) {
        EXPECT_NE(r.find(c.range), std::string::npos) << r;
      } else {
        EXPECT_EQ(r.find("Range:"), std::string::npos) << r;
      }
    }
    peers_.clear();
  }
}

TEST_F(DownloadPeer, QueryFieldsJoinAndEscapes) {
  ScriptedHttpPeer &peer = answer(Answer("x"));
  // The third member selects the side: true puts the field into the URL's query, false into the
  // request body.
  HTTPParam fields[] = {{u"a", u"1 2", true}, {u"b", u"&", true}};
  // The fields start with '?' or, when the URL already has a query, go on with '&'. An escape in
  // the URL is not recognised as one: the '%' of %41 is itself escaped and gives %2541. A
  // backslash turns into a slash, and a missing scheme means http.
  struct Case {
    const char16_t *url;
    const char *line;
  } cases[] = {{u"http://127.0.0.2/p", "GET /p?a=1%202&b=%26 HTTP/1.1\r\n"},
               {u"http://127.0.0.2/p?q=1", "GET /p?q=1&a=1%202&b=%26 HTTP/1.1\r\n"},
               {u"127.0.0.2/a%41 b\\c", "GET /a%2541%20b/c?a=1%202&b=%26 HTTP/1.1\r\n"}};
  for (const Case &c : cases) {
    Download d(c.url, Memp<HTTPParam>(fields, 2));
    ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
    EXPECT_EQ(DownloadBody(d), "x");
    EXPECT_EQ(peer.requests().back().substr(0, std::strlen(c.line)), c.line);
  }
}

TEST_F(DownloadPeer, BodyFieldsPostUrlEncoded) {
  ScriptedHttpPeer &peer = answer(Answer("ok"));
  // One field for the body is enough to make the request a POST. The query field between the two
  // others moves to the URL, and the body keeps the order of the rest: n=v%26w is 7 bytes, the '&'
  // 1 and m=x%2By 7, which gives the length of 15.
  HTTPParam fields[] = {{u"n", u"v&w", false}, {u"q", u"1", true}, {u"m", u"x+y", false}};
  Download d(u"http://127.0.0.2/form", Memp<HTTPParam>(fields, 3));
  ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
  EXPECT_EQ(peer.requests()[0],
            "POST /form?q=1 HTTP/1.1\r\nHost: 127.0.0.2\r\nConnection: close\r\nUser-Agent: Orvane Windows\r\n"
            "Content-type: application/x-www-form-urlencoded\r\nContent-Transfer-Encoding: binary\r\nContent-Length: 15\r\n\r\n"
            "n=v%26w&m=x%2By");
}

TEST_F(DownloadPeer, UploadIsMultipartWithTheFileIntact) {
  ScriptedHttpPeer &peer = answer(Answer("stored"));
  const std::string bytes = Resource(200000);  // several sends
  // Declared before the download that gets its address, so it is destroyed after it.
  File f;
  ASSERT_TRUE(f.writeMem());
  ASSERT_TRUE(f.put(bytes.data(), Int(bytes.size())));
  ASSERT_TRUE(f.pos(10));  // from the position to the end
  // The quote must arrive with a backslash before it and the control character must be left out,
  // or the name would break the quoted string in the part's header.
  HTTPParam fields[] = {{u"na\"me\x01", u"value", false}};
  Download d(u"127.0.0.2/up", Memp<HTTPParam>(fields, 1), &f);
  ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
  EXPECT_EQ(DownloadBody(d), "stored");
  const std::string r = peer.requests()[0];
  // rfind with position 0 looks at the start only, so this is a prefix test.
  ASSERT_EQ(r.rfind("POST /up HTTP/1.1\r\n", 0), 0u);
  const size_t b = r.find("boundary=") + 9, head_end = r.find("\r\n\r\n") + 4;
  // The boundary is read from the request and only its beginning is compared, so what follows that
  // beginning may vary.
  const std::string boundary = r.substr(b, r.find("\r\n", b) - b);
  ASSERT_EQ(boundary.rfind("d5ubjyl0q4rwb8j4grz5vaxgnj2l1lpuh4ku", 0), 0u);
  // The first match is the length of the whole request body, as the parts with their own lengths
  // come after the header.
  const size_t length = std::stoul(r.substr(r.find("Content-Length: ") + 16));
  EXPECT_EQ(length, r.size() - head_end);
  // All that precedes the file's bytes: the field's part, then the header of the file's part,
  // whose length is 200000 less the 10 bytes skipped by pos.
  const std::string head = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"na\\\"me\"\r\nContent-Type: form-data\r\n"
                           "Content-Length: 5\r\n\r\nvalue\r\n--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\nContent-Type: application/octet-stream\r\n"
                           "Content-Transfer-Encoding: binary\r\nContent-Length: 199990\r\n\r\n";
  EXPECT_EQ(r.substr(head_end, head.size()), head);
  EXPECT_TRUE(r.substr(head_end + head.size(), bytes.size() - 10) == bytes.substr(10)) << "file bytes changed";
  // Taken to the end of the request, so nothing may follow the closing boundary with its two extra
  // dashes.
  EXPECT_EQ(r.substr(head_end + head.size() + bytes.size() - 10), "\r\n--" + boundary + "--\r\n");
}

TEST_F(DownloadPeer, RedirectsResolveEachForm) {
  // The base is /a/b?q=1. A path from the root replaces all of it, while a plain name replaces
  // only the last segment, so "c" gives /a/c. The query is dropped each time. An absolute address
  // may have its scheme in capitals, and without a path it asks for "/".
  struct Case {
    const char *location, *second;
  } cases[] = {{"/other", "GET /other HTTP/1.1\r\n"},
               {"c", "GET /a/c HTTP/1.1\r\n"},
               {"http://127.0.0.2/abs", "GET /abs HTTP/1.1\r\n"},
               {"HTTP://127.0.0.2", "GET / HTTP/1.1\r\n"}};
  for (const Case &c : cases) {
    ScriptedHttpPeer &peer = serve([&](HttpPeerConnection &conn) {
      const std::string r = conn.request();
      // Only the first request begins with /a/b, so none of the targets is redirected again.
      if (r.rfind("GET /a/b", 0) == 0) conn.send(std::string("HTTP/1.1 301 Moved\r\nLocation: ") + c.location + "\r\n\r\n");
      else conn.send(Answer("there"));
    });
    Download d(u"http://127.0.0.2/a/b?q=1");
    ASSERT_EQ(FinishDownload(d), DownloadState::DONE) << c.location;
    EXPECT_EQ(DownloadBody(d), "there");
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_EQ(peer.requests()[1].substr(0, std::strlen(c.second)), c.second);
    peers_.clear();
  }
}

TEST_F(DownloadPeer, RedirectsStopAtTheLimitAndNeverToHttps) {
  // Request n is answered with a redirect to n + 1 until n reaches hops. With MAX_REDIRECTS hops
  // the last request gets the body. With one more, the request numbered MAX_REDIRECTS gets another
  // redirect, which is not followed. Both runs therefore make MAX_REDIRECTS + 1 connections and
  // differ only in the final state.
  for (int hops : {Download::MAX_REDIRECTS, Download::MAX_REDIRECTS + 1}) {
    ScriptedHttpPeer &peer = serve([&](HttpPeerConnection &conn) {
      const std::string r = conn.request();
      // The first 5 characters are "GET /"; the number ends at the space after it.
      const int n = std::stoi(r.substr(5));  // "GET /<n>"
      if (n < hops) conn.send("HTTP/1.1 302 Found\r\nLocation: " + std::to_string(n + 1) + "\r\n\r\n");
      else conn.send(Answer("end"));
    });
    Download d(u"127.0.0.2/0");
    EXPECT_EQ(FinishDownload(d), hops <= Download::MAX_REDIRECTS ? DownloadState::DONE : DownloadState::ERROR) << hops;
    EXPECT_EQ(peer.connections(), std::min(hops, Download::MAX_REDIRECTS) + 1);
    peers_.clear();
  }
  ScriptedHttpPeer &peer = answer("HTTP/1.1 301 Moved\r\nLocation: https://127.0.0.2/secure\r\n\r\n");
  Download redirected(u"127.0.0.2/x");
  EXPECT_EQ(FinishDownload(redirected), DownloadState::ERROR);
  // The capitals show that the scheme is recognised whatever its case.
  Download https(u"HTTPS://127.0.0.2/x");
  EXPECT_EQ(FinishDownload(https), DownloadState::ERROR);
  // Gives a connection that should not have been made time to reach the peer before the count is
  // read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(peer.connections(), 1);  // the redirect's request alone: nothing went out in clear for https
}

TEST_F(DownloadPeer, ChunkedBodySplitAtEveryByte) {
  const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  // The sizes are hexadecimal: 5 and 1a, which is 26, make 31 bytes of text. What follows the
  // semicolon is an extension and belongs to neither the size nor the data.
  const std::string body = "5\r\nhello\r\n1a;x=ff\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n";
  // Written here and read on the peer's side. One peer serves all turns, and each value is stored
  // before the download that uses it connects.
  std::atomic<size_t> split{0};
  serve([&](HttpPeerConnection &c) {
    c.request();
    const size_t at = split;
    c.sendPieces({head + body.substr(0, at), body.substr(at)}, 3);
    // The connection is not closed by the server, so the download has to end at the chunk of size
    // 0 and cannot lean on a close.
    c.untilClosed();
  });
  for (size_t at = 0; at <= body.size(); at++) {
    split = at;
    Download d(u"127.0.0.2/chunks");
    ASSERT_EQ(FinishDownload(d), DownloadState::DONE) << at;
    ASSERT_EQ(DownloadBody(d), "helloabcdefghijklmnopqrstuvwxyz") << at;
    // No length was announced, so the total is known only from the decoded chunks.
    EXPECT_EQ(d.totalSize(), 31);
  }
}

TEST_F(DownloadPeer, ClosesAndStatusLines) {
  // A 404 stays an error even when its reason text contains 200. A 302 is followed only if it has
  // a Location; without one its body counts, and an empty one is an error. A length must be plain
  // decimal, so 1e3 is refused. The headers with 60 and 70 KiB of X lie on either side of the
  // longest header accepted.
  struct Case {
    std::vector<std::string> pieces;
    DownloadState state;
    const char *body;
  } cases[] = {
      {{"HTTP/1.1 200 OK\r\nContent-Le"}, DownloadState::ERROR, ""},          // closed inside the header
      {{"HTTP/1.1 200 OK\r\n\r\n", "abc", "def"}, DownloadState::DONE, "abcdef"},  // no length: to the close
      {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, DownloadState::ERROR, ""},  // closed before the end
      {{Answer("missing")}, DownloadState::DONE, "missing"},
      {{"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 404 Not 200\r\nContent-Length: 3\r\n\r\nnot"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 302 Found\r\nContent-Length: 4\r\n\r\nbody"}, DownloadState::DONE, "body"},  // no Location: a body
      {{"HTTP/1.1 302 Found\r\nLocation: \r\n\r\n"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 307 Temporary\r\nLocation: /x\r\n\r\n"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\n"}, DownloadState::ERROR, ""},
      {{"garbage\r\n\r\n"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(100, '1') + "\r\n"}, DownloadState::ERROR, ""},
      {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nab"}, DownloadState::ERROR, ""},  // closed mid-chunk
      {{"HTTP/1.1 200 OK\r\nX: " + std::string(70 << 10, 'x') + "\r\n\r\n"}, DownloadState::ERROR, ""},  // 70 KiB header
      {{"HTTP/1.1 200 OK\r\nX: " + std::string(60 << 10, 'x') + "\r\nContent-Length: 2\r\n\r\nok"}, DownloadState::DONE, "ok"},
  };
  for (const Case &c : cases) {
    serve([&](HttpPeerConnection &conn) {
      conn.request();
      conn.sendPieces(c.pieces, 3);
    });
    Download d(u"127.0.0.2/s");
    EXPECT_EQ(FinishDownload(d), c.state) << c.pieces[0].substr(0, 60);
    // A failed download has no body to compare, so the empty text in the ERROR rows is not used.
    if (c.state == DownloadState::DONE) {
      EXPECT_EQ(DownloadBody(d), c.body) << c.pieces[0].substr(0, 60);
    }
    // The download is ended before its peer, and the peer before c, which its script refers to,
    // moves on.
    d.del();
    peers_.clear();
  }
}

TEST_F(DownloadPeer, BodiesAboveTheLimitAreRefusedBeforeAllocating) {
  // 2^40 announced: refused with the default limit, and nothing that size is allocated.
  serve([](HttpPeerConnection &c) {
    c.request();
    // The default limit is 2^30. The peer then holds the connection open, so the error must come
    // from the announced length and not from an early close.
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\nxyz");
    c.untilClosed();
  });
  const Int live = AtomicGet(LiveAllocs);  // counted by the worker and the peer's threads too
  Download big(u"127.0.0.2/big");
  EXPECT_EQ(FinishDownload(big), DownloadState::ERROR);
  EXPECT_LT(AtomicGet(LiveAllocs) - live, 64);  // the download's own small buffers, never a body block
  big.del();
  peers_.clear();

  // The limit itself is still allowed: 1000 bytes pass and 1001 do not, whether the end is given
  // by a length, by the close or by chunks. In hexadecimal these are 3E8 and 3E9. It stays in
  // force until TearDown.
  DownloadSizeLimit(1000);
  struct Case {
    std::string answer;
    DownloadState state;
  } cases[] = {
      {Answer(std::string(1000, 'a')), DownloadState::DONE},
      {Answer(std::string(1001, 'a')), DownloadState::ERROR},
      {"HTTP/1.1 200 OK\r\n\r\n" + std::string(1000, 'b'), DownloadState::DONE},   // to the close
      {"HTTP/1.1 200 OK\r\n\r\n" + std::string(1001, 'b'), DownloadState::ERROR},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3E9\r\n", DownloadState::ERROR},  // a chunk of 1001
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3E8\r\n" + std::string(1000, 'c') + "\r\n0\r\n\r\n",
       DownloadState::DONE},
  };
  for (const Case &c : cases) {
    serve([&](HttpPeerConnection &conn) {
      conn.request();
      conn.send(c.answer);
    });
    Download d(u"127.0.0.2/limited");
    EXPECT_EQ(FinishDownload(d), c.state) << c.answer.substr(0, 50);
    if (c.state == DownloadState::DONE) {
      EXPECT_EQ(d.size(), 1000);
    }
    d.del();
    peers_.clear();
  }
}

// The lookup gives a name two addresses: the first has no listener and refuses.
struct TwoAddresses : HostLookup {
  // The result list points into these two arrays, so the object must outlive every use of what
  // lookup returns.
  sockaddr_in a[2]{};
  addrinfo nodes[2]{};
  int lookup(CChar8 *host, const addrinfo &, addrinfo *&results) override {
    // strcmp gives non-zero for every other name, and those go to the base class.
    if (std::strcmp(host, "two.test")) return HostLookup::lookup(host, addrinfo{}, results);
    const char *ips[] = {"127.0.0.3", "127.0.0.2"};
    for (int i = 0; i < 2; i++) {
      // The port stays 0 from the initialiser, so the side that connects has to fill in 80.
      a[i].sin_family = AF_INET;
      inet_pton(AF_INET, ips[i], &a[i].sin_addr);
      nodes[i].ai_family = AF_INET;
      nodes[i].ai_socktype = SOCK_STREAM;
      nodes[i].ai_addrlen = sizeof(sockaddr_in);
      nodes[i].ai_addr = reinterpret_cast<sockaddr *>(&a[i]);
      // Links entry 0 to entry 1 and ends the list there, which fixes the order in which the
      // addresses are offered.
      nodes[i].ai_next = i ? nullptr : &nodes[1];
    }
    results = nodes;
    return 0;
  }
  void free(addrinfo *results) override {
    // The own list is part of this object and must not reach the base class, which frees only what
    // its own lookup returned.
    if (results != nodes) HostLookup::free(results);
  }
};

TEST_F(DownloadPeer, NextAddressAfterARefusalAndNoPortInTheHost) {
  ScriptedHttpPeer &peer = answer(Answer("second"));
  TwoAddresses lookup;
  HostLookupSet(&lookup);
  Download d(u"http://two.test/x");
  const DownloadState state = FinishDownload(d);
  // The lookup is put back before the first ASSERT. A failing ASSERT leaves the test at once, and
  // the pointer to the local object would remain set for later tests.
  HostLookupSet(nullptr);
  ASSERT_EQ(state, DownloadState::DONE);
  EXPECT_EQ(DownloadBody(d), "second");
  // The Host field carries the name from the URL, not the address that finally answered.
  EXPECT_NE(peer.requests()[0].find("Host: two.test\r\n"), std::string::npos);

  Download port(u"http://127.0.0.2:8080/x");
  EXPECT_EQ(FinishDownload(port), DownloadState::ERROR);
  // Still the one connection from before: the port was not quietly dropped and 80 asked in its
  // place.
  EXPECT_EQ(peer.connections(), 1);
}

TEST_F(DownloadPeer, DelDuringATransferThenCreateAgain) {
  ScriptedHttpPeer &peer = serve([&](HttpPeerConnection &c) {
    const std::string r = c.request();
    if (r.find("/slow") != std::string::npos) {
      // Only 10 of the 1000 announced bytes are sent, so the transfer can neither finish nor fail
      // before del.
      c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
      c.silent();
    } else {
      c.send(Answer("fresh"));
    }
  });
  Download d(u"127.0.0.2/slow");
  // Polls for up to about 20 seconds, so a download that gets stuck fails at the next line instead
  // of hanging the test.
  for (Int i = 0; i < 20000 && d.done() < 10; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(d.done(), 10);
  EXPECT_EQ(d.state(), DownloadState::RECEIVING);
  d.del();
  EXPECT_EQ(d.state(), DownloadState::NONE);
  EXPECT_EQ(d.data(), nullptr);
  EXPECT_EQ(d.done(), 0);
  // After del the same object can be used again and must show nothing of the first transfer.
  d.create(u"127.0.0.2/fast");
  ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
  EXPECT_EQ(DownloadBody(d), "fresh");
  EXPECT_EQ(peer.connections(), 2);
}

TEST_F(DownloadPeer, SilentServerStopsPromptly) {
  serve([](HttpPeerConnection &c) { c.silent(); });  // accepts, never reads nor answers
  Download d(u"127.0.0.2/never");
  // RECEIVING is reached without a single byte from the server, so stop has to end a wait for data
  // that never comes.
  for (Int i = 0; i < 20000 && d.state() != DownloadState::RECEIVING; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(d.state(), DownloadState::RECEIVING);
  d.stop();
  EXPECT_TRUE(d.wait(5000)) << "the stop was not noticed";
  Download e(u"127.0.0.2/never");
  // Lets the second download get under way. Its state is not checked, as del must return promptly
  // from whatever stage it is in.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = std::chrono::steady_clock::now();
  e.del(100);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(e.state(), DownloadState::NONE);
}

TEST_F(DownloadPeer, LastModifiedRead) {
  answer(Answer("d", "Last-Modified: Tue, 15 Nov 1994 12:45:26 GMT\r\n"));
  Download d(u"127.0.0.2/dated");
  ASSERT_EQ(FinishDownload(d), DownloadState::DONE);
  EXPECT_EQ(XNTest::Narrow(d.modified().asText(true)), "1994-11-15 12:45:26");
}

// Eight downloads at once, each deleted half-way through or left to finish, and the peer serving
// them side by side (also in the ThreadSanitizer build's suites).
class DownloadThreaded : public DownloadPeer {};
// The even slots are deleted and the odd ones must still receive the resource intact, so ending
// one download may not disturb another.
TEST_F(DownloadThreaded, EightAtOnceWithDelInTheMiddle) {
  const std::string resource = Resource(300000);
  // The peer keeps its own copy: the connections of the downloads deleted half-way may still be
  // sending when the test's locals are gone (the peer stops with the fixture).
  serve([resource](HttpPeerConnection &c) {
    c.request();
    c.send(Answer(resource));
  });
  for (int round = 0; round < 3; round++) {
    Download d[8];
    for (Download &x : d) x.create(u"127.0.0.2/eight");
    // The argument is 0, 10 and 20 in the three rounds, which varies how the deletions meet the
    // running transfers.
    for (int i = 0; i < 8; i += 2) d[i].del(round * 10);
    for (int i = 1; i < 8; i += 2) {
      ASSERT_EQ(FinishDownload(d[i]), DownloadState::DONE);
      EXPECT_TRUE(DownloadBody(d[i]) == resource);
    }
  }
}
}  // namespace
