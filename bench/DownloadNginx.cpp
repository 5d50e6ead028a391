// Download against libcurl fetching the same URLs from the same nginx (tests/support/NginxServer.h)
// on 127.0.0.3:80, inside a private network namespace: one file of 256 MB, and 1,000 files of
// 4 KiB one after another. Each Download makes a connection of its own ("Connection: close"), so
// curl is made to do the same (no connection reuse). Run through
//   bash scripts/in-net-namespace.sh build/release/bench/bench_DownloadNginx
// elsewhere every benchmark reports that it needs the namespace. Goal: Download at least 0.8 of
// curl's bytes and files per second.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/Download.h"
#include "thread/Thread.h"
#include "support/NetNamespace.h"
#include "support/NginxServer.h"

namespace {
constexpr size_t BIG = size_t(256) << 20, SMALL = 4096, SMALL_FILES = 1000;

// nginx with the files, started on first use and kept for the program's run.
bool Serving() {
  static const bool serving = [] {
    if (!XNTest::InNetNamespace() || !XNTest::NginxServer::installed()) return false;
    const std::string prefix = std::filesystem::temp_directory_path().string() + "/xn-bench-nginx-" + std::to_string(getpid());
    std::filesystem::create_directories(prefix + "/html/small");
    std::string big(BIG, 0);
    for (size_t i = 0; i < BIG; i++) big[i] = char(i * 31 + (i >> 13));
    std::ofstream(prefix + "/html/big", std::ios::binary) << big;
    for (size_t i = 0; i < SMALL_FILES; i++)
      std::ofstream(prefix + "/html/small/" + std::to_string(i), std::ios::binary) << big.substr(i * SMALL, SMALL);
    static XNTest::NginxServer server;
    std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path().string() + "/xn-bench-nginx-" + std::to_string(getpid())); });
    return server.start(prefix, "127.0.0.3", "");
  }();
  return serving;
}

bool Ready(benchmark::State &state) {
  if (Serving()) return true;
  state.SkipWithError("needs nginx in the private network namespace: bash scripts/in-net-namespace.sh bench_DownloadNginx");
  return false;
}

// Waits for the worker's end (it ends right after DONE or ERROR), as an owner with nothing else
// to do would.
size_t FetchDownload(const std::string &url) {
  XN::Download d(XN::Str(url.c_str()));
  d.wait();
  return d.state() == XN::DownloadState::DONE ? size_t(d.size()) : 0;
}

// Collects the body into one growing buffer, as a caller of curl would keep it.
size_t Keep(char *data, size_t size, size_t n, void *body) {
  static_cast<std::string *>(body)->append(data, size * n);
  return size * n;
}

size_t FetchCurl(CURL *curl, const std::string &url) {
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  return curl_easy_perform(curl) == CURLE_OK ? body.size() : 0;
}

// Fetches count files per iteration, by Download or by curl, each expected of size bytes.
void Fetch(benchmark::State &state, bool curl, size_t count, size_t size, const char *path) {
  if (!Ready(state)) return;
  CURL *handle = curl ? curl_easy_init() : nullptr;
  for (auto _ : state)
    for (size_t i = 0; i < count; i++) {
      const std::string url = "http://127.0.0.3/" + std::string(path) + (count > 1 ? std::to_string(i) : "");
      if ((handle ? FetchCurl(handle, url) : FetchDownload(url)) != size) state.SkipWithError("wrong size");
    }
  if (handle) curl_easy_cleanup(handle);
  state.SetBytesProcessed(int64_t(state.iterations() * count * size));
  state.SetItemsProcessed(int64_t(state.iterations() * count));
}

void DownloadBig(benchmark::State &state) { Fetch(state, false, 1, BIG, "big"); }
void CurlBig(benchmark::State &state) { Fetch(state, true, 1, BIG, "big"); }
void DownloadSmallFiles(benchmark::State &state) { Fetch(state, false, SMALL_FILES, SMALL, "small/"); }
void CurlSmallFiles(benchmark::State &state) { Fetch(state, true, SMALL_FILES, SMALL, "small/"); }
BENCHMARK(DownloadBig)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlBig)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DownloadSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// What each Download pays before its first byte: a worker thread of its own, started and ended.
void DownloadThreadStart(benchmark::State &state) {
  for (auto _ : state) {
    XN::Thread worker([](XN::Thread &) { return false; });
    worker.wait();
  }
}
BENCHMARK(DownloadThreadStart)->UseRealTime();
}  // namespace
