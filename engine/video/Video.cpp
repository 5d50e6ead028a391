/*
 * Plays a video by pulling frames from a decoder until the one due at the caller's time is
 * reached, then copying just the last picture into the plane images. Opening tries VP9 and then
 * Theora on the same file. When no further frame can be had, update drops the decoder and closes
 * the file, while the images stay drawable.
 */
#include "video/Video.h"

#include <cmath>

#include "geometry/Rect.h"
#include "geometry/RectCuts.h"
#include "graphics/ShaderImage.h"
#include "graphics/VtxInd.h"
#include "mesh/Material.h"
#include "platform/UID.h"
#include "shader/MainShader.h"
#include "string/Str.h"
#include "video/VideoCodec.h"
#include "video/VideoTextures.h"
#include "video/VideoTheora.h"
#include "video/VideoVP.h"

namespace XN {
Video::Video() = default;
Video::~Video() { del(); }

const char *Video::codecName() const { return VideoCodecName(format_.codec); }

Video &Video::del() {
  decoder_.reset();
  file_.del();
  imageY_.del();
  imageU_.del();
  imageV_.del();
  // Removing the entry deletes its image, so the pointer is cleared at once and references taken
  // from getTexture end here.
  VideoTextureRemove(textureImage_);
  textureImage_ = nullptr;
  format_ = {};
  loop_ = texture_ = false;
  nextTime_ = timeBase_ = 0;
  decodedFrames_ = 0;
  return *this;
}

Bool Video::open(std::unique_ptr<VideoCodec> decoder) {
  // A decoder tried before may have read part of the file, so each attempt starts from the
  // beginning.
  file_.pos(0);
  format_ = {};
  if (!decoder->create(*this)) return false;
  decoder_ = std::move(decoder);
  return true;
}

Bool Video::start(Bool read, Bool loop, Bool texture) {
  if (!read || (!open(std::make_unique<VP>()) && !open(std::make_unique<Theora>()))) {
    del();
    return false;
  }
  loop_ = loop;
  texture_ = texture;
  if (texture) textureImage_ = &VideoTextureAdd();
  return true;
}

Bool Video::create(const Str &name, Bool loop, Bool texture) {
  del();
  return !name.length() || start(file_.read(name), loop, texture);
}

Bool Video::create(const UID &id, Bool loop, Bool texture) {
  del();
  return !id.valid() || start(file_.read(id), loop, texture);
}

Bool Video::createMem(CPtr data, Int size, Bool loop, Bool texture) {
  del();
  if (!data || size <= 0) return true;
  file_.readMem(data, size);
  return start(true, loop, texture);
}

Bool Video::nextFrame() {
  Flt time = 0;
  Int r = decoder_->nextFrame(*this, time);
  if (r == VideoCodec::FrameEnd && loop_) {
    file_.pos(0);
    // The decoder's times start again with each play-through. If the last frame ended at 10 s and
    // the first new one ends at 0.04 s, nextTime_ becomes 10.04.
    timeBase_ = nextTime_;
    // One restart per call: a stream that ends again at once returns false instead of looping for
    // ever.
    r = decoder_->restart(*this) ? decoder_->nextFrame(*this, time) : VideoCodec::FrameError;
  }
  if (r != VideoCodec::FrameDecoded) return false;
  nextTime_ = timeBase_ + time;
  decodedFrames_++;
  return true;
}

Bool Video::update(Flt time) {
  if (!decoder_ || !std::isfinite(time)) return false;
  if (time < nextTime_) return true;
  // With frames ending at 0.04, 0.08 and 0.12 and time at 0.1, three are decoded and just the
  // third reaches the images.
  Int decoded = 0;
  Bool ok = true;
  while (time >= nextTime_ && (ok = nextFrame())) decoded++;
  // Comes before the reset below, because the decoder still holds the picture.
  if (decoded) decoder_->frameToImages(*this);
  if (!ok) {  // the end without loop, or a damaged frame: the video ends, its last picture stays
    decoder_.reset();
    file_.del();
  }
  return decoded > 0;
}
}  // namespace XN

namespace XN {
// The U and V planes in "Col1" and "Col2" (which materials also use: MaterialClear makes the next
// material set them again) and the technique for the immediate layer's next image.
Bool Video::drawBegin() const {
  if (!imageY_.hw() || !MainShader.shader) return false;
  MainShader.col1->image = &imageU_;
  MainShader.col2->image = &imageV_;
  MaterialClear();
  VtxInd::shader(MainShader.yuv);
  return true;
}

void Video::draw(const Rect &rect) const {
  if (!drawBegin()) return;
  imageY_.draw(rect);
  VtxInd::clear();
}

void Video::drawFit(const Rect &rect) const {
  // An emptied video has zero sizes, and the height is a divisor below.
  if (format_.width <= 0 || format_.height <= 0) return;
  Rect fit;
  draw(FitRect(fit, Flt(format_.width) / format_.height, rect, 0));
}

void Video::drawFs(Int fit_mode) const {
  if (!drawBegin()) return;
  imageY_.drawFs(fit_mode, 0);
  VtxInd::clear();
}
}  // namespace XN
