#pragma once
// MiniMap: a folder of square map images, each covering areas_per_image x areas_per_image game
// areas, keyed by their image cell, with the folder's "Settings" (MiniMapSettings.h). The world
// manager owns one, loads it with the world's name and drops the images outside the streamed
// region with keep.
//
// Images load on first request from path + "/" + the cell as "x, y" ("3, -1"), through the image
// file front-end (engine image files and the common picture formats); a missing or unreadable
// file leaves the cell's image empty, which is no error. The image container has its own lock
// (recursive, the display-lock rule of Map.h): image, keep and del take it; callers walking the
// images by index hold lock() around the walk. Loading and del run on one thread at a time.
#include "cache/Map.h"
#include "game/MiniMapSettings.h"
#include "image/Image.h"
#include "math/Vec2.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
struct RectI;

class MiniMap {
 public:
  MiniMap();
  MiniMap(const MiniMap &) = delete;
  MiniMap &operator=(const MiniMap &) = delete;

  const MiniMapSettings &settings() const { return settings_; }
  const Str &path() const { return path_; }  // the folder, without a trailing separator
  const UID &id() const { return id_; }      // the folder's name read as a UID file name, else zero

  // Deletes the images and zeroes the settings, path and id.
  MiniMap &del();

  // del, then for a non-empty name: path = name without a trailing separator, id from its file
  // name, and the settings read from path + "/Settings". True for an empty name; false (and
  // everything cleared again) when the settings cannot be read or are not version 0.
  Bool load(const Str &name);
  Bool load(const UID &id);  // by the UID's file-name form; the zero UID loads the empty name
  // load, stopping the program with "Can't load Mini Map \"name\"" when it fails.
  void loadOrStop(const Str &name);
  void loadOrStop(const UID &id);

  // The image of cell, loaded on first request (empty when the path is empty or the file is
  // missing or unreadable). The pointer stays valid until the image is removed.
  Image *image(const VecI2 &cell);

  // null: deletes every image; otherwise removes every image whose cell lies outside rect
  // (edges included in it).
  void keep(const RectI *rect);

  void lock() const { images_.lock(); }
  void unlock() const { images_.unlock(); }
  Int images() const { return images_.elms(); }
  Image &imageAt(Int i) const { return *images_[i]; }
  const VecI2 &cellAt(Int i) const { return *images_.key(i); }
  void remove(Int i) { images_.remove(i); }

 private:
  static Bool LoadImage(Image &image, const VecI2 &cell, Ptr mini_map);

  MiniMapSettings settings_;
  Str path_;
  UID id_;
  Map<VecI2, Image> images_;
};
}  // namespace XN
