#pragma once
// WebmIndex: what a WebM (Matroska) file holds, read through libwebm's parser over the engine
// File: the tracks, the segment's duration and, cluster by cluster, the blocks with their track,
// time and key flag and the file position and size of each frame (the parser undoes Xiph, EBML
// and fixed lacing). Clusters are indexed only as a walk reaches them, so opening a long file
// reads its headers and its first cluster, and reading frames costs one parse of each cluster's
// element headers; frame data is never read by the index itself.
//
// A damaged file is an error at the cluster where it shows (an element running past its parent
// or the file, lacing sizes beyond their block, nesting deeper than the parser allows, a cut
// inside a cluster): the clusters before it stay readable. Every frame of an indexed cluster lies
// inside the file. Owned by one reader; one thread.
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace XN {
class File;
class MkvReader;

struct WebmTrack {
  Int number = 0;
  Int type = 0;              // 1 video, 2 audio (Matroska's track types)
  std::string codec;         // the codec id, e.g. "V_VP9", "A_OPUS"
  std::vector<Byte> codecPrivate;
  Int width = 0, height = 0;  // video
  Dbl rate = 0;              // audio samples per second
  Long channels = 0;         // audio
  Long defaultDuration = 0;  // nanoseconds per frame; 0 when the file does not say
};

struct WebmFrame {
  Long pos;   // file position of the frame's first byte
  Long size;  // bytes
};

struct WebmBlock {
  Int track;
  Long time;  // nanoseconds from the segment's start
  Bool key;
  Int first, frames;  // its frames in the cluster's frame list
};

struct WebmCluster {
  Long time = 0;  // nanoseconds
  std::vector<WebmBlock> blocks;
  std::vector<WebmFrame> frames;
};

// A place in the index: a block of a cluster and the next frame inside it. The start is before
// the first block.
struct WebmCursor {
  Int cluster = 0, block = -1, frame = 0;
};

class WebmIndex {
 public:
  explicit WebmIndex(File &f);
  ~WebmIndex();
  WebmIndex(const WebmIndex &) = delete;
  WebmIndex &operator=(const WebmIndex &) = delete;

  // Reads the EBML header ("webm" or "matroska"), the segment's info and tracks and the first
  // cluster (when there is one). False for any other file or a damaged start.
  Bool open();

  const std::vector<WebmTrack> &tracks() const { return tracks_; }
  const WebmTrack *track(Int number) const;
  Long duration() const { return duration_; }  // nanoseconds; -1 when the file does not say

  // Cluster i, indexing the file as far as needed: 1 when it is there, 0 after the last cluster,
  // -1 when the file is damaged before its end.
  Int cluster(Int i);
  const WebmCluster &at(Int i) const { return clusters_[size_t(i)]; }
  const WebmBlock &block(const WebmCursor &c) const { return clusters_[size_t(c.cluster)].blocks[size_t(c.block)]; }
  const WebmFrame &frame(const WebmCursor &c, Int k) const;

  // Moves c to the next block of track: 1 found, 0 at the end (c left after the last block),
  // -1 for a damaged file. c's frame becomes 0.
  Int nextBlock(WebmCursor &c, Int track);
  // Moves c to the block of track before it (c's frame becomes 0): false when there is none.
  Bool previousBlock(WebmCursor &c, Int track) const;
  // Puts c on the block of track a player starts at for time t (nanoseconds): in the last cluster
  // starting at or before t, the last block of track at or before t, else the first block of
  // track after it. 1 found, 0 none, -1 damaged.
  Int findBlock(WebmCursor &c, Int track, Long t);

  MkvReader &reader() { return *reader_; }

 private:
  struct Builder;
  Int feed();  // parses up to the end of the next cluster: 1 one more, 0 the end, -1 damaged

  std::unique_ptr<MkvReader> reader_;
  std::unique_ptr<Builder> builder_;
  std::vector<WebmTrack> tracks_;
  std::vector<WebmCluster> clusters_;
  Int complete_ = 0;         // clusters fully indexed
  Long duration_ = -1;
  Long scale_ = 1000000;     // nanoseconds per timecode unit
  Int state_ = 1;            // 1 more to parse, 0 parsed to the end, -1 damaged
};
}  // namespace XN
