#include "sound/WebmIndex.h"

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <cmath>

#include "file/File.h"
#include "sound/MkvReader.h"

namespace XN {
namespace {
// Timecodes times the scale, refused when the product leaves 64 bits.
Bool WebmTime(Long timecode, Long scale, Long &ns) { return !__builtin_mul_overflow(timecode, scale, &ns); }
}  // namespace

// The parser's events become the index; parsing pauses after each cluster.
struct WebmIndex::Builder final : webm::Callback {
  WebmIndex &index;
  webm::WebmParser parser;
  Bool started = false;    // an element was seen: the first must be the EBML header
  Bool header = false;     // the EBML header came first and names WebM or Matroska
  Bool paused = false;     // OnClusterEnd paused the parser; its repeated call goes on
  Bool in_cluster = false;
  Bool failed = false;     // a value no index holds (a time out of range)

  explicit Builder(WebmIndex &i) : index(i) {}

  webm::Status ok() const { return webm::Status(failed ? webm::Status::kInvalidElementValue : webm::Status::kOkCompleted); }

  webm::Status OnElementBegin(const webm::ElementMetadata &m, webm::Action *action) override {
    *action = webm::Action::kRead;
    // Anything before the EBML header is another kind of file.
    if (!started && m.id != webm::Id::kEbml) return webm::Status(webm::Status::kInvalidElementId);
    started = true;
    // The parser makes room for a text or binary value at its claimed size before reading it:
    // an element claiming more bytes than the file holds is refused. The segment, its clusters
    // and their blocks (frames are skipped, never held) may run past the end of a cut file.
    const Bool open_ended = m.id == webm::Id::kSegment || m.id == webm::Id::kCluster || m.id == webm::Id::kBlockGroup ||
                            m.id == webm::Id::kSimpleBlock || m.id == webm::Id::kBlock || m.id == webm::Id::kVoid;
    if (!open_ended && m.size != webm::kUnknownElementSize) {
      Long total = 0;
      index.reader().Length(&total, nullptr);
      if (m.position + m.header_size + m.size > ULong(total)) return webm::Status(webm::Status::kInvalidElementValue);
    }
    return webm::Status(webm::Status::kOkCompleted);
  }
  webm::Status OnEbml(const webm::ElementMetadata &, const webm::Ebml &ebml) override {
    const std::string &type = ebml.doc_type.value();
    if (type != "webm" && type != "matroska") return webm::Status(webm::Status::kInvalidElementValue);
    header = true;
    return ok();
  }
  webm::Status OnInfo(const webm::ElementMetadata &, const webm::Info &info) override {
    ULong scale = info.timecode_scale.value();
    if (scale < 1 || scale > 1000000000) return webm::Status(webm::Status::kInvalidElementValue);
    index.scale_ = Long(scale);
    Dbl d = info.duration.is_present() ? info.duration.value() * Dbl(scale) : -1;
    index.duration_ = std::isfinite(d) && d >= 0 && d < 9e18 ? Long(d) : -1;
    return ok();
  }
  webm::Status OnTrackEntry(const webm::ElementMetadata &, const webm::TrackEntry &e) override {
    WebmTrack t;
    ULong number = e.track_number.value();
    t.number = number <= 0x7FFFFFFF ? Int(number) : 0;
    t.type = Int(e.track_type.value());
    t.codec = e.codec_id.value();
    t.codecPrivate = e.codec_private.value();
    if (e.video.is_present()) {
      ULong w = e.video.value().pixel_width.value(), h = e.video.value().pixel_height.value();
      t.width = w <= 0x7FFFFFFF ? Int(w) : 0;
      t.height = h <= 0x7FFFFFFF ? Int(h) : 0;
    }
    if (e.audio.is_present()) {
      t.rate = e.audio.value().sampling_frequency.value();
      ULong c = e.audio.value().channels.value();
      t.channels = c <= 0x7FFFFFFF ? Long(c) : 0;
    }
    ULong d = e.default_duration.value();
    t.defaultDuration = d <= 0x7FFFFFFFFFFFFFFFull ? Long(d) : 0;
    index.tracks_.push_back(std::move(t));
    return ok();
  }
  webm::Status OnClusterBegin(const webm::ElementMetadata &, const webm::Cluster &cluster, webm::Action *action) override {
    *action = webm::Action::kRead;
    WebmCluster c;
    ULong timecode = cluster.timecode.value();
    failed |= timecode > 0x7FFFFFFFFFFFFFFFull || !WebmTime(Long(timecode), index.scale_, c.time);
    index.clusters_.resize(size_t(index.complete_));  // a cluster a failed parse left half done
    if (!index.clusters_.empty()) {  // clusters tend to be alike
      c.blocks.reserve(index.clusters_.back().blocks.size());
      c.frames.reserve(index.clusters_.back().frames.size());
    }
    index.clusters_.push_back(std::move(c));
    in_cluster = true;
    return ok();
  }
  void beginBlock(const webm::Block &b, Bool key) {
    WebmCluster &c = index.clusters_.back();
    Long offset = 0;
    failed |= !WebmTime(b.timecode, index.scale_, offset) || __builtin_add_overflow(c.time, offset, &offset);
    c.blocks.push_back({b.track_number <= 0x7FFFFFFF ? Int(b.track_number) : 0, offset, key, Int(c.frames.size()), 0});
  }
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata &, const webm::SimpleBlock &b, webm::Action *action) override {
    *action = webm::Action::kRead;
    if (!in_cluster) return webm::Status(webm::Status::kInvalidElementId);
    beginBlock(b, b.is_key_frame);
    return ok();
  }
  webm::Status OnBlockBegin(const webm::ElementMetadata &, const webm::Block &b, webm::Action *action) override {
    *action = webm::Action::kRead;
    if (!in_cluster) return webm::Status(webm::Status::kInvalidElementId);
    beginBlock(b, true);
    return ok();
  }
  webm::Status OnBlockGroupEnd(const webm::ElementMetadata &, const webm::BlockGroup &g) override {
    // A block that refers to no other is a key frame.
    if (in_cluster && g.block.is_present() && !index.clusters_.back().blocks.empty())
      index.clusters_.back().blocks.back().key = g.references.empty();
    return ok();
  }
  webm::Status OnFrame(const webm::FrameMetadata &m, webm::Reader *reader, std::uint64_t *bytes_remaining) override {
    if (in_cluster && !index.clusters_.back().blocks.empty() && *bytes_remaining == m.size) {
      WebmCluster &c = index.clusters_.back();
      if (m.size > 0x7FFFFFFFFFFFFFFFull) return webm::Status(webm::Status::kInvalidElementValue);
      c.frames.push_back({0, Long(m.size)});  // placed at the block's end
      c.blocks.back().frames++;
    }
    // Skipped through the File: a frame past the file's end is the parser's end of file.
    return Skip(reader, bytes_remaining);
  }
  // The frames of a block fill it to its end, one after another: their positions follow from the
  // block's end and their sizes (the parser's own positions of fixed-laced frames are off).
  webm::Status endBlock(const webm::ElementMetadata &m) {
    if (!in_cluster || index.clusters_.back().blocks.empty()) return ok();
    WebmCluster &c = index.clusters_.back();
    const WebmBlock &b = c.blocks.back();
    if (m.position >= (1ull << 62) || m.size >= (1ull << 62)) return webm::Status(webm::Status::kInvalidElementValue);
    ULong end = m.position + m.header_size + m.size;
    for (Int k = b.first + b.frames - 1; k >= b.first; k--) {
      WebmFrame &f = c.frames[size_t(k)];
      if (ULong(f.size) > end) return webm::Status(webm::Status::kInvalidElementValue);
      end -= ULong(f.size);
      f.pos = Long(end);
    }
    return ok();
  }
  webm::Status OnSimpleBlockEnd(const webm::ElementMetadata &m, const webm::SimpleBlock &) override { return endBlock(m); }
  webm::Status OnBlockEnd(const webm::ElementMetadata &m, const webm::Block &) override { return endBlock(m); }
  webm::Status OnClusterEnd(const webm::ElementMetadata &, const webm::Cluster &) override {
    if (paused) {
      paused = false;
      return webm::Status(webm::Status::kOkCompleted);
    }
    if (failed) return ok();
    in_cluster = false;
    index.complete_ = Int(index.clusters_.size());
    paused = true;
    return webm::Status(webm::Status::kWouldBlock);
  }
};

WebmIndex::WebmIndex(File &f) : reader_(std::make_unique<MkvReader>(f)), builder_(std::make_unique<Builder>(*this)) {}
WebmIndex::~WebmIndex() = default;

Int WebmIndex::feed() {
  if (state_ <= 0) return state_;
  Int before = complete_;
  webm::Status s = builder_->parser.Feed(builder_.get(), reader_.get());
  if (s.code == webm::Status::kWouldBlock && complete_ > before) return 1;
  state_ = s.completed_ok() && builder_->header ? 0 : -1;
  return state_;
}

Bool WebmIndex::open() {
  if (feed() < 0 || !builder_->header) return false;
  return !tracks_.empty();
}

const WebmTrack *WebmIndex::track(Int number) const {
  for (const WebmTrack &t : tracks_)
    if (t.number == number) return &t;
  return nullptr;
}

Int WebmIndex::cluster(Int i) {
  if (i < 0) return -1;
  while (i >= complete_) {
    Int r = feed();
    if (r <= 0) return r;
  }
  return 1;
}

const WebmFrame &WebmIndex::frame(const WebmCursor &c, Int k) const {
  const WebmCluster &cl = clusters_[size_t(c.cluster)];
  return cl.frames[size_t(cl.blocks[size_t(c.block)].first + k)];
}

Int WebmIndex::nextBlock(WebmCursor &c, Int track) {
  c.frame = 0;
  for (;;) {
    Int r = cluster(c.cluster);
    if (r <= 0) return r;
    const std::vector<WebmBlock> &blocks = clusters_[size_t(c.cluster)].blocks;
    while (++c.block < Int(blocks.size()))
      if (blocks[size_t(c.block)].track == track) return 1;
    c.cluster++;
    c.block = -1;
  }
}

Bool WebmIndex::previousBlock(WebmCursor &c, Int track) const {
  for (WebmCursor p = c; p.cluster >= 0 && p.cluster < complete_;) {
    const std::vector<WebmBlock> &blocks = clusters_[size_t(p.cluster)].blocks;
    if (p.block < 0 || p.block > Int(blocks.size())) p.block = Int(blocks.size());
    while (--p.block >= 0)
      if (blocks[size_t(p.block)].track == track) {
        c = WebmCursor{p.cluster, p.block, 0};
        return true;
      }
    p.cluster--;
  }
  return false;
}

Int WebmIndex::findBlock(WebmCursor &c, Int track, Long t) {
  // The last cluster starting at or before t.
  Int i = 0;
  for (;;) {
    Int r = cluster(i + 1);
    if (r < 0) return r;
    if (r == 0 || clusters_[size_t(i) + 1].time > t) break;
    i++;
  }
  Int r = cluster(i);
  if (r <= 0) return r;
  c = WebmCursor{i, -1, 0};
  const std::vector<WebmBlock> &blocks = clusters_[size_t(i)].blocks;
  for (Int b = 0; b < Int(blocks.size()); b++)
    if (blocks[size_t(b)].track == track && blocks[size_t(b)].time <= t) c.block = b;
  if (c.block >= 0) return 1;
  return nextBlock(c, track);
}
}  // namespace XN
