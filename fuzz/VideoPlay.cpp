// Video over arbitrary bytes on the memory display (the planes and the video texture are memory
// images). The first byte picks: bit 0 the raw input as the file, else one of two seed files
// (bit 1: Theora in Ogg, else VP9 in WebM; 32 x 24, ten frames) edited by the input's (offset,
// value) triples and, with bit 2, cut after the last edit; bit 3 loops, bit 4 asks for the
// texture. The video is created from memory and updated thirty times, 0.1 s apart (two or three
// frames each). A refused file leaves the video empty with no texture entry; an open one has its
// codec's name; its chroma planes are never larger than its luma plane and match each other;
// the decoded count never falls; once update is false without a decoder it stays false; del
// gives the texture entry back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Require.h"
#include "SeedEdits.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "support/VideoFixtures.h"
#include "video/Video.h"
#include "video/VideoCodec.h"
#include "video/VideoTextures.h"

using namespace XN;

namespace {
struct VideoPlaySeeds {
  MemoryGl gl;
  MemoryImageDevice images;
  XNTest::Bytes files[2];
  VideoPlaySeeds() {
    ImageDeviceUse(&images);
    D.create();
    files[0] = XNTest::VideoWebm(true, 32, 24, 10);
    files[1] = XNTest::VideoOgg(32, 24, 10);
    Require(!files[0].empty() && !files[1].empty());
  }
};

void VideoPlayCheckPlanes(const Video &video) {
  const Image &y = video.imageY(), &u = video.imageU(), &v = video.imageV();
  Require(u.size().x == v.size().x && u.size().y == v.size().y);
  Require(u.size().x <= y.size().x && u.size().y <= y.size().y);
}
}  // namespace

// The seeds and the memory display for the whole run, in a global so the leak checker sees them
// still reachable.
VideoPlaySeeds *VideoPlaySeedFiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  if (!VideoPlaySeedFiles) VideoPlaySeedFiles = new VideoPlaySeeds;
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    file = VideoPlaySeedFiles->files[data[0] >> 1 & 1];
    const size_t last = EditSeed(file, data, size);
    if (data[0] & 4) file.resize(last);
  }
  const Bool loop = (data[0] & 8) != 0, texture = (data[0] & 16) != 0;
  const Int entries = VideoTexturesCount();
  {
    Video video;
    if (!video.createMem(file.data(), Int(file.size()), loop, texture)) {
      Require(!video.playing() && !video.codec() && !video.width() && !video.height() && !video.imageY().size().x);
      Require(VideoTexturesCount() == entries);
    } else if (video.playing()) {
      Require(VideoCodecName(video.codec()) != nullptr);
      Require(VideoTexturesCount() == entries + (texture ? 1 : 0));
      Long decoded = 0;
      Bool ended = false;
      for (Int i = 0; i < 30; i++) {
        const Bool shown = video.update(Flt(i) * 0.1f);
        if (ended) Require(!shown);
        ended = !shown && !video.playing();
        Require(video.decodedFrames() >= decoded);
        decoded = video.decodedFrames();
        VideoPlayCheckPlanes(video);
      }
    }
  }
  Require(VideoTexturesCount() == entries);
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  VideoPlaySeedFiles->gl.clearCalls();
  return 0;
}
