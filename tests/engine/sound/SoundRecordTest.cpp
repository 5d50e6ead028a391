// Sound capture: the buffer's size and the formats refused, the data handed over in order
// across the looping buffer's end, captures side by side on one device and a device that goes
// away (the null capture on the hand-moved clock), a recording through SDL's disk driver
// compared with its file, and captures made and deleted while the sound thread polls.
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/sound/AudioDriver.h"
#include "engine/sound/SoundCoreFixture.h"
#include "hash/MD5.h"
#include "sound/Sound.h"
#include "sound/SoundNullCapture.h"
#include "sound/SoundRecord.h"
#include "support/FinishesInTime.h"

using namespace XN;

namespace {
// Keeps every byte handed over and the size of each call.
struct KeptRecord : SoundRecord {
  std::vector<Byte> bytes;
  std::vector<Int> calls;
  std::thread::id thread;
  ~KeptRecord() override { del(); }  // before the members receive writes go
  void receive(CPtr data, Int size) override {
    const Byte *b = static_cast<const Byte *>(data);
    bytes.insert(bytes.end(), b, b + size);
    calls.push_back(size);
    thread = std::this_thread::get_id();
  }
};

struct Capture : XNTest::SoundCoreTest {
  SoundNullCapture null;
  void SetUp() override {
    SoundCoreTest::SetUp();
    null.names.add("Mic");
    SoundCaptureUse(&null);
  }
  void TearDown() override {
    SoundCaptureUse(nullptr);
    SoundCoreTest::TearDown();
  }
  static bool Listed(const SoundRecord &r) {
    int n = 0;
    for (SoundRecord *p : SoundRecords) n += p == &r;
    return n == 1;
  }
  // Whether bytes count up from first.
  static bool Counting(const std::vector<Byte> &bytes, size_t first = 0) {
    for (size_t i = 0; i < bytes.size(); i++)
      if (bytes[i] != Byte(first + i)) return false;
    return true;
  }
};

struct SoundRecordThreaded : Capture {};

void ShutSoundNow(int &) { ShutSound(); }
}  // namespace

TEST_F(Capture, BufferSizesAndRefusedFormats) {
  KeptRecord r;
  EXPECT_EQ(r.cursor(), 0);
  ASSERT_TRUE(r.create(nullptr, 16, 2, 44100));
  EXPECT_EQ(r.bufferSize, 4 * 4586);  // 18344 bytes
  EXPECT_TRUE(Listed(r));
  ASSERT_TRUE(r.create(nullptr, 8, 1, 8000));  // again: the old recording goes first
  EXPECT_EQ(r.bufferSize, 832);
  EXPECT_TRUE(Listed(r));
  struct Bad {
    Int bits, channels, frequency;
  };
  for (const Bad &b : {Bad{24, 2, 44100}, Bad{16, 3, 44100}, Bad{12, 1, 8000}, Bad{16, 0, 8000}, Bad{16, 2, 0},
                       Bad{16, 2, 192001}, Bad{8, 1, -5}}) {
    EXPECT_FALSE(r.create(nullptr, b.bits, b.channels, b.frequency)) << b.bits << " " << b.channels << " " << b.frequency;
    EXPECT_EQ(r.bufferSize, 0);
    EXPECT_EQ(SoundRecords.elms(), 0);
  }
  SoundRecordDevice missing;
  missing.name = "Gone";
  missing.id.randomize();
  EXPECT_FALSE(r.create(&missing, 16, 2, 44100));
  EXPECT_EQ(SoundRecords.elms(), 0);
  EXPECT_TRUE(r.create(nullptr, 16, 1, 9));  // the lowest frequencies keep a frame
  EXPECT_EQ(r.bufferSize, 2);
}

TEST_F(Capture, HandsOverInOrderAcrossTheBuffersEnd) {
  KeptRecord r;
  ASSERT_TRUE(r.create(nullptr, 16, 2, 44100));
  r.update();
  EXPECT_TRUE(r.calls.empty());  // nothing recorded yet
  advance(0.05);                 // 2205 frames: 8820 bytes
  EXPECT_EQ(r.cursor(), 8820);
  r.update();
  advance(0.05);
  r.update();
  EXPECT_EQ(r.calls, (std::vector<Int>{8820, 8820}));
  EXPECT_EQ(r.readPos, 17640);
  advance(0.05);  // the cursor wraps to 26460 - 18344 = 8116
  r.update();
  EXPECT_EQ(r.calls, (std::vector<Int>{8820, 8820, 18344 - 17640, 8116}));
  EXPECT_EQ(r.readPos, 8116);
  EXPECT_EQ(r.bytes.size(), 26460u);
  EXPECT_TRUE(Counting(r.bytes));  // the buffer's tail, then its start
  r.del();
  EXPECT_EQ(r.readPos, 0);
  EXPECT_EQ(r.bufferSize, 0);
  EXPECT_EQ(r.cursor(), 0);
}

TEST_F(Capture, CapturesSideBySideAndADeviceThatGoes) {
  Memc<SoundRecordDevice> devices;
  SoundRecord::devices(devices);
  ASSERT_EQ(devices.elms(), 2);
  EXPECT_EQ(devices[0].id, UIDZero);  // the default device
  UID mic;
  const MD5Digest digest = MD5Mem("Mic", 3);
  std::copy(digest.b, digest.b + 16, mic.b);
  EXPECT_EQ(devices[1].id, mic);

  KeptRecord a, b, c;
  ASSERT_TRUE(a.create(&devices[1], 16, 1, 8000));
  ASSERT_TRUE(b.create(&devices[1], 16, 1, 8000));
  ASSERT_TRUE(c.create(&devices[0], 8, 1, 8000));
  EXPECT_EQ(null.opened, 3);
  EXPECT_TRUE(Listed(a) && Listed(b) && Listed(c));
  advance(0.01);
  SoundUpdate();  // a pass polls every capture
  EXPECT_EQ(a.bytes.size(), 160u);
  EXPECT_EQ(b.bytes.size(), 160u);
  EXPECT_EQ(c.bytes.size(), 80u);
  a.del();
  EXPECT_FALSE(Listed(a));
  EXPECT_TRUE(Listed(b));
  advance(0.01);
  SoundUpdate();
  EXPECT_EQ(a.bytes.size(), 160u);
  EXPECT_EQ(b.bytes.size(), 320u);
  EXPECT_TRUE(Counting(b.bytes));

  null.gone = "Mic";  // unplugged: its captures stop quietly, the default one goes on
  advance(0.01);
  SoundUpdate();
  EXPECT_EQ(b.bytes.size(), 320u);
  EXPECT_EQ(c.bytes.size(), 240u);
  EXPECT_FALSE(a.create(&devices[1], 16, 1, 8000));
}

TEST(SoundRecordSdl, DiskDriverRecordingMatchesItsFile) {
  XNTest::TempFolder folder;
  const std::string in = folder / "in.raw";
  std::vector<Byte> pattern(88200);  // 0.5 s of 16-bit stereo at 44100 Hz
  for (size_t i = 0; i < pattern.size(); i += 2) {
    const Short s = Short((i * 37) % 65536 - 32768);
    pattern[i] = Byte(s), pattern[i + 1] = Byte(UShort(s) >> 8);
  }
  XNTest::WriteBytes(in, pattern);
  XNTest::AudioDriver disk("disk");
  setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
  setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
  KeptRecord r;
  const bool created = r.create(nullptr, 16, 2, 44100);
  unsetenv("SDL_DISKAUDIOFILEIN");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_TRUE(created);
  for (int i = 0; i < 1000 && r.bytes.size() < pattern.size(); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    r.update();
  }
  ASSERT_GE(r.bytes.size(), pattern.size());
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), r.bytes.begin()));
}

TEST_F(SoundRecordThreaded, CreatedAndDeletedWhileTheSoundThreadPolls) {
  ASSERT_TRUE(InitSound());
  KeptRecord kept;
  ASSERT_TRUE(kept.create(nullptr, 16, 2, 44100));
  // The clock moves 90 ms in all, less than the 104 ms the capture buffer holds: however late the
  // sound thread gets its turns on a loaded machine, nothing kept records is overwritten before
  // it is handed over.
  for (int i = 0; i < 300; i++) {
    KeptRecord passing;
    ASSERT_TRUE(passing.create(nullptr, 8, 1 + i % 2, 8000 + i));
    advance(0.0003);
    if (i % 10 == 0) {
      SoundThreadWake();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool polled = false;
  for (int i = 0; i < 2000 && !polled; i++) {
    SoundThreadWake();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SyncLocker lock(SoundLock);
    polled = !kept.bytes.empty();
  }
  EXPECT_TRUE(polled);
  EXPECT_TRUE(XNTest::FinishesInTime(new int(0), ShutSoundNow));
  SyncLocker lock(SoundLock);
  EXPECT_NE(kept.thread, std::this_thread::get_id());  // handed over on the sound thread
  EXPECT_TRUE(Counting(kept.bytes));
  EXPECT_EQ(SoundRecords.elms(), 1);
}
