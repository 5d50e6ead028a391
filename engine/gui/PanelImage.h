#pragma once
// PanelImage: a picture prepared for nine-slice drawing of GUI surfaces (panels, buttons, bars),
// an Image followed by the slice data that says how to stretch it over any rectangle without
// distorting its borders. Screen units, y growing upwards; texture v runs down from the
// picture's top. Panel images are shared through the "Panel Image" cache
// (gui/PanelImagePtr.h).
//
// Borders shrink in proportion when the rectangle is smaller than min_size (scaleFactor); the
// mesh the draws use is computed by PanelImageVertices (gui/PanelImageMesh.h).
//
// Drawing (PanelImageDraw.cpp) goes through the immediate layer with the blend mode currently
// set: "Color[0]" the colour, "Color[1]" the added colour, this picture, vertex type 3 with its
// colour technique; one reservation of 16 or 20 vertices and one indexed draw over the layer's
// shared 3x3 lists (Grid3x3Indexes, Grid3x3SplitIndexes: the eight border cells, then the
// centre), then the batch is cleared. No allocation. Positions go to GL's pixel grid as they are
// (no half-pixel shift), so edges on pixel boundaries stay crisp.
//
// Files "PIMG" (PanelImageFile.cpp), little-endian: "PIMG" (the u32 0x474D4950), the version
// (variable-length unsigned, 0 the only one), the four flags (one byte each), column_size,
// row_size, column_u, row_v, min_size, extension (floats, x then y, bands top to bottom),
// content (4 floats), then the picture as an engine image file (Image::save). A refused file
// (another magic or version, cut short, a damaged picture) leaves an empty image and zero slice
// data and answers false; save by name writes a sibling "name@new" and renames it over the
// target only when all of it was written.
//
// Main thread only.
#include "geometry/Rect.h"
#include "image/Image.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
class File;
class Str;
class ThreadPool;
struct PanelImageParams;

class PanelImage : public Image {
 public:
  Bool uniform_columns;    // every band uses the top band's columns: 16 vertices instead of 20
  Bool extend;             // the picture reaches outside the rectangle by extension
  Bool extend_x_relative;  // extension.x is a fraction of the width, else screen units shrunk with the borders
  Bool extend_y_relative;  // the same for extension.y and the height
  Vec2 column_size[3];     // (left, right) widths of the top, middle and bottom bands
  Vec2 row_size;           // (top height, bottom height)
  Vec2 column_u[3];        // texture u of each band's inner left and inner right edge
  Vec2 row_v;              // texture v of the top band's lower and the bottom band's upper edge
  Vec2 min_size;           // (width, height) below which every border shrinks in proportion
  Vec2 extension;          // (x, y) reach outside the rectangle
  Flt content[4];          // content area as picture fractions: left x, top v, right x, bottom v

  // An empty image, every slice field zero.
  PanelImage() { zeroSlices(); }

  PanelImage &zeroSlices();
  // Deletes the image and zeroes the slice fields.
  PanelImage &del();

  // The border shrink factor for a rectangle of size (w, h): below min_size.x, w / min_size.x,
  // lowered to h / min_size.y when the shrunk min_size.y still exceeds h; else below min_size.y,
  // h / min_size.y. True when the borders shrink; otherwise false with scale 1.
  Bool scaleFactor(const Vec2 &size, Flt &scale) const;
  Bool scaleFactor(const Rect &rect, Flt &scale) const;
  // How far the picture reaches outside a rectangle of size (w, h) on x and y: extension.x
  // times w (relative) or times the shrink factor, likewise for y; (0, 0) without extend.
  Vec2 extensionOf(const Vec2 &size) const;
  // out = rect grown on both sides by extensionOf; false with out = rect without extend.
  Bool extendedRect(const Rect &rect, Rect &out) const;
  // The distances from a rectangle to the content: min.x the middle band's left width, min.y
  // the bottom height, max.x the middle band's right width, max.y the top height; the rect form
  // multiplied by the rectangle's shrink factor.
  void padding(Rect &p) const;
  void padding(const Rect &rect, Rect &p) const;
  // The middle band's widths and the row heights added, negative ones counted as 0.
  Vec2 paddingSize() const;

  // Replaces this panel image by one drawn from params (PanelImageParams.h,
  // PanelImageCreate.cpp): the picture at supersample times the final resolution on each axis
  // (clamped to 1..16), in two row passes run on threads (here without), reduced once with filter
  // (alpha-weighted, clamped; a shrink through the filter's area kernel also as row jobs), then
  // given its outer shadows and slice data. bump, when given, is
  // emptied first and receives the height map (F32, working resolution). The same parameters
  // give the same bytes whatever the thread count. False, with an empty image and zero slice
  // data, when the working picture would exceed 16384 pixels a side or the resolution or a size
  // is below 1 (refused before anything is allocated), or when its images cannot be made.
  Bool create(const PanelImageParams &params, Image *bump = nullptr, Int supersample = 1, Int filter = FILTER_DEFAULT,
              ThreadPool *threads = nullptr);
  using Image::create;

  // The mesh over rect, every cell (draw), all but the centre cell (drawBorders), or cut at
  // frac of the width (drawFrac): columns right of the cut move onto it, the column holding it
  // gets the texture u interpolated there; the cut runs over the extended width when
  // frac_of_extended, else over rect's. The rect forms use white and no added colour.
  void draw(const Color &color, const Color &color_add, const Rect &rect) const;
  void draw(const Rect &rect) const;
  void drawBorders(const Color &color, const Color &color_add, const Rect &rect) const;
  void drawFrac(const Color &color, const Color &color_add, const Rect &rect, Flt frac, Bool frac_of_extended) const;
  // The same turned a quarter counter-clockwise: the picture's top along rect's left edge, its
  // left along the bottom; the rows measured along x, the columns along y from the bottom, the
  // shrink factor from (height, width); the cut of drawVerticalFrac runs up the height.
  void drawVertical(const Color &color, const Color &color_add, const Rect &rect) const;
  void drawVertical(const Rect &rect) const;
  void drawVerticalFrac(const Color &color, const Color &color_add, const Rect &rect, Flt frac, Bool frac_of_extended) const;
  // Editing aids in one-pixel lines. drawLines: the extended rect's outline, the two inner rows
  // across it and each band's inner x edges within the band, where draw puts them.
  // drawScaleLines: the picture mapped onto rect (v down from its top): the content rectangle's
  // outline, the row_v lines across the content and each band's column_u lines from the band's
  // upper to its lower limit inside the content.
  void drawLines(const Color &color, const Rect &rect) const;
  void drawScaleLines(const Color &color, const Rect &rect) const;

  Bool load(File &f);
  Bool load(const Str &name);
  Bool save(File &f) const;
  Bool save(const Str &name) const;
};
}  // namespace XN
