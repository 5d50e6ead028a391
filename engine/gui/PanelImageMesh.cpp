#include "gui/PanelImageMesh.h"

namespace XN {
namespace {
// The mesh's edges over one rectangle and the writing of its rows.
class MeshRows {
 public:
  Flt top, upper, lower, bottom;  // outer top, the two inner rows, outer bottom

  MeshRows(const PanelImage &image, const Rect &rect, Vtx2DTex *out) : image_(image), rect_(rect), out_(out) {
    const Vec2 size(rect.max.x - rect.min.x, rect.max.y - rect.min.y);
    image.scaleFactor(size, scale_);
    const Vec2 e = image.extensionOf(size);
    left_ = rect.min.x - e.x, right_ = rect.max.x + e.x;
    top = rect.max.y + e.y, bottom = rect.min.y - e.y;
    upper = rect.max.y - image.row_size.x * scale_, lower = rect.min.y + image.row_size.y * scale_;
    if (image.partial()) fraction_ = Vec2(image.partialFraction().x, image.partialFraction().y);
  }

  // The band's two inner vertices from vertex index at.
  void inner(Int at, Int band, Flt y, Flt v) {
    put(at, rect_.min.x + image_.column_size[band].x * scale_, y, image_.column_u[band].x, v);
    put(at + 1, rect_.max.x - image_.column_size[band].y * scale_, y, image_.column_u[band].y, v);
  }
  // A whole row at the band's x edges from vertex index at.
  void row(Int at, Int band, Flt y, Flt v) {
    put(at, left_, y, 0, v);
    inner(at + 1, band, y, v);
    put(at + 3, right_, y, 1, v);
  }

 private:
  // Texture coordinates scaled to the used part of the picture.
  void put(Int at, Flt x, Flt y, Flt u, Flt v) { out_[at] = {Vec2(x, y), Vec2(u * fraction_.x, v * fraction_.y)}; }

  const PanelImage &image_;
  const Rect &rect_;
  Vtx2DTex *out_;
  Flt scale_ = 1, left_ = 0, right_ = 0;
  Vec2 fraction_{1, 1};
};
}  // namespace

void PanelImageVertices(const PanelImage &image, const Rect &rect, Vtx2DTex *out) {
  MeshRows rows(image, rect, out);
  const Vec2 &v = image.row_v;
  rows.row(0, 0, rows.top, 0);
  rows.row(4, 0, rows.upper, v.x);
  if (image.uniform_columns) {
    rows.row(8, 0, rows.lower, v.y);
    rows.row(12, 0, rows.bottom, 1);
  } else {
    rows.inner(8, 1, rows.upper, v.x);
    rows.row(10, 1, rows.lower, v.y);
    rows.inner(14, 2, rows.lower, v.y);
    rows.row(16, 2, rows.bottom, 1);
  }
}
}  // namespace XN
