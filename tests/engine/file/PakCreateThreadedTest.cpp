// Pak::create with its worker pool: the bytes do not depend on the number of workers, the
// memory the workers hold stays within the budget, and a stop ends workers waiting for memory.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PakCreateSupport.h"

using namespace XN;
using namespace XNTest;

namespace {
// Half noise, half a run: zlib keeps a little over half of it.
Bytes HalfNoise(size_t n, UInt seed) {
  Bytes b(n, 'r');
  for (size_t k = 0; k < n / 2; k++) b[k] = Byte((seed = seed * 1664525u + 1013904223u) >> 24);
  return b;
}

// When the first entry is being enciphered, holds the writer until the workers have no memory
// left for another entry (bounded, so a fault cannot hang the test), or asks to stop.
struct HoldFirstEntry : PositionCipher {
  FixedCreateCalls *calls = nullptr;
  Long full_at = 0;
  PakProgress *stop = nullptr;
  int starts = 0;
  bool filled = false;
  void encrypt(Ptr dest, CPtr src, Int size, Int offset) override {
    if (!offset && ++starts == 2) {
      if (stop) {
        stop->stop = true;
      } else if (calls) {
        for (int i = 0; i < 6000 && !filled; i++) {
          filled = calls->held.load() > full_at;
          if (!filled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
    }
    PositionCipher::encrypt(dest, src, size, offset);
  }
};
}  // namespace

TEST(PakCreateThreaded, EightWorkersWriteTheBytesOfOne) {
  TempFolder tmp;
  PakContents made = MakeSourceTree(tmp / "src", 40, 4, 150000);
  Bytes first;
  for (int workers : {1, 8}) {
    SCOPED_TRACE(workers);
    FixedCreateCalls calls;
    calls.memory = MemoryForWorkers(workers);
    calls.processors = 8;
    UsingCreateCalls using_calls(calls);
    Pak pak, back;
    Str error;
    std::string name = tmp / ("w" + std::to_string(workers) + ".pak");
    ASSERT_TRUE(CreateFromFolder(pak, tmp / "src", name, &error)) << Narrow(error);
    ASSERT_TRUE(back.load(Name(name)));
    ExpectSameContents(ReadBack(back), made);
    if (first.empty()) {
      first = ReadBytes(name);
    } else {
      EXPECT_EQ(ReadBytes(name), first);
    }
  }
}

TEST(PakCreateThreaded, HeldMemoryStaysWithinTheBudget) {
  TempFolder tmp;
  constexpr size_t EntrySize = 256 << 10;
  std::filesystem::create_directories(tmp / "src");
  for (int i = 0; i < 40; i++) WriteBytes(tmp / ("src/e" + std::to_string(100 + i) + ".dat"), HalfNoise(EntrySize, UInt(i)));
  for (int workers : {1, 2}) {
    SCOPED_TRACE(workers);
    FixedCreateCalls calls;
    // One worker: a budget far below the data; two: the least that allows two.
    calls.memory = workers == 1 ? 4 << 20 : MemoryForWorkers(2);
    calls.processors = 4;
    UsingCreateCalls using_calls(calls);
    HoldFirstEntry cipher;
    if (workers == 1) cipher.calls = &calls;  // two workers have room for every entry
    cipher.full_at = Long(calls.memory) - Long(EntrySize);
    Pak pak;
    Str error;
    ASSERT_TRUE(CreateFromFolder(pak, tmp / "src", tmp / "m.pak", &error, PAK_SHORTEN, &cipher)) << Narrow(error);
    if (workers == 1) {
      EXPECT_TRUE(cipher.filled);  // the workers ran ahead until the budget stopped them
    }
    EXPECT_LE(calls.peak.load(), Long(calls.memory) + Long(EntrySize));  // only the writer's entry overdraws
  }
}

TEST(PakCreateThreaded, StopEndsWorkersWaitingForMemory) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "src");
  for (int i = 0; i < 30; i++) WriteBytes(tmp / ("src/e" + std::to_string(100 + i) + ".dat"), HalfNoise(128 << 10, UInt(i)));
  FixedCreateCalls calls;
  calls.memory = 2 << 20;
  UsingCreateCalls using_calls(calls);
  PakProgress progress;
  HoldFirstEntry cipher;
  cipher.stop = &progress;
  Pak pak;
  Str error;
  EXPECT_FALSE(CreateFromFolder(pak, tmp / "src", tmp / "s.pak", &error, PAK_SHORTEN, &cipher, &progress));
  EXPECT_EQ(Chars(error), u"Stopped on user request");
  EXPECT_FALSE(std::filesystem::exists(tmp / "s.pak"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "s.pak@new"));
}
