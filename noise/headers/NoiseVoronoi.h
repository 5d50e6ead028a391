#pragma once
// Cell noise: space is cut into the cells of a Voronoi diagram with one seed point per unit
// lattice cell, placed pseudo-randomly by the seed. Every point takes the value of the cell whose
// seed point is nearest (on equal distances the cell met first, lower x, then y, then z), times
// the displacement; with the distance term on, a term growing with the distance to that seed
// point is added. The value belongs to the lattice position of the seed point and does not
// depend on the seed. Two and three dimensions only: a one-dimensional pipeline stops the
// program. No sources.
#include "NoiseModule.h"

namespace noise {
template <typename BASE> class VoronoiElement;

class VoronoiModule : public ModuleElements<SlotModule<0>, VoronoiElement, VoronoiModule> {
 public:
  VoronoiModule() { mType = MODULE_VORONOI; }

  void setFrequency(XN::Dbl v) { mFrequency = v; }
  void setSeed(XN::Int v) { mSeed = v; }
  void setDisplacement(XN::Dbl v) { mDisplacement = v; }
  void enableDistance(XN::Bool enable = true) { mEnableDistance = enable; }
  XN::Dbl getFrequency() const { return mFrequency; }
  XN::Int getSeed() const { return mSeed; }
  XN::Dbl getDisplacement() const { return mDisplacement; }
  XN::Bool isDistanceEnabled() const { return mEnableDistance; }

  void write(XN::File &f) const override;
  void read(XN::File &f) override;

 protected:
  XN::Dbl mFrequency = 1.0;
  XN::Int mSeed = 0;
  XN::Dbl mDisplacement = 1.0;
  XN::Byte mEnableDistance = 0;
};

// Cell noise of D = 2 or 3 dimensions at p: the point is scaled by the frequency, the 5^D cells
// around its own are searched for the nearest seed point (cells in order, the last axis
// fastest, a strictly nearer point replacing the one found), and the result is displacement
// times the value of the seed point's lattice position, plus sqrt(D) times the distance minus 1
// when distance is set.
template <XN::Int D>
XN::Dbl VoronoiValue(const XN::Dbl *p, XN::Dbl frequency, XN::Int seed, XN::Dbl displacement, XN::Bool distance);
// The values at the samples of mask of a row, D = 2 or 3, as PipelineElement2D::getRow gives
// them, computed in the lanes of the active path (NoisePaths.h); false, with nothing written,
// when the path has no lanes.
template <XN::Int D>
XN::Bool VoronoiRow(XN::Dbl frequency, XN::Int seed, XN::Dbl displacement, XN::Bool distance, const XN::Dbl *x,
                    const XN::Dbl *rest, RowMask mask, XN::Dbl *out);

template <typename BASE> class VoronoiElement : public BASE {
 public:
  VoronoiElement(const Pipeline<BASE> &pipe, const XN::ULong *, const VoronoiModule &m)
      : mFrequency(m.getFrequency()),
        mSeed(XN::Int(XN::UInt(m.getSeed()) + XN::UInt(pipe.getSeedOffset()))),
        mDisplacement(m.getDisplacement()),
        mEnableDistance(m.isDistanceEnabled()) {}
  XN::Dbl getValue(typename BASE::Point p, CacheEntry *) const override {
    return VoronoiValue<BASE::Dimensions>(p, mFrequency, mSeed, mDisplacement, mEnableDistance);
  }
  void getRow(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out,
              const RowCache &cache) const override {
    if (!VoronoiRow<BASE::Dimensions>(mFrequency, mSeed, mDisplacement, mEnableDistance, x, rest, mask, out))
      BASE::getRow(x, rest, mask, out, cache);  // point by point
  }

 private:
  XN::Dbl mFrequency;
  XN::Int mSeed;
  XN::Dbl mDisplacement;
  XN::Byte mEnableDistance;
};
// There is no one-dimensional cell noise: making this element stops the program.
template <> class VoronoiElement<PipelineElement1D> : public PipelineElement1D {
 public:
  [[noreturn]] VoronoiElement(const Pipeline1D &pipe, const XN::ULong *ids, const VoronoiModule &m);
};
using VoronoiElement2D = VoronoiElement<PipelineElement2D>;
using VoronoiElement3D = VoronoiElement<PipelineElement3D>;
}  // namespace noise
