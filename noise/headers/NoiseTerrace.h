#pragma once
// Terrace: maps its source's value onto a terrace-forming curve through control points. Between
// two neighbouring points a and b the value v becomes a + alpha^2 (b - a), alpha = (v - a) /
// (b - a) (inverted: b + (1 - alpha)^2 (a - b)); below the first point it is the first point,
// at or above the last the last. One source; an element needs at least two points.
#include <memory>

#include "NoiseModule.h"
#include "memory/Memb.h"

namespace noise {
template <typename BASE> class TerraceElement;

class TerraceModule : public ModuleElements<SlotModule<1>, TerraceElement, TerraceModule> {
 public:
  TerraceModule() { mType = MODULE_TERRACE; }
  // Where a missing source stops the program.
  static SourcePlace Place();

  // Appends the point and sorts all points ascending; equal points stay.
  void addControlPoint(XN::Dbl value);
  // The points themselves, to read and to edit.
  XN::Memb<XN::Dbl> &getControlPoints() { return mControlPoints; }
  const XN::Memb<XN::Dbl> &getControlPoints() const { return mControlPoints; }
  void invertTerraces(XN::Bool invert = true) { mInvertTerraces = invert; }
  XN::Bool isTerracesInverted() const { return mInvertTerraces; }

  // A copy of the points for an element; fewer than two stop the program with "count is below
  // two".
  std::unique_ptr<XN::Dbl[]> elementPoints() const;

  // Reading empties the points first, even when the payload then turns out to be of another
  // version, and leaves the saved ones sorted as addControlPoint would.
  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Memb<XN::Dbl> mControlPoints{32};
  XN::Byte mInvertTerraces = 0;
};

// What every Terrace element holds: its source, the points (owned) and the invert flag. A
// missing point array and fewer than two points stop the program.
template <typename BASE> class TerraceElementBase : public BASE {
 public:
  TerraceElementBase(const Pipeline<BASE> &pipe, XN::ULong source_id, std::unique_ptr<XN::Dbl[]> points, XN::Int count,
                     XN::Bool invert);
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *cache) const override;
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override;

 private:
  // The source value v mapped onto the terraces.
  XN::Dbl map(XN::Dbl v) const;

  ElementSource<BASE> mSource;
  std::unique_ptr<XN::Dbl[]> mPoints;
  XN::Int mCount;
  XN::Byte mInvert;
};

template <typename BASE> class TerraceElement : public TerraceElementBase<BASE> {
 public:
  TerraceElement(const Pipeline<BASE> &pipe, const XN::ULong *ids, const TerraceModule &m)
      : TerraceElementBase<BASE>(pipe, ids[0], m.elementPoints(), m.getControlPoints().elms(), m.isTerracesInverted()) {}
};
using TerraceElement1D = TerraceElement<PipelineElement1D>;
using TerraceElement2D = TerraceElement<PipelineElement2D>;
using TerraceElement3D = TerraceElement<PipelineElement3D>;

extern template class TerraceElementBase<PipelineElement1D>;
extern template class TerraceElementBase<PipelineElement2D>;
extern template class TerraceElementBase<PipelineElement3D>;
}  // namespace noise
