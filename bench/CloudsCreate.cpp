// CloudsCreate growing a 128 x 128 x 128 cloud volume (24 steps, the short form: the growth
// chances everywhere, no blur) on the memory image device, next to a plain nested loop over
// bytes written here with the same neighbour rule and the same random stream (one draw per cell
// for the start, one per cell and step). The engine's figure includes turning the result into
// an L8 volume texture.
#include <benchmark/benchmark.h>

#include <vector>

#include "renderer/Clouds.h"
#include "image/Image.h"
#include "image/MemoryImageDevice.h"
#include "math/Random.h"

using namespace XN;

namespace {
constexpr Int CbSide = 128, CbSteps = 24;

void CloudsCreateEngine(benchmark::State &state) {
  MemoryImageDevice device;
  ImageDeviceUse(&device);
  Image dest;
  for (auto _ : state) {
    GlobalRandom = Random(3, 5);
    if (!CloudsCreate(dest, CbSide, CbSide, CbSide)) return state.SkipWithError("CloudsCreate failed");
  }
  dest.del();
  ImageDeviceUse(nullptr);
}
BENCHMARK(CloudsCreateEngine)->Unit(benchmark::kMillisecond);

// The automaton written out: bits 1 humid, 2 active, 4 cloud; chances 90, 4 and 0.01 percent.
void CloudsPlainLoop(benchmark::State &state) {
  const Int n = CbSide, mask = n - 1;
  std::vector<unsigned char> cur(size_t(n) * n * n), nxt(cur.size()), out(cur.size());
  for (auto _ : state) {
    Random r(3, 5);
    for (unsigned char &c : cur) c = (unsigned char)(r.next() & 7);
    for (Int s = 0; s < CbSteps; s++) {
      for (Int z = 0; z < n; z++)
        for (Int y = 0; y < n; y++)
          for (Int x = 0; x < n; x++) {
            auto at = [&](Int ax, Int ay, Int az) { return cur[(size_t(az & mask) * n + (ay & mask)) * n + (ax & mask)]; };
            unsigned char c = at(x, y, z), o = 0;
            float chance = float(r.next() * (100.0 / 4294967296.0));
            bool act = c & 2, hum = c & 1;
            if ((act || (c & 4)) && chance <= 90.0f) o |= 4;
            if ((hum && !act) || chance <= 4.0f) o |= 1;
            bool around = false;
            if (!act && hum)
              for (Int d : {-2, -1, 1, 2}) around |= ((at(x + d, y, z) | at(x, y + d, z) | at(x, y, z + d)) & 2) != 0;
            if (around || chance <= 0.01f) o |= 2;
            nxt[(size_t(z) * n + y) * n + x] = o;
          }
      cur.swap(nxt);
    }
    for (size_t i = 0; i < cur.size(); i++) out[i] = cur[i] & 4 ? 255 : 0;
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(CloudsPlainLoop)->Unit(benchmark::kMillisecond);
}  // namespace
