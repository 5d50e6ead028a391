#pragma once
// Video: a video file played frame by frame in step with a time the program gives. VP9 in WebM
// (VideoVP.h) and Theora in Ogg (VideoTheora.h) decode into three one-channel images, Y at the
// picture's size and U and V at the chroma planes' size; sound tracks are not played.
//
// States: empty (nothing open), playing (a decoder exists) and ended (the end without loop, or a
// damaged frame: the decoder is gone, the last picture stays in the images). create restarts from
// the beginning, del empties. Frame times are the moments frames end: update(t) decodes until
// the frame showing at t, and a looping video's times go on rising from one play-through to the
// next. The images are device textures: the display must exist. Main thread only (libvpx runs up
// to two threads of its own inside a decode).
//
// Drawing: the three planes through the main shader's "YUV" technique (Y in "Col", U in "Col1",
// V in "Col2"; the BT.601 limited-range conversion happens in the pixel shader), as an image of
// the Y plane's size. A video created with texture on also draws every picture it shows into its
// entry of the video textures (VideoTextures.h), which getTexture gives.
#include <memory>

#include "base/Types.h"
#include "file/File.h"
#include "image/Image.h"

namespace XN {
class Str;
struct Rect;
struct UID;
class VideoCodec;

// What create found: the codec (VIDEO_CODEC), the picture's size, the stream's bit rate (0 for
// VP9, which does not say) and its frames per second.
struct VideoFormat {
  Byte codec = 0;
  Int width = 0, height = 0;
  Int bitRate = 0;
  Flt fps = 0;
};

class Video {
 public:
  Video();
  ~Video();
  Video(const Video &) = delete;
  Video &operator=(const Video &) = delete;

  // Deletes the current video and opens name: VP9 in WebM first, then Theora in Ogg. An empty
  // name is true with nothing open; a missing file, or one neither decoder takes (a WebM without
  // a VP9 track, an Ogg without a Theora stream), is false with the video empty. loop restarts
  // at the end; texture adds an entry to the video textures, which each picture is drawn into.
  Bool create(const Str &name, Bool loop = false, Bool texture = false);
  // create of the identifier's file; the zero identifier acts as an empty name.
  Bool create(const UID &id, Bool loop = false, Bool texture = false);
  // create of the size bytes at data, read in place: the caller keeps them while the video is
  // open. No bytes act as an empty name.
  Bool createMem(CPtr data, Int size, Bool loop = false, Bool texture = false);
  // Closes everything and empties the images; the fields become zero.
  Video &del();

  // Decodes the frames due by time (seconds): true with the current picture in the images (also
  // when nothing was due), false without a decoder, once the video ended or for a time that is
  // not finite (nothing decoded then).
  Bool update(Flt time);

  Byte codec() const { return format_.codec; }
  const char *codecName() const;
  Int width() const { return format_.width; }
  Int height() const { return format_.height; }
  Int bitRate() const { return format_.bitRate; }
  Flt fps() const { return format_.fps; }
  Bool loop() const { return loop_; }
  Bool texture() const { return texture_; }
  Flt nextTime() const { return nextTime_; }
  Flt timeBase() const { return timeBase_; }
  Bool playing() const { return decoder_ != nullptr; }
  // Frames decoded since create, across loops.
  Long decodedFrames() const { return decodedFrames_; }

  // The current picture in rect (screen units); drawFit fits it at width / height inside rect
  // (FitRect mode 0: letterboxed, centred, the rest untouched), drawFs over the whole screen in
  // FitRect's fit_mode. Nothing before the first picture or without the main shader. Inside
  // drawing, main thread.
  void draw(const Rect &rect) const;
  void drawFit(const Rect &rect) const;
  void drawFs(Int fit_mode) const;
  // The video's texture (an RGB render target of each picture) when created with texture on,
  // else an empty image.
  Image &getTexture() { return textureImage_ ? *textureImage_ : imageRGB_; }

  const Image &imageY() const { return imageY_; }
  const Image &imageU() const { return imageU_; }
  const Image &imageV() const { return imageV_; }

  // The decoders' side: the file they read, the format they fill in create, the planes
  // VideoFrameToImages writes and the texture it draws them into.
  File &file() { return file_; }
  VideoFormat &format() { return format_; }
  Image &imageY() { return imageY_; }
  Image &imageU() { return imageU_; }
  Image &imageV() { return imageV_; }
  // The video's entry in the video textures; null without texture on.
  Image *textureEntry() { return textureImage_; }

 private:
  // The first decoder that takes the file read (read: whether it was); else the video is emptied.
  Bool start(Bool read, Bool loop, Bool texture);
  Bool open(std::unique_ptr<VideoCodec> decoder);
  // The next frame (the first of the next play-through at the end of a looping video); false at
  // the end or on a damaged frame, which ends the video.
  Bool nextFrame();
  // The planes and the "YUV" technique set for drawing the Y plane next; false before the first
  // picture or without the main shader.
  Bool drawBegin() const;

  VideoFormat format_;
  Bool loop_ = false, texture_ = false;
  Flt nextTime_ = 0, timeBase_ = 0;
  Long decodedFrames_ = 0;
  File file_;
  Image imageY_, imageU_, imageV_;
  Image imageRGB_;                  // what getTexture gives without an entry: always empty
  Image *textureImage_ = nullptr;  // the entry in the video textures, with texture on
  std::unique_ptr<VideoCodec> decoder_;
};
}  // namespace XN
