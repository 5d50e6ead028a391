// Download against a real server, Debian's nginx on 127.0.0.3:80 inside the tests' network
// namespace: static files of the sizes around the 64 KiB receive block and a large one, HEAD,
// ranges and a resumed download, Last-Modified, the three redirect forms, 404 and a chunked body
// (nginx's server-side includes send one).
#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <string>
#include <thread>

#include "net/Download.h"
#include "string/Utf8.h"
#include "support/DownloadWait.h"
#include "support/NetNamespace.h"
#include "support/NginxServer.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::DownloadBody;
using XNTest::FinishDownload;
using XNTest::NginxServer;

namespace {

// The bytes follow from the size alone, so a test can rebuild the expected body instead of keeping
// it. A shorter content is also the start of every longer one.
std::string Content(size_t size) {
  std::string r(size, 0);
  UInt x = 12345;
  for (size_t i = 0; i < size; i++) r[i] = char((x = x * 1103515245 + 12345) >> 24);
  return r;
}

const size_t SIZES[] = {0, 1, 65535, 65536, 65537, 10000000};

class DownloadNginx : public ::testing::Test {
 protected:
  // Runs once for the suite. Returning early leaves server_ null and started_ false, which SetUp
  // and both teardowns have to allow for. The process id in the prefix keeps parallel runs apart.
  static void SetUpTestSuite() {
    if (!XNTest::InNetNamespace() || !NginxServer::installed()) return;
    const std::string prefix = std::string(XNTest::OutputDir) + "/nginx-" + std::to_string(getpid());
    std::filesystem::remove_all(prefix);
    server_ = new NginxServer;
    // The relative form resolves against /dir/, so ../files/one becomes /files/one. The served
    // names have no extension, hence ssi_types *, since nginx otherwise applies includes to
    // text/html only.
    const std::string locations =
        "    location = /abs { return 301 http://127.0.0.3/files/one; }\n"
        "    location = /root { return 302 /files/one; }\n"
        "    location = /dir/rel { return 302 ../files/one; }\n"
        "    location /chunked/ { ssi on; ssi_types *; alias " + prefix + "/html/files/; }\n";
    std::filesystem::create_directories(prefix + "/html/files");
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before the server starts.
    for (size_t size : SIZES) std::ofstream(prefix + "/html/files/" + std::to_string(size), std::ios::binary) << Content(size);
    std::ofstream(prefix + "/html/files/one") << "hello\n";
    std::ofstream(prefix + "/html/files/ssi") << "a<!--# echo var=\"none\" default=\"B\" -->c";
    // Set after the write, which would otherwise replace the modification time that nginx sends as
    // Last-Modified.
    utimbuf when{981173106, 981173106};  // 2001-02-03 04:05:06 UTC
    utime((prefix + "/html/files/one").c_str(), &when);
    started_ = server_->start(prefix, "127.0.0.3", locations);
  }
  static void TearDownTestSuite() {
    if (server_) std::filesystem::remove_all(server_->html());  // the served files; the logs stay
    delete server_;
    server_ = nullptr;
  }
  // The skips come before the assertion: started_ is also false when SetUpTestSuite returned
  // early, and that is no failure.
  void SetUp() override {
    XN_NEED_NET_NAMESPACE();
    if (!NginxServer::installed()) GTEST_SKIP() << "no " << NginxServer::PROGRAM << " (Debian's nginx-light)";
    ASSERT_TRUE(started_) << "nginx did not start:\n" << server_->errorLog();
  }
  void TearDown() override {
    if (HasFailure() && server_) std::cout << "nginx's error log:\n" << server_->errorLog();
  }

  static NginxServer *server_;
  static bool started_;
};
NginxServer *DownloadNginx::server_ = nullptr;
bool DownloadNginx::started_ = false;

Str Url(const std::string &path) { return FromUTF8(("http://127.0.0.3/" + path).c_str()); }

TEST_F(DownloadNginx, BodiesAndSizesEqualTheServedFiles) {
  for (size_t size : SIZES) {
    Download get(Url("files/" + std::to_string(size)));
    ASSERT_EQ(FinishDownload(get), DownloadState::DONE) << size;
    EXPECT_EQ(get.size(), Long(size));
    EXPECT_EQ(get.totalSize(), Long(size));
    // Compared inside EXPECT_TRUE so that a mismatch does not print ten million bytes.
    EXPECT_TRUE(DownloadBody(get) == Content(size)) << "the body of " << size << " bytes differs";
    // The last two arguments are the offset and the size. A size of 0 asks for the length only, so
    // no body block exists afterwards.
    Download head(Url("files/" + std::to_string(size)), {}, nullptr, -1, 0, 0);
    ASSERT_EQ(FinishDownload(head), DownloadState::DONE) << size;
    EXPECT_EQ(head.totalSize(), Long(size));
    EXPECT_EQ(head.data(), nullptr);
  }
}

TEST_F(DownloadNginx, ResumedDownloadJoinsIntoTheWhole) {
  // The cut is not a multiple of 65536: a takes bytes 0 to 4000000, b the remaining 5999999.
  const Long whole = 10000000, first = 4000001;
  Download a(Url("files/10000000"), {}, nullptr, -1, 0, first);
  ASSERT_EQ(FinishDownload(a), DownloadState::DONE);
  EXPECT_EQ(a.totalSize(), whole);  // from Content-Range
  Download b(Url("files/10000000"), {}, nullptr, -1, first, -1);
  ASSERT_EQ(FinishDownload(b), DownloadState::DONE);
  EXPECT_EQ(b.size(), whole - first);
  EXPECT_TRUE(DownloadBody(a) + DownloadBody(b) == Content(size_t(whole)));
}

TEST_F(DownloadNginx, RedirectsErrorsChunksAndDates) {
  // The last path is the file itself, without a redirect, and must give the same body and date as
  // the three redirected ones.
  for (const char *path : {"abs", "root", "dir/rel", "files/one"}) {
    Download d(Url(path));
    ASSERT_EQ(FinishDownload(d), DownloadState::DONE) << path;
    EXPECT_EQ(DownloadBody(d), "hello\n") << path;
    EXPECT_EQ(XNTest::Narrow(d.modified().asText(true)), "2001-02-03 04:05:06") << path;
  }
  Download missing(Url("files/none"));
  EXPECT_EQ(FinishDownload(missing), DownloadState::ERROR);
  // The variable "none" is not set, so the include prints its default B between a and c.
  Download chunked(Url("chunked/ssi"));
  ASSERT_EQ(FinishDownload(chunked), DownloadState::DONE);
  EXPECT_EQ(DownloadBody(chunked), "aBc");
}
}  // namespace
