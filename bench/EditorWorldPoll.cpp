// What the main window's world poll adds to a frame: the editor's link asks the fake world
// editor (tests/support/FakeWorldEditor.h, on a thread of this process over ::1) for the open
// world (command 19) and then that world's area resolution (command 22), as every frame does
// while a world is open. BM_PlainPingPong is its yardstick: the same exchange of bytes over a
// plain loopback TCP connection (blocking send(2) and recv(2), Nagle off on both ends, an echo
// thread answering), the frames' sizes of the link: 2 bytes out and 18 back, then 18 out and 6
// back. Each reports the median and the 99th percentile of its iterations in microseconds.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "EditorInterface.h"
#include "support/FakeWorldEditor.h"

using namespace XN;

namespace {
// Sizes of the link's frames (size prefix, command byte, payload).
constexpr size_t PollSizes[4] = {2, 18, 18, 6};  // 19 out, its answer, 22 out, its answer

// The median and the 99th percentile of the samples (microseconds) as the benchmark's counters.
void ReportPercentiles(benchmark::State &state, std::vector<double> &samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_EditorWorldPoll(benchmark::State &state) {
  XNTest::FakeWorldEditor peer;
  XNTest::FakeWorldEditorSettings settings;
  settings.world.i[0] = 0x51;
  std::string error;
  if (!peer.start(settings, error)) {
    state.SkipWithError(("no fake world editor: " + error).c_str());
    return;
  }
  EditorInterface link;
  Str message;
  if (!link.connect(message, 2000)) {
    state.SkipWithError("the link did not connect");
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    UID world;
    if (link.curWorld(world).valid()) benchmark::DoNotOptimize(link.worldValue(world));
    samples.push_back(MicrosecondsSince(start));
  }
  if (!link.connected()) state.SkipWithError("the link dropped");
  ReportPercentiles(state, samples);
}
BENCHMARK(BM_EditorWorldPoll)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Exactly n bytes each way; false when the connection ends first.
bool PollSend(int fd, const unsigned char *data, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = send(fd, data + done, n - done, MSG_NOSIGNAL);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}
bool PollReceive(int fd, unsigned char *data, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = recv(fd, data + done, n - done, 0);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}
void NoDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

void BM_PlainPingPong(benchmark::State &state) {
  const int listener = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  socklen_t length = sizeof(address);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
    if (listener >= 0) close(listener);
    state.SkipWithError("no listener on ::1");
    return;
  }
  // The far end answers each request with its reply's size.
  std::thread echo([listener] {
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    NoDelay(fd);
    unsigned char buffer[32] = {};
    for (;;) {
      if (!PollReceive(fd, buffer, PollSizes[0]) || !PollSend(fd, buffer, PollSizes[1])) break;
      if (!PollReceive(fd, buffer, PollSizes[2]) || !PollSend(fd, buffer, PollSizes[3])) break;
    }
    close(fd);
  });
  const int client = socket(AF_INET6, SOCK_STREAM, 0);
  const bool connected = client >= 0 && connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
  if (connected) NoDelay(client);
  unsigned char buffer[32] = {};
  std::vector<double> samples;
  for (auto _ : state) {
    if (!connected) break;
    const auto start = std::chrono::steady_clock::now();
    PollSend(client, buffer, PollSizes[0]);
    PollReceive(client, buffer, PollSizes[1]);
    PollSend(client, buffer, PollSizes[2]);
    PollReceive(client, buffer, PollSizes[3]);
    samples.push_back(MicrosecondsSince(start));
  }
  if (!connected) state.SkipWithError("no connection to ::1");
  if (client >= 0) close(client);
  shutdown(listener, SHUT_RDWR);
  close(listener);
  echo.join();
  ReportPercentiles(state, samples);
}
BENCHMARK(BM_PlainPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);
}  // namespace
