// Building an atlas from source pictures, its look-ups by name and its global cache.
#include "image/ImageAtlas.h"

#include <algorithm>

#include "services/ErrorExit.h"
#include "cache/GlobalCaches.h"
#include "image/PackRects.h"
#include "memory/Memc.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr Int AtlasMaxSize = 16384;
constexpr Byte NoAtlasImage = 255;

// What create keeps of one source: the readable picture (locked for reading while create runs),
// its full size and, when it has a picture part, the trimmed rectangle.
struct AtlasRecord {
  const Image *image = nullptr;
  VecI2 full{0, 0}, trim_pos{0, 0}, trimmed{0, 0};
};

// The smallest rectangle holding every pixel of the locked level whose alpha is not 0; false
// when there is none.
Bool TrimBounds(const Image &image, VecI2 &pos, VecI2 &size) {
  const VecI &level = image.lockedSize();
  Int min_x = level.x, min_y = level.y, max_x = -1, max_y = -1;
  for (Int y = 0; y < level.y; y++)
    for (Int x = 0; x < level.x; x++)
      if (image.color(x, y).a) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
  if (max_x < 0) return false;
  pos = VecI2(min_x, min_y);
  size = VecI2(max_x - min_x + 1, max_y - min_y + 1);
  return true;
}

// Copies the trimmed pixels of a record into its placement, turned clockwise when rotated.
void CopyPart(const AtlasRecord &record, const RectI &placed, Bool rotated, Image &dest) {
  for (Int j = 0; j < record.trimmed.y; j++)
    for (Int i = 0; i < record.trimmed.x; i++) {
      Color c = record.image->color(record.trim_pos.x + i, record.trim_pos.y + j);
      if (rotated)
        dest.setColor(placed.max.x - 1 - j, placed.min.y + i, c);
      else
        dest.setColor(placed.min.x + i, placed.min.y + j, c);
    }
}

// Keeps the pictures create locked (and the software copies of block-compressed ones) and
// unlocks and frees them when create ends, whichever way.
class LockedSources {
 public:
  explicit LockedSources(Int count) { copies_.setNum(count); }
  ~LockedSources() {
    for (const Image *image : locked_) image->unlockRead();
  }
  // The readable, locked form of source i's picture; null when the copy or the lock fails.
  const Image *lock(Int i, const Image &image) {
    const Image *readable = &image;
    if (ImageTypeRow(image.hwType()).compressed) {
      if (!image.copyTry(copies_[i], -1, -1, -1, -1, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, false, false, false, true)) return nullptr;
      readable = &copies_[i];
    }
    if (!readable->lockRead()) return nullptr;
    locked_.add(readable);
    return readable;
  }

 private:
  Mems<Image> copies_;
  Memc<const Image *> locked_;
};
}  // namespace

void ImageAtlas::del() {
  parts.del();
  images.del();
}

Bool ImageAtlas::create(const Memp<Source> &sources, Int type, Int mip_maps, Bool allow_rotate, Int border, Bool align, Bool only_square,
                        Int max_size, Bool trim, Bool transparent_to_neighbor) {
  del();
  max_size = std::clamp(max_size, 1, AtlasMaxSize);
  border = std::clamp(border, 0, max_size);
  Int n = sources.elms();
  Mems<AtlasRecord> records;
  records.setNum(n);
  Memc<PackInput> inputs;
  LockedSources locked(n);
  for (Int i = 0; i < n; i++) {
    AtlasRecord &record = records[i];
    const Image *image = sources[i]->image;
    PackInput &input = inputs.New();
    input = PackInput{VecI2(0, 0), VecI2(0, 0)};
    if (!image || image->type() == IMAGE_NONE) continue;
    if (!(record.image = locked.lock(i, *image))) return false;
    record.full = VecI2(image->size().x, image->size().y);
    if (trim) {
      if (!TrimBounds(*record.image, record.trim_pos, record.trimmed)) continue;
    } else {
      record.trimmed = record.full;
    }
    input = PackInput{record.trimmed, VecI2(record.full.x / 2 - record.trim_pos.x, record.full.y / 2 - record.trim_pos.y)};
  }

  Memc<AtlasPlacement> placements;
  Memc<VecI2> page_sizes;
  if (!PackRects(inputs, placements, page_sizes, allow_rotate, border, align, false, only_square, max_size)) return false;
  images.setNum(page_sizes.elms());
  for (Int p = 0; p < images.elms(); p++) images[p].create(page_sizes[p].x, page_sizes[p].y, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1).clear();
  parts.setNum(n);
  for (Int i = 0; i < n; i++) {
    const AtlasRecord &record = records[i];
    Part &part = parts[i];
    part.name = sources[i]->name;
    part.full_size = record.full;
    if (!record.trimmed.x) continue;  // no picture: the part keeps its empty fields
    const AtlasPlacement &placed = placements[i];
    VecI2 size(placed.rect.max.x - placed.rect.min.x, placed.rect.max.y - placed.rect.min.y);
    Image &page = images[placed.page];
    part.image_index = Byte(placed.page);
    part.rotated = (size.x > size.y) != (record.trimmed.x > record.trimmed.y);
    Flt w = Flt(page.size().x), h = Flt(page.size().y);
    part.uv = Rect(Vec2(placed.rect.min.x / w, placed.rect.min.y / h), Vec2(placed.rect.max.x / w, placed.rect.max.y / h));
    part.trimmed_size = record.trimmed;
    part.trim_pos = record.trim_pos;
    part.offset = Vec2(record.trim_pos.x - record.full.x * 0.5f, record.full.y * 0.5f - record.trim_pos.y);
    CopyPart(record, placed.rect, part.rotated, page);
  }
  for (Image &page : images) {
    if (transparent_to_neighbor) page.transparentToNeighbor();
    if (!page.copyTry(page, -1, -1, -1, type, IMAGE_MODE_TEXTURE, mip_maps, FILTER_DEFAULT, true, true, false, false, true)) {
      del();
      return false;
    }
  }
  return true;
}

Int ImageAtlas::findPartIndex(CChar *name) const {
  if (name && name[0])
    for (Int i = 0; i < parts.elms(); i++)
      if (!ComparePath(parts[i].name, name)) return i;
  return -1;
}

ImageAtlas::Part *ImageAtlas::findPart(CChar *name) const {
  Int i = findPartIndex(name);
  return i >= 0 ? &parts[i] : nullptr;
}

Int ImageAtlas::getPartIndex(CChar *name) const {
  Int i = findPartIndex(name);
  if (i < 0 && name && name[0]) ErrorExit(Str(u"Part \"") + name + u"\" not found in ImageAtlas.");
  return i;
}

ImageAtlas::Part *ImageAtlas::getPart(CChar *name) const {
  Int i = getPartIndex(name);
  return i >= 0 ? &parts[i] : nullptr;
}

namespace {
Bool LoadImageAtlas(ImageAtlas &atlas, const Str &name) { return atlas.load(name); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_IMAGE_ATLAS)))) Cache<ImageAtlas> ImageAtlases =
    GlobalCache<ImageAtlas>(CACHE_IMAGE_ATLAS, LoadImageAtlas);
}  // namespace XN
