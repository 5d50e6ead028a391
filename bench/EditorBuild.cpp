// The editor's "Build" of the default area range (16 areas at area resolution 64: planes of
// 253 x 253, heightmaps of 65 x 65, material maps of 64 x 64) sent to the fake world editor
// (tests/support/FakeWorldEditor.h, on a thread of this process over ::1), against the same work
// done with the libraries directly: the noise library's plane builder and gradient renderer,
// the heights weighted, filtered and scaled and the colours turned into weights with the
// engine's 6 x 6 filter, the same images written into a buffer, and each area's bytes sent over
// a plain loopback TCP connection (blocking send(2), a 4-byte size, a 2-byte answer from a
// thread that reads the whole message). Both sides spread the areas over the same threads and
// run in every iteration, taking turns at going first; the counters give each side's mean time
// and their ratio. The argument
// is the thread count (2, and every thread the process may use).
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

#include "BenchAreaPlane.h"
#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "platform/CPU.h"
#include "support/FakeWorldEditor.h"
#include "thread/ParallelCall.h"

using namespace XN;

namespace {
constexpr Int BuildN = 64, BuildSide = 4 * BuildN - 3, BuildR = BuildN + 1;

// One area of the direct side: its images as the world editor receives them.
struct DirectArea {
  Image heights, index, weights;
};

struct DirectBuild {
  const Editor::BuildAreasWin &win;
  Int threads_per_area;
  DirectArea areas[16];
};

void DirectBuildArea(Int i, Ptr user, Int) {
  DirectBuild &b = *static_cast<DirectBuild *>(user);
  DirectArea &out = b.areas[i];
  const std::vector<Dbl> values = BenchAreaPlane(b.win, i / 4, i % 4, BuildSide, b.threads_per_area);
  Image height_colors, colors, weighted(BuildSide, BuildSide, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  BenchAreaColors(b.win.height_gradient, values, BuildSide, b.threads_per_area, height_colors);
  BenchAreaColors(b.win.color_gradient, values, BuildSide, b.threads_per_area, colors);
  for (Int p = 0; p < BuildSide * BuildSide; p++) {
    const Byte *c = height_colors.data() + size_t(p) * 4;
    reinterpret_cast<Flt *>(weighted.data())[p] = (0.14f * c[0] + 0.125f * (c[1] + c[2]) + 0.17f * c[3]) / 255;
  }

  out.heights.createTry(BuildR, BuildR, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  Flt *h = reinterpret_cast<Flt *>(out.heights.data());
  std::fill(h, h + BuildR * BuildR, 1024.0f);
  const Flt side = Flt(BuildSide), ht = 1.0f / Flt(BuildN - 1), ct = 1.0f / Flt(BuildN);
  for (Int y = 0; y < BuildN; y++)
    for (Int x = 0; x < BuildN; x++) h[y * BuildR + x] = -80 + 80 * std::clamp(weighted.pixelF6x6(Flt(x) * ht * side, (1 - Flt(y) * ht) * side), 0.0f, 1.0f);

  out.index.createTry(BuildN, BuildN, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  out.weights.createTry(BuildN, BuildN, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < BuildN; y++)
    for (Int x = 0; x < BuildN; x++) {
      const Vec4 f = colors.colorF6x6(Flt(x) * ct * side, (1 - Flt(y) * ct) * side);
      Flt w[4] = {f.x, f.y, f.z, f.w};
      std::swap(*std::min_element(w, w + 4), w[3]);
      const Flt sum = w[0] + w[1] + w[2];
      Byte *index = out.index.data() + y * out.index.pitch() + x * 3, *weight = out.weights.data() + y * out.weights.pitch() + x * 3;
      for (Int k = 0; k < 3; k++) {
        index[k] = 0;  // the slots are empty: every index names the empty material
        weight[k] = Byte(std::clamp(Int((sum != 0 ? w[k] / sum : w[k]) * 255 + 0.5f), 0, 255));
      }
    }
}

bool BuildSendAll(int fd, const void *data, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = send(fd, static_cast<const char *>(data) + done, n - done, MSG_NOSIGNAL);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}
bool BuildReceiveAll(int fd, void *data, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = recv(fd, static_cast<char *>(data) + done, n - done, 0);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}

// A loopback connection to a thread that reads each sized message whole and answers 2 bytes.
struct PlainSink {
  int listener = -1, client = -1;
  std::thread reader;

  bool start() {
    listener = socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    socklen_t length = sizeof(address);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) || listen(listener, 1) ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length))
      return false;
    reader = std::thread([this] {
      const int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
      std::vector<char> body;
      for (uint32_t size; BuildReceiveAll(fd, &size, 4);) {
        body.resize(size);
        const char ok[2] = {33, 1};
        if (!BuildReceiveAll(fd, body.data(), size) || !BuildSendAll(fd, ok, 2)) break;
      }
      close(fd);
    });
    client = socket(AF_INET6, SOCK_STREAM, 0);
    if (client < 0 || connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address))) return false;
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return true;
  }
  // The message sized, sent, and its answer read.
  bool send(const File &message) {
    const uint32_t size = uint32_t(message.size());
    char answer[2];
    return BuildSendAll(client, &size, 4) && BuildSendAll(client, message.memData(), size) && BuildReceiveAll(client, answer, 2);
  }
  ~PlainSink() {
    if (client >= 0) close(client);
    if (listener >= 0) {
      shutdown(listener, SHUT_RDWR);
      close(listener);
    }
    if (reader.joinable()) reader.join();
  }
};

// The direct side's request of an area: what command 33 carries.
void DirectMessage(const DirectArea &area, Int i, File &f) {
  f.writeMem();
  f.putByte(33);
  UID world{};
  world.i[0] = 0x5EED;
  f.put(world);
  f.putVarInt(i / 4);
  f.putVarInt(i % 4);
  f.putByte(0);
  area.heights.save(f);
  f.putVarUInt(0);
  area.index.save(f);
  area.weights.save(f);
  f.putVarUInt(0);
  f.putVarUInt(1);
  f.put(UID{});
}

void BM_EditorBuildPaired(benchmark::State &state) {
  const Int threads = state.range(0) ? Int(state.range(0)) : Int(Cpu.threads);
  XNTest::FakeWorldEditor peer;
  XNTest::FakeWorldEditorSettings settings;
  settings.world.i[0] = 0x5EED;
  settings.areaResolution = BuildN;
  std::string error;
  Str message;
  PlainSink sink;
  if (!peer.start(settings, error) || !Editor::Link.connect(message, 2000) || !sink.start()) {
    state.SkipWithError("no fake world editor, link or plain connection on ::1");
    return;
  }
  const UInt cpu_threads = Cpu.threads;
  Cpu.threads = UInt(threads);
  {
    Editor::BuildAreasWin win;
    BenchHills(win);
    win.world = settings.world;
    win.area_resolution = BuildN;
    win.height_range.text = u"-80,0";
    for (Dbl p : {-1.0, 0.0, 1.0}) win.height_gradient.New() = noise::Gradient{p, Color(Byte(127 + 127 * p), 200, 60, 255)};
    for (Dbl p : {-1.0, -0.2, 0.4, 1.0}) win.color_gradient.New() = noise::Gradient{p, Color(30, Byte(127 + 100 * p), 90, 255)};
    DirectBuild direct{win, std::max(1, threads / std::min(16, threads)), {}};
    double editor_s = 0, direct_s = 0;
    bool sent = true;
    const auto timed = [](auto &&work) {
      const auto start = std::chrono::steady_clock::now();
      work();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto editor = [&] { win.build(); };
    const auto plain = [&] {
      ParallelCall(16, DirectBuildArea, &direct, threads);
      for (Int i = 0; i < 16; i++) {
        File f;
        DirectMessage(direct.areas[i], i, f);
        sent &= sink.send(f);
      }
    };
    bool editor_first = true;  // the sides take turns at going first
    for (auto _ : state) {
      if (editor_first) {
        editor_s += timed(editor);
        direct_s += timed(plain);
      } else {
        direct_s += timed(plain);
        editor_s += timed(editor);
      }
      editor_first = !editor_first;
    }
    if (!sent || peer.commands().size() != size_t(16 * state.iterations())) state.SkipWithError("a Build or a plain send failed");
    state.counters["editor_ms"] = editor_s * 1000 / double(state.iterations());
    state.counters["direct_ms"] = direct_s * 1000 / double(state.iterations());
    state.counters["editor_vs_direct"] = editor_s / direct_s;
    state.counters["threads"] = threads;
  }
  Cpu.threads = cpu_threads;
  Editor::Link.connection.del();
}
BENCHMARK(BM_EditorBuildPaired)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
}  // namespace
