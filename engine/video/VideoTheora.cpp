#include "video/VideoTheora.h"

#include "file/File.h"
#include "video/Video.h"
#include "video/VideoPlanes.h"

namespace XN {
namespace {
constexpr Int TheoraChunk = 4096;
}  // namespace

void Theora::free() {
  if (decoderOn_) theora_clear(&state_);
  if (headers_) ogg_stream_clear(&stream_);
  if (infoOn_) {
    theora_info_clear(&info_);
    theora_comment_clear(&comment_);
  }
  if (syncOn_) ogg_sync_clear(&sync_);
  decoderOn_ = infoOn_ = syncOn_ = false;
  headers_ = 0;
}

Int Theora::readChunk(File &f) {
  const Int n = Int(std::min<Long>(TheoraChunk, f.left()));
  if (n <= 0) return 0;
  char *buffer = ogg_sync_buffer(&sync_, TheoraChunk);
  if (!buffer || !f.get(buffer, n)) return 0;
  ogg_sync_wrote(&sync_, n);
  return n;
}

void Theora::queuePages() {
  while (ogg_sync_pageout(&sync_, &page_) > 0) ogg_stream_pagein(&stream_, &page_);
}

// The beginning pages: the first stream whose first packet is a Theora header becomes the
// Theora stream. The first page of any stream's data ends the search. A restart takes the
// beginning page found before into the emptied stream, and its first packet undecoded.
Bool Theora::findStream(File &f, Bool skip) {
  Bool found = false;
  for (Int bos = 0;;) {
    for (;;) {
      const int r = ogg_sync_pageout(&sync_, &page_);
      if (r < 0) continue;  // bytes skipped before a page
      if (r == 0) break;
      if (!ogg_page_bos(&page_)) {
        if (found) ogg_stream_pagein(&stream_, &page_);
        return found;
      }
      if (found) continue;
      if (skip) {
        if (bos++ == streamPage_) {
          ogg_stream_pagein(&stream_, &page_);
          found = ogg_stream_packetout(&stream_, &packet_) == 1;
          headers_ = 1;
        }
        continue;
      }
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page_));
      ogg_stream_pagein(&test, &page_);
      ogg_packet first;
      if (ogg_stream_packetout(&test, &first) == 1 && theora_decode_header(&info_, &comment_, &first) >= 0) {
        stream_ = test;
        headers_ = 1;
        streamPage_ = bos;
        found = true;
      } else {
        ogg_stream_clear(&test);
      }
      bos++;
    }
    if (!readChunk(f)) return found;
  }
}

// The comment and table headers after the first.
Bool Theora::readHeaders(File &f, Bool skip) {
  while (headers_ < 3) {
    const int r = ogg_stream_packetout(&stream_, &packet_);
    if (r < 0) return false;
    if (r == 1) {
      if (!skip && theora_decode_header(&info_, &comment_, &packet_) < 0) return false;
      headers_++;
    } else if (ogg_sync_pageout(&sync_, &page_) > 0) {
      ogg_stream_pagein(&stream_, &page_);
    } else if (!readChunk(f)) {
      return false;
    }
  }
  return true;
}

Bool Theora::create(Video &video) {
  free();
  ogg_sync_init(&sync_);
  syncOn_ = true;
  theora_info_init(&info_);
  theora_comment_init(&comment_);
  infoOn_ = true;
  File &f = video.file();
  if (!findStream(f) || !readHeaders(f) || !startDecoder()) {
    free();
    return false;
  }
  VideoFormat &format = video.format();
  format.codec = VIDEO_THEORA;
  format.width = Int(info_.frame_width);
  format.height = Int(info_.frame_height);
  format.bitRate = info_.target_bitrate > 0 ? info_.target_bitrate : Int(info_.keyframe_data_target_bitrate);
  format.fps = info_.fps_denominator ? Flt(Dbl(info_.fps_numerator) / info_.fps_denominator) : 0;
  return true;
}

Bool Theora::startDecoder() {
  if (theora_decode_init(&state_, &info_) != 0) return false;
  decoderOn_ = true;
  queuePages();
  return true;
}

// The file read again from its start into the stream found (emptied; it refuses other streams'
// pages): the header packets, those that gave the headers kept, are skipped instead of being
// decoded again (the setup header's tables are most of a create's work), and a new decoder is
// made from the kept headers. The same bytes give the same packets, so the frames and their
// times are those a new create gives.
Bool Theora::restart(Video &video) {
  if (!decoderOn_) return create(video);
  theora_clear(&state_);
  decoderOn_ = false;
  ogg_sync_reset(&sync_);
  ogg_stream_reset(&stream_);
  File &f = video.file();
  if (!findStream(f, true) || !readHeaders(f, true) || !startDecoder()) {
    free();
    return false;
  }
  return true;
}

Int Theora::nextFrame(Video &video, Flt &time) {
  if (!decoderOn_) return FrameError;
  while (ogg_stream_packetout(&stream_, &packet_) != 1) {
    if (!readChunk(video.file())) return FrameEnd;
    queuePages();
  }
  if (theora_decode_packetin(&state_, &packet_) < 0) return FrameError;
  time = Flt(theora_granule_time(&state_, state_.granulepos));
  return FrameDecoded;
}

void Theora::frameToImages(Video &video) {
  if (!decoderOn_) return;
  yuv_buffer yuv;
  if (theora_decode_YUVout(&state_, &yuv) != 0 || yuv.y_width <= 0 || yuv.y_height <= 0 || yuv.uv_width <= 0 || yuv.uv_height <= 0)
    return;
  // The displayed region and its chroma counterpart (sizes rounded up), checked against the
  // planes the decoder gave.
  const Long w = info_.frame_width, h = info_.frame_height, x = info_.offset_x, y = info_.offset_y;
  const Long uvW = (w * yuv.uv_width + yuv.y_width - 1) / yuv.y_width, uvH = (h * yuv.uv_height + yuv.y_height - 1) / yuv.y_height;
  const Long uvX = x * yuv.uv_width / yuv.y_width, uvY = y * yuv.uv_height / yuv.y_height;
  if (w <= 0 || h <= 0 || x + w > yuv.y_width || y + h > yuv.y_height || uvX + uvW > yuv.uv_width || uvY + uvH > yuv.uv_height) return;
  VideoFrameToImages(video, Int(w), Int(h), Int(uvW), Int(uvH), {yuv.y + x + y * yuv.y_stride, yuv.y_stride},
                     {yuv.u + uvX + uvY * yuv.uv_stride, yuv.uv_stride}, {yuv.v + uvX + uvY * yuv.uv_stride, yuv.uv_stride});
}
}  // namespace XN
