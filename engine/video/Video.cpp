#include "video/Video.h"

#include <cmath>

#include "platform/UID.h"
#include "string/Str.h"
#include "video/VideoCodec.h"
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
  format_ = {};
  loop_ = texture_ = false;
  nextTime_ = timeBase_ = 0;
  decodedFrames_ = 0;
  return *this;
}

Bool Video::open(std::unique_ptr<VideoCodec> decoder) {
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

Bool Video::nextFrame() {
  Flt time = 0;
  Int r = decoder_->nextFrame(*this, time);
  if (r == VideoCodec::FrameEnd && loop_) {
    file_.pos(0);
    timeBase_ = nextTime_;
    r = decoder_->create(*this) ? decoder_->nextFrame(*this, time) : VideoCodec::FrameError;
  }
  if (r != VideoCodec::FrameDecoded) return false;
  nextTime_ = timeBase_ + time;
  decodedFrames_++;
  return true;
}

Bool Video::update(Flt time) {
  if (!decoder_ || !std::isfinite(time)) return false;
  if (time < nextTime_) return true;
  Int decoded = 0;
  Bool ok = true;
  while (time >= nextTime_ && (ok = nextFrame())) decoded++;
  if (decoded) decoder_->frameToImages(*this);
  if (!ok) {  // the end without loop, or a damaged frame: the video ends, its last picture stays
    decoder_.reset();
    file_.del();
  }
  return decoded > 0;
}
}  // namespace XN
