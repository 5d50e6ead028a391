#pragma once
// Panel: the look of a rectangular GUI surface: a drop shadow, an optional blurred and tinted
// copy of what lies behind it, a centre (flat colour, stretched or tiled image, or a nine-slice
// PanelImage), a border, and decorative side images (top, bottom, left/right edges, top and
// bottom corners). Skins and widgets hold counted references into the "Panel" cache
// (gui/PanelPtr.h). Screen units, y growing upwards (a Rect's min.y is its bottom edge).
//
// Side images: with stretch_sides they frame a body inset by the offsets; without it each is
// placed once, centred on its anchor, height its size and width its picture's aspect times that.
// left_right_image is drawn mirrored on the left, the corner images mirrored at the left corner;
// bottom_image (bottom_corner_image) is drawn upside down when it is the same image as
// top_image (top_corner_image).
//
// A panel holds one counted reference for each image pointer that is set; reset and destruction
// release them.
//
// Files "GSTL" (PanelFile.cpp), little-endian, field by field: "GSTL" (the u32 0x4C545347), the
// version (variable-length unsigned; 5 written, 0 to 5 read), the fields block of the version,
// then the image names relative to the file's folder. Version 5's block (88 bytes):
// stretch_center, stretch_sides, shadow_shifted, shadow_opacity (bytes), center_color,
// border_color, side_color, blur_color (r, g, b, a), shadow_size, shadow_offset, border_size,
// center_scale, top_size, bottom_size, left_right_size, top_corner_size, bottom_corner_size,
// top_offset, bottom_offset (floats), left_right_offset, top_corner_offset, bottom_corner_offset
// (2 floats each); then center_image, border_image, top_image, bottom_image, left_right_image,
// top_corner_image, bottom_corner_image and panel_image in File::putNameOrID form. Older
// versions are converted on reading (PanelFile.cpp). A refused file (another magic, a version
// above 5, cut short) leaves the defaults and answers false, never a partly loaded panel; a name
// the image caches cannot load is handled by their require (in their default mode the program
// stops). save by name writes a sibling "name@new" and renames it over the target only when all
// of it was written.
//
// Main thread only.
#include "geometry/Rect.h"
#include "gui/PanelImagePtr.h"
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
class File;
class Str;

class Panel {
 public:
  Bool stretch_center;      // centre image stretched over the body, else tiled by center_scale
  Bool stretch_sides;       // side images frame an inset body, else each placed once on its anchor
  Bool shadow_shifted;      // the shadow moved right and down by shadow_offset
  Byte shadow_opacity;      // 0: no shadow
  Color center_color;
  Color border_color;
  Color side_color;         // colour of every side image
  Color blur_color;         // tint of the blurred background; alpha 0: no blur
  Flt shadow_size;          // width of the soft shadow band
  Flt shadow_offset;        // shadow shift right and down
  Flt border_size;          // border ring width; 0: one-pixel outline; negative: ring outside the body
  Flt center_scale;         // tiling scale of the centre image
  Flt top_size, bottom_size;
  Flt left_right_size;      // height of the placed left/right image, width of the stretched one
  Flt top_corner_size, bottom_corner_size;
  Flt top_offset;           // added to the top edge
  Flt bottom_offset;        // added to the bottom edge
  Vec2 left_right_offset;   // x: outward shift of the left/right anchors; y: vertical shift
  Vec2 top_corner_offset;   // x: outward shift of the top corners; y: vertical shift
  Vec2 bottom_corner_offset;
  ImagePtr center_image, border_image, top_image, bottom_image, left_right_image, top_corner_image, bottom_corner_image;
  PanelImagePtr panel_image;  // nine-slice image used for the centre

  // reset.
  Panel() { reset(); }
  Panel(const Panel &) = default;
  Panel &operator=(const Panel &) = default;
  virtual ~Panel() = default;

  // Every field to its default: no stretching, shadow opacity 170 and size 0.035, white centre,
  // border and side colours, transparent blur colour, centre scale 1, the five side sizes 0.1,
  // every offset 0, every image pointer released.
  Panel &reset();

  // Draws the panel for a widget occupying rect (PanelDraw.cpp): the shadow around rect, then
  // the blurred background tinted by blur_color in place of the centre when blur_color.a is not
  // 0, else the centre (panel image, flat colour, stretched or tiled centre image) over body;
  // the border (border image as a ring, the one-pixel outline for border_size 0, else a solid
  // ring inside or, negative, outside body); the side images with side_color. The coloured form
  // multiplies every colour by color ((a b + 128) / 255 per channel) and the shadow opacity by
  // color.a. The blurred background takes two half-size targets from the render-target pool and
  // gives them back before it returns.
  virtual void draw(const Color &color, const Rect &rect) const;
  virtual void draw(const Rect &rect) const;
  // Outlines of rect and of the rectangle of every present side image, as draw places them.
  void drawLines(const Color &color, const Rect &rect) const;

  // The area covered when drawn into rect: the panel image's extended rectangle (or rect), the
  // shadow's rectangle when shadow_opacity is not 0, grown by -border_size for a visible outer
  // ring, then the outward extents of every present side image (the whole placed rectangles
  // without stretch_sides).
  Rect extendedRect(const Rect &rect) const;
  // Distances from a rectangle to its content (min.x left, min.y bottom, max.x right, max.y top):
  // the panel image's padding (0 without one); with stretch_sides at least the inset of each
  // present top, bottom and left/right image (-top_offset, bottom_offset, -left_right_offset.x).
  // The rect form starts from the panel image's padding for that rect (shrunk below its
  // min_size).
  void innerPadding(Rect &padding) const;
  void innerPadding(const Rect &rect, Rect &padding) const;
  // (left + right, bottom + top) of innerPadding.
  Vec2 paddingSize() const;
  // True when the border is the one-pixel outline: a visible border colour, no border image and
  // border_size exactly 0 (a window then clips one pixel inside its rectangle).
  Bool pixelBorder() const;
  // border_size, the five side sizes and every side offset times s (shadow and centre scale kept).
  Panel &scale(Flt s);

  // Where the side images are drawn for rect, in drawing order (top, bottom, left, right, top
  // corners left and right, bottom corners left and right), absent images left out; a rectangle
  // whose max is below its min on an axis draws the picture mirrored on it. outward_x and
  // outward_y (-1, 0 or 1) say which sides of it face away from the body (what extendedRect
  // takes of it with stretch_sides). Returns how many were written.
  struct SideRect {
    const Image *image;
    Rect rect;
    SByte outward_x, outward_y;
  };
  static constexpr Int SideRectsMax = 8;
  Int sideRects(const Rect &rect, SideRect (&out)[SideRectsMax]) const;
  // The body the centre and border cover: rect, with stretch_sides moved out by the offsets
  // (negative ones inset it).
  Rect body(const Rect &rect) const;

  Bool load(File &f, CChar *path);
  Bool load(const Str &name);
  Bool save(File &f, CChar *path) const;
  Bool save(const Str &name) const;
  // load; stops the program with "Can't load Panel \"name\"" (in Polish for a Polish user) when
  // it fails.
  void mustLoad(const Str &name);

 private:
  void innerPaddingOfSides(Rect &padding) const;
};
}  // namespace XN
