#pragma once
// ImageAtlas: many small pictures packed into a few large images, each remembered as a part
// under its name: which image holds it, where (texture coordinates), whether it lies turned by
// 90 degrees, and how it was trimmed from its full picture. Built once from source pictures
// (create), saved to and loaded from the "IMGA" atlas file, and kept by file name in the global
// cache "ImageAtlas" (ImageAtlases).
//
// The "IMGA" file, little-endian: the magic "IMGA" as one 32-bit word; the version (variable-
// length unsigned); the part count (variable-length unsigned) and per part its image index
// (byte), rotated (byte), uv (4 floats), offset (2 floats), full size, trimmed size and trim
// position (2 Ints each) and name (a variable-length string); the image count (variable-length
// unsigned) and each image as an engine image file ("GFX\0" and its body). Version 1 is
// written; version 0 (read only) has no rotated byte, names in the 32-bit length form and a
// 32-bit image count.
//
// Ownership: an atlas owns its parts and images; cached atlases belong to the cache. Threads: one
// thread builds or loads an atlas; a loaded atlas may be read by many. Failure: create and load
// answer false and leave the atlas empty; a save by name that fails keeps the previous file;
// getPart, getPartIndex and loadOrExit stop the program.
#include "base/Types.h"
#include "cache/Cache.h"
#include "geometry/Rect.h"
#include "image/Image.h"
#include "math/Vec2.h"
#include "memory/Memp.h"
#include "memory/Mems.h"
#include "string/Str.h"

namespace XN {
class File;

class ImageAtlas {
 public:
  // One packed picture. offset is where the trimmed rectangle's top-left corner lies from the
  // full picture's centre, in its pixels, x to the right and y up: (trim x - full width / 2,
  // full height / 2 - trim y).
  struct Part {
    Byte image_index = 255;  // the atlas image holding it; 255: no picture
    Bool rotated = false;    // stored turned by 90 degrees (clockwise)
    Rect uv{Vec2(0, 0), Vec2(0, 0)};  // its rectangle in texture coordinates of that image
    Vec2 offset{0, 0};
    VecI2 full_size{0, 0}, trimmed_size{0, 0}, trim_pos{0, 0};
    Str name;
  };
  // A picture to pack (null: a part without a picture) and its part's name.
  struct Source {
    const Image *image = nullptr;
    Str name;
  };

  Mems<Image> images;
  Mems<Part> parts;

  ImageAtlas() = default;
  ~ImageAtlas() { del(); }
  ImageAtlas(const ImageAtlas &) = delete;
  ImageAtlas &operator=(const ImageAtlas &) = delete;

  void del();

  // Builds the atlas from sources, one part each in their order. max_size is limited to 1 ..
  // 16384 and border to 0 .. max_size. Each picture (block-compressed ones through a software
  // copy) is trimmed to the pixels whose alpha is not 0 when trim is set (a picture without any
  // has no part picture), packed by PackRects (allow_rotate, border, align, only_square,
  // max_size), copied into software R8G8B8A8 atlas images cleared to transparent black, given
  // its neighbours' colours where transparent with transparent_to_neighbor, and converted to
  // type as 2-D textures with mip_maps levels (alpha-weighted). False, the atlas empty, when a
  // copy, lock, packing or conversion fails.
  Bool create(const Memp<Source> &sources, Int type, Int mip_maps, Bool allow_rotate, Int border, Bool align, Bool only_square, Int max_size,
              Bool trim, Bool transparent_to_neighbor);

  // save (File) writes version 1: false when an image fails, else the File's ok flag. save
  // (name) writes "name@new" and renames it over name only when all of it was written.
  Bool save(File &f) const;
  Bool save(const Str &name) const;
  // load reads versions 0 and 1; counts of parts and images that the bytes left cannot hold
  // are refused before anything is made. Any failure leaves the atlas empty and answers false.
  // load (name) opens the file from the archives or the disk; loadOrExit stops the program with
  // "Can't load ImageAtlas \"name\"." where load fails.
  Bool load(File &f);
  Bool load(const Str &name);
  void loadOrExit(const Str &name);

  // The first part whose name equals name as a path (case-insensitively, '/' equal to '\', one
  // trailing separator ignored); -1 or null when there is none, and for a null or empty name.
  // getPartIndex and getPart stop the program with "Part \"name\" not found in ImageAtlas."
  // where a non-empty name finds none.
  Int findPartIndex(CChar *name) const;
  Part *findPart(CChar *name) const;
  Int getPartIndex(CChar *name) const;
  Part *getPart(CChar *name) const;

  // Draws part `part` so that its full, untrimmed picture is centred on pos, one pixel being
  // scale screen units (ImageAtlasDraw.cpp; main thread only): the trimmed rectangle from the
  // part's offset, a rotated part turned back. Nothing for an index out of range or a part
  // without picture.
  void draw(Int part, const Vec2 &pos, Flt scale) const;
};

// The global cache "ImageAtlas": atlases by file name, loaded with ImageAtlas::load.
extern Cache<ImageAtlas> ImageAtlases;
}  // namespace XN
