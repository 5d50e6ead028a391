#pragma once
// The working state of one PanelImage::create call, shared by its parts: the shape's boundary
// (PanelImageShape.cpp), the slice data (PanelImageSlices.cpp), the prepared sources and layers
// (PanelImageLayers.cpp) and the two row passes (PanelImageCreate.cpp).
//
// Pixels are working pixels (S = resolution x supersample per unit) with row 0 at the top.
// Everything here is made on the calling thread before a pass and only read by the pass's row
// jobs, which write their own rows of the working images alone.
#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "image/Image.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
// Values closer than this count as equal (and weights below it as none).
inline constexpr Flt PanelTolerance = 3.5e-5f;

// A boundary line: a pixel p is inside while (p - point) . normal >= 0 (normal of unit length).
struct PanelLine {
  Vec2 point, normal;
  Bool active = false;
};

// What the first pass keeps of a pixel for the second (the distance image's four floats).
struct PanelPixel {
  Flt overall;  // distance to the boundary, below 0 outside
  Flt line;     // the pixel's section distance, which places the edge lines
  Flt band;     // distance to the band's outer edge (decides the section)
  Flt t;        // position across the section, 0..1
};
static_assert(sizeof(PanelPixel) == 16);

// The boundary of the shape and each pixel's distances (PanelImageShape.cpp).
struct PanelShape {
  Int w, h;
  Flt s;          // working pixels per unit
  Flt radius;     // corner radius in pixels
  Flt top_shift;  // pixels the band's top side moves down
  Bool closed[4];  // left, right, top, bottom
  Bool corner[4];  // top-left, top-right, bottom-left, bottom-right closed and rounded
  PanelLine lines[6];  // cuts top-left, top-right, bottom-left, bottom-right; slants left, right

  void setUp(const PanelImageParams &params, Int w, Int h, Flt s);
  // Distances in the doubled unit measure; sides that are open count as far away.
  struct Distances {
    Flt overall, band, edge_input, band_input;
  };
  Distances at(Int x, Int y) const;
};

// A section's area and colours, ready for the passes.
struct PanelSectionArea {
  Flt left, top, right, bottom;  // pixels, the area the section's gradients and bulge span
  Vec4 band_start, band_end, top_color, bottom_color, left_color, right_color;
  Vec2 uv(Int x, Int y) const;
};

// A source picture, readable by the passes: the caller's own when it can be read as it is,
// else a converted copy; locked for reading from preparation to the end of create.
struct PanelSource {
  const Image *source = nullptr;
  Image copy;
  const Image *readable = nullptr;
};

// A prepared texture or noise layer; absent when image is null.
struct PanelLayer {
  const Image *image = nullptr;
  Image own;  // the blurred copy or the noise
  Flt scale = 1, refraction = 0, strength = 0;
  Vec2 offset = {0, 0};
  Int mode = 0;
  Bool noise = false;

  // The sample at working pixel (x, y) moved by the refraction along n (the normal's xy
  // rescaled); wrapping.
  Vec4 sample(Flt x, Flt y, const Vec2 &n) const;
};

struct PanelImageGen {
  const PanelImageParams &params;
  Int supersample;
  Int w, h;
  Flt s;
  PanelShape shape;
  PanelSectionArea areas[2];
  Vec lights[2], back_lights[2];
  Image output, height, distance;
  const Image *heights = nullptr;  // the finished heights: height, or the caller's bump image holding them
  PanelSource sources[16];
  Int source_count = 0;
  PanelLayer bump_texture[2], bump_noise[2], color_texture[2], color_noise[2];
  const Image *environment[2] = {nullptr, nullptr};
  // Decoration regions: row limits (top height, bottom start) and per row the column limits.
  Int region_rows[2];
  Int region_columns[3][2];
  const Image *images[9] = {};
  Bool stretch_x = true, stretch_y = true;

  PanelImageGen(const PanelImageParams &params, Int supersample, Int w, Int h);
  ~PanelImageGen();

  // The readable form of a source (converted once however often it is asked for), or null when
  // it cannot be read.
  const Image *readable(const Image *source);
  void prepareLayer(PanelLayer &layer, const Image *texture, const PanelImageParams::Layer &params, Bool bump);
  void prepareNoise(PanelLayer &layer, const PanelImageParams::Layer &params);
  void prepareEnvironment(Int section);
  void prepareRegions();
  // The decoration image sample of pixel (x, y) (1 where there is none).
  Vec4 decoration(Int x, Int y) const;
  // The slice data of the result in picture fractions (PanelImageSlices.cpp).
  void slices(PanelImage &out);
};

// x modulated by the sample v with strength k in mode.
Flt PanelLayerApply(Flt x, Flt v, Flt k, Int mode);
Vec4 PanelLayerApply(const Vec4 &x, const Vec4 &v, Flt k, Int mode);
}  // namespace XN
