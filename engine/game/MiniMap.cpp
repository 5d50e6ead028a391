/*
 * Holds the settings of one map folder and fetches its cell images on demand. A load clears the
 * old state, stores the folder path and reads the settings; later image requests go through the
 * map, whose callback builds the file name from that stored path.
 */
#include "game/MiniMap.h"

#include "file/File.h"
#include "geometry/Rect.h"
#include "string/Concat.h"
#include "services/ErrorExit.h"

namespace XN {
namespace {
// Orders by row, then column: (5, 0) comes before (0, 1).
Int MiniMapCellCompare(const VecI2 &a, const VecI2 &b) {
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  return a.x < b.x ? -1 : a.x > b.x ? 1 : 0;
}

Str MiniMapIdName(const UID &id) {
  if (!id.valid()) return Str();
  Char name[UID::FileNameLength + 1];
  return Str(id.fileName(name));
}
}  // namespace

// The map keeps this object's address for LoadImage, which reads path_ through it.
MiniMap::MiniMap() : images_(16, MiniMapCellCompare, LoadImage, this) {}

Bool MiniMap::LoadImage(Image &image, const VecI2 &cell, Ptr mini_map) {
  const Str &path = static_cast<MiniMap *>(mini_map)->path_;
  if (path.length()) image.ImportTry(path + "/" + cell.x + ", " + cell.y);
  return true;  // a missing image is an empty one
}

MiniMap &MiniMap::del() {
  images_.del();
  settings_.reset();
  path_.clear();
  id_.zero();
  return *this;
}

Bool MiniMap::load(const Str &name) {
  del();
  if (!name.length()) return true;
  id_ = FileNameID(name);
  path_ = name;
  path_.tailSlash(false);
  File f;
  if (f.read(path_ + "/Settings") && settings_.load(f)) return true;
  del();
  return false;
}

Bool MiniMap::load(const UID &id) { return load(MiniMapIdName(id)); }

void MiniMap::loadOrStop(const Str &name) {
  if (!load(name)) ErrorExit(Str("Can't load Mini Map \"") + name + "\"");
}

void MiniMap::loadOrStop(const UID &id) { loadOrStop(MiniMapIdName(id)); }

Image *MiniMap::image(const VecI2 &cell) { return images_.get(cell); }

void MiniMap::keep(const RectI *rect) {
  if (!rect) {
    images_.del();
    return;
  }
  lock();
  // Walks backwards, so removing an entry does not shift those still to be visited.
  for (Int i = images_.elms() - 1; i >= 0; i--) {
    const VecI2 &c = *images_.key(i);
    if (c.x < rect->min.x || c.y < rect->min.y || c.x > rect->max.x || c.y > rect->max.y) images_.remove(i);
  }
  unlock();
}
}  // namespace XN
