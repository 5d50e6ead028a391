// Video opened and played on llvmpipe (its planes are GL textures): the format each fixture gives, the planes'
// sizes and colours, frame timing (repeated and jumping times, looping), the end of a video and
// the files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "gl/GlImageDevice.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "platform/UID.h"
#include "string/Str.h"
#include "support/GlTest.h"
#include "support/SoundFixtures.h"
#include "support/VideoFixtures.h"
#include "video/Video.h"
#include "video/VideoCodec.h"

namespace {
using XN::Byte;
using XN::Image;
using XN::Video;
using XNTest::Bytes;

enum class VideoDecodeKind { VP9, VP8, Theora };

// Theora is written as Ogg and both other kinds as WebM, where a false flag gives the VP8 track
// that the refusal test needs. The default 50 frames last 2 s at 25 frames a second.
Bytes VideoDecodeFile(VideoDecodeKind kind, int w, int h, int frames = 50) {
  return kind == VideoDecodeKind::Theora ? XNTest::VideoOgg(w, h, frames) : XNTest::VideoWebm(kind == VideoDecodeKind::VP9, w, h, frames);
}

// The value of an L8 image at (x, y).
int VideoDecodeAt(const Image &image, int x, int y) {
  // Gives -1 when the image cannot be locked, a value that no byte of the plane can have.
  if (!image.lockRead()) return -1;
  // Rows lie pitch() bytes apart, which may be more than the width, so the offset must not be
  // worked out from size().x.
  const int v = image.data()[size_t(y) * image.pitch() + size_t(x)];
  image.unlockRead();
  return v;
}

// The column of the moving square's left edge in the Y plane's first row (dark where the bars
// below are not), -1 without one.
int VideoDecodeSquareX(const Image &y) {
  // Two dark neighbours are needed, so a lone dark pixel does not count. The pixel at three
  // quarters of the height must be light, or a dark bar could be taken for the square. The loop
  // ends one column early because it reads x + 1.
  for (int x = 0; x + 1 < y.size().x; x++)
    if (VideoDecodeAt(y, x, 0) < 60 && VideoDecodeAt(y, x + 1, 0) < 60 && VideoDecodeAt(y, x + 1, y.size().y * 3 / 4) > 60) return x;
  return -1;
}

// Gives each test a GL image device in use and a temporary folder for its video files. The device
// lives between the base class's SetUp and TearDown, since it works on the GL set up there.
class VideoDecode : public XNTest::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it is checked again here.
    // device_ then stays null, which TearDown allows for.
    if (IsSkipped()) return;
    device_ = std::make_unique<XN::GlImageDevice>();
    XN::ImageDeviceUse(device_.get());
  }
  void TearDown() override {
    if (device_) {
      // Taken out of use before it is destroyed, so that the image code does not keep a pointer to
      // a dead device.
      XN::ImageDeviceUse(nullptr);
      device_.reset();
    }
    GlTest::TearDown();
  }
  XN::Str write(const std::string &name, const Bytes &bytes) { return folder.file(name, bytes); }
  XNTest::TempFolder folder;
  std::unique_ptr<XN::GlImageDevice> device_;
};

TEST_F(VideoDecode, EachFixtureGivesItsFormatPlanesAndBars) {
  for (const XNTest::VideoFixtureCase &c : XNTest::VideoFixtureCases) {
    const bool vp9 = c.vp9;
    SCOPED_TRACE(c.name());
    Video video;
    ASSERT_TRUE(video.create(write("bars", c.file(50))));
    EXPECT_EQ(video.codec(), vp9 ? XN::VIDEO_VP9 : XN::VIDEO_THEORA);
    EXPECT_STREQ(video.codecName(), vp9 ? "VP9" : "Theora");
    EXPECT_EQ(video.width(), c.w);
    EXPECT_EQ(video.height(), c.h);
    EXPECT_FLOAT_EQ(video.fps(), 25);
    if (vp9) {
      EXPECT_EQ(video.bitRate(), 0);
    } else {
      EXPECT_EQ(video.bitRate(), 400000);
    }
    ASSERT_TRUE(video.update(0));
    EXPECT_EQ(video.imageY().size().x, c.w);
    EXPECT_EQ(video.imageY().size().y, c.h);
    for (const Image *uv : {&video.imageU(), &video.imageV()}) {
      // The colour planes are half as large each way, rounded up so that an odd size keeps its
      // last column or row: a width of 65 would give 33.
      EXPECT_EQ(uv->size().x, (c.w + 1) / 2);
      EXPECT_EQ(uv->size().y, (c.h + 1) / 2);
    }
    for (int bar = 0; bar < XNTest::VideoBarCount; bar++) {
      SCOPED_TRACE("bar " + std::to_string(bar));
      const XNTest::VideoYuv want = XNTest::VideoBarYuv(bar);
      // Samples the middle of each bar, away from the edges where lossy coding mixes neighbouring
      // colours; the tolerance of 10 allows for the remaining error. The colour planes are read at
      // half these coordinates because they are half the size.
      const int x = XNTest::VideoBarCentre(bar, c.w), y = c.h * 3 / 4;
      EXPECT_NEAR(VideoDecodeAt(video.imageY(), x, y), want.y, 10);
      EXPECT_NEAR(VideoDecodeAt(video.imageU(), x / 2, y / 2), want.u, 10);
      EXPECT_NEAR(VideoDecodeAt(video.imageV(), x / 2, y / 2), want.v, 10);
    }
    EXPECT_EQ(VideoDecodeSquareX(video.imageY()), 0);  // the first frame's square, at the top left
  }
}

TEST_F(VideoDecode, RefusedFilesLeaveTheVideoEmpty) {
  Video video;
  // An empty name or id is no failure: create gives true, but there is nothing to play, so update
  // gives false.
  EXPECT_TRUE(video.create(XN::Str()));
  EXPECT_FALSE(video.playing());
  EXPECT_TRUE(video.create(XN::UID()));
  EXPECT_FALSE(video.update(1));
  struct Case {
    const char *name;
    Bytes bytes;
  };
  const Bytes webm = VideoDecodeFile(VideoDecodeKind::VP9, 64, 48, 10), ogg = VideoDecodeFile(VideoDecodeKind::Theora, 64, 48, 10);
  const Case cases[] = {
      {"a VP8 track", VideoDecodeFile(VideoDecodeKind::VP8, 64, 48, 10)},
      {"Ogg Vorbis", XNTest::VorbisFile(XNTest::Sine(4800, 1, 48000, 440), 1, 48000)},
      {"WebM headers only", Bytes(webm.begin(), webm.begin() + 120)},
      {"Theora headers cut", Bytes(ogg.begin(), ogg.begin() + 100)},
      {"no file", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A good video is opened first in each round, so the checks below show that a refused create
    // also clears the codec, size and picture of the one before.
    ASSERT_TRUE(video.create(write("ok", ogg)));
    const XN::Str name = c.bytes.empty() ? XN::Str((folder / "missing").c_str()) : write("refused", c.bytes);
    EXPECT_FALSE(video.create(name, true, true));
    EXPECT_FALSE(video.playing());
    EXPECT_EQ(video.codec(), 0);
    EXPECT_EQ(video.width(), 0);
    // Looping was asked for in the refused call, and must not stay set.
    EXPECT_FALSE(video.loop());
    EXPECT_EQ(video.imageY().size().x, 0);
    EXPECT_FALSE(video.update(1));
  }
}

TEST_F(VideoDecode, UpdatesDecodeTheFramesDueAndShowTheLast) {
  for (VideoDecodeKind kind : {VideoDecodeKind::VP9, VideoDecodeKind::Theora}) {
    SCOPED_TRACE(kind == VideoDecodeKind::VP9 ? "VP9" : "Theora");
    Video video;
    ASSERT_TRUE(video.create(write("play", VideoDecodeFile(kind, 64, 48))));
    // Times that are not finite are turned down before any decoding, so the count is still 0 when
    // the real times start.
    EXPECT_FALSE(video.update(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(video.update(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(video.decodedFrames(), 0);
    ASSERT_TRUE(video.update(0.5f));
    const XN::Long at = video.decodedFrames();
    EXPECT_EQ(at, 13);  // the frames ending at 0.04 ... 0.52 s: the one showing at 0.5 s is the 13th
    // Asking for the same time again succeeds without decoding, as the frame due is already
    // showing.
    EXPECT_TRUE(video.update(0.5f));
    EXPECT_EQ(video.decodedFrames(), at);
    ASSERT_TRUE(video.update(1.5f));
    // A jump of 1 s decodes the 25 frames on the way too, 38 in all. The last is frame 37 counted
    // from 0, which shows from 1.48 to 1.52 s; the square's place and the next time below follow
    // from that.
    EXPECT_EQ(video.decodedFrames(), at + 25);
    EXPECT_EQ(VideoDecodeSquareX(video.imageY()), XNTest::VideoSquareX(37, 64, 48));
    EXPECT_FLOAT_EQ(video.nextTime(), 1.52f);
  }
}

TEST_F(VideoDecode, EndsQuietlyKeepingTheLastPicture) {
  const Bytes ogg = VideoDecodeFile(VideoDecodeKind::Theora, 64, 48);
  struct Case {
    const char *name;
    Bytes bytes;
    bool ended;  // ends before 2 s
  };
  // The cut Ogg has the length of a 25-frame file less 20 bytes, so the last of those frames, 24
  // counted from 0, is incomplete.
  const Case cases[] = {
      {"VP9 to its end", VideoDecodeFile(VideoDecodeKind::VP9, 64, 48), false},
      {"VP9 with frame 30 damaged", XNTest::VideoWebm(true, 64, 48, 50, 30), true},
      {"Theora to its end", ogg, false},
      {"Ogg cut inside frame 24", Bytes(ogg.begin(), ogg.begin() + (XNTest::VideoOgg(64, 48, 25).size() - 20)), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Video video;
    ASSERT_TRUE(video.create(write("end", c.bytes)));
    ASSERT_TRUE(video.update(0.2f));
    const XN::Long before = video.decodedFrames();
    // 10 s is far past the 2 s of video, so this one update runs into the end or the damage. Its
    // result is left unchecked; what counts is that playing stops and the picture stays.
    video.update(10);
    EXPECT_FALSE(video.playing());
    EXPECT_FALSE(video.update(11));
    EXPECT_EQ(video.imageY().size().x, 64);
    EXPECT_NE(VideoDecodeSquareX(video.imageY()), -1);
    if (c.ended) {
      EXPECT_LT(video.decodedFrames(), 50);
    } else {
      EXPECT_EQ(video.decodedFrames(), 50);
    }
    // Shows that decoding went on after 0.2 s, so a damaged file still gives the good frames that
    // come before the damage.
    EXPECT_GT(video.decodedFrames(), before);
  }
}

TEST_F(VideoDecode, LoopingKeepsFrameTimesRising) {
  for (VideoDecodeKind kind : {VideoDecodeKind::VP9, VideoDecodeKind::Theora}) {
    SCOPED_TRACE(kind == VideoDecodeKind::VP9 ? "VP9" : "Theora");
    Video video;
    ASSERT_TRUE(video.create(write("loop", VideoDecodeFile(kind, 64, 48)), true));
    float last = -1;
    for (int i = 0; i <= 120; i++) {
      const float t = i * 0.04f + 0.02f;  // halfway through frames, away from their ends
      ASSERT_TRUE(video.update(t)) << t;
      EXPECT_GT(video.nextTime(), t);
      // The times must not fall back where the video starts over, although the frames begin again
      // from the first.
      EXPECT_GE(video.nextTime(), last);
      last = video.nextTime();
    }
    // Each of the 121 updates moves on by one frame. The last is at 4.82 s: two play-throughs of 2
    // s make the time base 4, and the 100 frames in them leave frame 20 of the third.
    EXPECT_EQ(video.decodedFrames(), 121);
    EXPECT_FLOAT_EQ(video.timeBase(), 4);
    EXPECT_EQ(VideoDecodeSquareX(video.imageY()), XNTest::VideoSquareX(20, 64, 48));  // frame 20 of the third play-through
  }
}

TEST_F(VideoDecode, BytesInMemoryPlayAsTheirFile) {
  for (const XNTest::VideoFixtureCase &c : {XNTest::VideoFixtureCases[0], XNTest::VideoFixtureCases[1]}) {
    SCOPED_TRACE(c.name());
    // 25 frames last 1 s, so both videos must loop to reach the second time below.
    const Bytes bytes = c.file(25);
    Video file, memory;
    ASSERT_TRUE(file.create(write("file", bytes), true));
    ASSERT_TRUE(memory.createMem(bytes.data(), XN::Int(bytes.size()), true));
    EXPECT_EQ(memory.codec(), file.codec());
    EXPECT_EQ(memory.width(), file.width());
    EXPECT_EQ(memory.height(), file.height());
    EXPECT_EQ(memory.fps(), file.fps());
    EXPECT_EQ(memory.bitRate(), file.bitRate());
    EXPECT_TRUE(memory.loop());
    for (float t : {0.3f, 1.5f}) {  // the second time in the next play-through
      ASSERT_TRUE(file.update(t));
      ASSERT_TRUE(memory.update(t));
      EXPECT_EQ(memory.decodedFrames(), file.decodedFrames());
      EXPECT_EQ(VideoDecodeSquareX(memory.imageY()), VideoDecodeSquareX(file.imageY()));
    }
  }
  Video video;
  // Null with length 0 counts as an empty video, like an empty name, and gives true. Bytes that
  // hold no playable video are refused instead, and the codec stays 0.
  EXPECT_TRUE(video.createMem(nullptr, 0));
  EXPECT_FALSE(video.playing());
  const Byte noise[64] = {0x1A, 0x45, 0xDF, 0xA3, 'O', 'g', 'g', 'S'};
  EXPECT_FALSE(video.createMem(noise, sizeof(noise)));
  EXPECT_EQ(video.codec(), 0);
}
}  // namespace
