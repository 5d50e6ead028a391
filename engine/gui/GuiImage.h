#pragma once
// GuiImage (the GUI object kind "Image", GO_IMAGE): one picture of the "Image" cache inside the
// rectangle, stretched over it or fitted at its own aspect (centred, nothing outside), drawn
// with a colour multiplier and an added colour under its own blend mode, and an outline in
// rect_color when that colour's alpha is not 0. It takes no input and never holds the focus.
//
// File form (after the GuiObj block): version (var-uint, written 5), then
//   5: fit, alpha_mode, rect_color, color, color_add (one 14-byte block, colours r, g, b, a),
//      the picture (File::putIDCompact of its identifier; the single byte 0 for none);
//   4: alpha_mode, fit, the three colours, the picture's name (32-bit length form);
//   3: alpha_mode, the three colours, the name as in 4 (fit stays 0);
//   2: as 3 with the colours stored b, g, r, a;
//   1: as 2 with the name in the terminated 8-bit form;
//   0: alpha_mode, rect_color (b, g, r, a), the name as in 1; color white, color_add zero.
// Names resolve through the "Image" cache relative to the load path (a missing picture gives
// none). A later version or a short read leaves the object deleted and false. GUI thread only.
#include "gui/GuiObj.h"
#include "image/ImagePtr.h"
#include "math/Color.h"

namespace XN {
class GuiImage : public GuiObj {
 public:
  Byte fit = 0;         // keep the picture's aspect inside the rectangle
  Byte alpha_mode = 1;  // ALPHA_MODE of the draw
  Color rect_color{0, 0, 0, 0};
  Color color{255, 255, 255, 255};
  Color color_add{0, 0, 0, 0};
  ImagePtr image;

  GuiImage() = default;
  ~GuiImage() override;
  GuiImage &operator=(const GuiImage &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // Rect (0, -0.3) to (0.3, 0), the picture, the outline in the skin's border colour.
  GuiImage &create(const ImagePtr &picture = ImagePtr());
  GuiImage &set(const ImagePtr &picture);

  // The fields back to their defaults; the picture stays until replaced.
  void del() override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
