// Download against libcurl fetching the same URLs from the same nginx (tests/support/NginxServer.h)
// on 127.0.0.3:80, inside a private network namespace: one file of 256 MB, and 1,000 files of
// 4 KiB one after another. Each Download makes a connection of its own ("Connection: close"), so
// curl is made to do the same (no connection reuse). Both sides run in every iteration, taking
// turns at going first (SideBySide.h), so a change of the machine's load favours neither; the
// counter download_speed is curl's time over Download's. Run through
//   bash scripts/in-net-namespace.sh build/release/bench/bench_DownloadNginx
// elsewhere every benchmark reports that it needs the namespace. Goal: download_speed at least
// 0.8, for the bytes of the big file and for the small files per second.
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
#include "SideBySide.h"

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

// Fetches count files, by Download or by curl, each expected of size bytes.
void Fetch(benchmark::State &state, CURL *curl, size_t count, size_t size, const char *path) {
  for (size_t i = 0; i < count; i++) {
    const std::string url = "http://127.0.0.3/" + std::string(path) + (count > 1 ? std::to_string(i) : "");
    if ((curl ? FetchCurl(curl, url) : FetchDownload(url)) != size) state.SkipWithError("wrong size");
  }
}

void FetchBoth(benchmark::State &state, size_t count, size_t size, const char *path) {
  if (!Ready(state)) return;
  CURL *curl = curl_easy_init();
  XNBench::SideBySide(
      state, [&] { Fetch(state, curl, count, size, path); }, [&] { Fetch(state, nullptr, count, size, path); }, "curl_ms",
      "download_ms", "download_speed");
  curl_easy_cleanup(curl);
  state.SetBytesProcessed(int64_t(state.iterations() * count * size * 2));
}

void DownloadBig(benchmark::State &state) { FetchBoth(state, 1, BIG, "big"); }
void DownloadSmallFiles(benchmark::State &state) { FetchBoth(state, SMALL_FILES, SMALL, "small/"); }
BENCHMARK(DownloadBig)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DownloadSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);  // the load changes within seconds

// What a Download paid before its first byte when each started a worker thread of its own
// (started and ended), against what it pays borrowing a parked one: thread_vs_borrowed is the
// first's time over the second's.
XN::Bool ReturnFalse(XN::Thread &) { return false; }
void DownloadThreadStart(benchmark::State &state) {
  XN::Thread worker;
  XNBench::SideBySide(
      state,
      [&] {
        worker.create(ReturnFalse);
        worker.del();
      },
      [&] {
        worker.borrow(ReturnFalse);
        worker.del();
      },
      "thread_ms", "borrowed_ms", "thread_vs_borrowed");
}
BENCHMARK(DownloadThreadStart)->UseRealTime();
}  // namespace
