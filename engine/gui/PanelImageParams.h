#pragma once
// PanelImageParams: the record PanelImage::create draws a panel image from (PanelImageCreate.cpp):
// a rounded shape whose sides may be open, cut or slanted, a bevel height profile in two nested
// sections, up to two lights, colour gradients, textures and noise that modulate height and
// colour, an environment reflection, an inner shadow, edge lines and two soft outer shadows.
//
// Measures: one unit is `resolution` pixels of the final picture; the generation works at
// S = resolution x supersample pixels per unit. "Distance" is a distance to the shape's boundary
// in units, doubled (1 is half a unit; one pixel at 64 pixels a unit is 0.03125).
//
// File form (PanelImageParamsFile.cpp, little-endian, no magic; every record starts with its
// own variable-length unsigned version, 0 the only one): the record's version; the four open
// flags, the four cut flags, relative_x and relative_y (one byte each); resolution, size (Ints)
// and the 17 floats corner_radius .. screen_scale in field order; bulge, extension; the seven
// colours base_color .. inner_shadow_color (r, g, b, a bytes), images_border and the five region
// sizes; the two lights (version, enabled byte, the nine floats diffuse ..
// specular_band_threshold, direction); the two sections (version, the eight floats width ..
// reflection, bulge, the ten colours, then the four layers, each: version, clamp byte, blur,
// scale, offset, refraction, strength, mode). The image pointers are not stored. load answers
// false at a version other than 0 or a record cut short and then leaves the defaults (the image
// pointers untouched); save writes version 0 everywhere and answers the File's state.
//
// A plain value; any thread may use its own.
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
class File;
class Image;

struct PanelImageParams {
  // A texture or noise layer modulating a height or a colour with `mode`, x being the value, v
  // the sample, k the strength: 0 multiply x((v - 1)k + 1); 1 scale by ScaleFactor((v - 0.5)k)
  // (the strength counts 1.5 times); 2 add vk; 3 add (v - 0.5)k; 4 blend the sample over x
  // with opacity k. Other modes change nothing. A noise layer of strength 0 is absent.
  struct Layer {
    Bool clamp = false;      // the blur's edges clamped, else wrapped
    Int blur = 0;            // blur radius in pixels (0..255; a blurred texture is copied first)
    Flt scale = 1;           // sampling scale
    Flt refraction = 0;      // lookup offset along the surface normal
    Flt strength = 0;
    Vec2 offset = {0, 0};    // texture lookups only
    Int mode = 0;
  };

  struct Light {
    Bool enabled = false;
    Flt diffuse = 0.5f;
    Flt back = 0.25f;  // applied to surfaces facing away
    Flt band = 0, band_threshold = 0.8f;  // a step added where the facing exceeds the threshold
    Flt specular = 1, back_specular = 0, power = 32;
    Flt specular_band = 0, specular_band_threshold = 0.8f;
    // Its length (0..1) tilts the light from the viewing axis by that fraction of 90 degrees,
    // its angle gives the tilt's direction.
    Vec2 direction = {0, 0.4f};
  };

  // Section 0 is the inner area, section 1 the band along the boundary.
  struct Section {
    Flt width = 0;  // band width (distance)
    Flt offset = 0;  // moves the band's top side down
    Flt roundness = 1, start_height = 1, end_height = 1, rise = 0.5f;
    Flt specular = 0;     // strength of the specular highlight
    Flt reflection = 0.3f;  // opacity of the environment reflection
    Vec2 bulge = {0, 0};
    Color color = {255, 255, 255, 255}, band_start_color = {255, 255, 255, 255}, band_end_color = {255, 255, 255, 255};
    Color top_color = {255, 255, 255, 255}, bottom_color = {255, 255, 255, 255};
    Color left_color = {255, 255, 255, 255}, right_color = {255, 255, 255, 255};
    Color outer_line_color = {0, 0, 0, 128}, inner_line_color = {255, 255, 255, 64}, band_line_color = {0, 0, 0, 0};
    // Not stored; the caller keeps them alive during create. Compressed pictures are read
    // through a converted copy, cubes as their strip.
    const Image *bump_texture = nullptr, *color_texture = nullptr, *environment = nullptr;
    Layer bump_texture_layer, color_texture_layer, bump_noise_layer, color_noise_layer;
  };

  // A side that is open is no boundary: the shape continues through it.
  Bool open_left = false, open_right = false, open_bottom = false, open_top = false;
  Bool cut_enabled[4] = {false, false, false, false};  // top-left, top-right, bottom-left, bottom-right
  // No fixed border along the axis: the slices span it and the extension is relative.
  Bool relative_x = false, relative_y = false;
  Int resolution = 64;   // pixels per unit of the final picture
  Int size[2] = {1, 1};  // width and height in units
  Flt corner_radius = 0.5f;  // S x 0.5 x value pixels
  Flt cut_slope = 1;         // horizontal extent of a cut per vertical extent (below 0: 0)
  Flt cut_size = 1;          // vertical extent of the cuts, S x 0.5 x value pixels
  Flt slant_left = 0, slant_right = 0;  // inward lean of the side's top (positive) or bottom end, in units
  Flt line_width = 0.03125f;  // edge lines (distance)
  Flt glow_softness = 0.5f, glow_size = 0.375f;  // first outer shadow: spread, radius x 0.5 x resolution pixels
  Flt inner_shadow_size = 0.375f;  // distance
  Flt ambient = 0.5f;
  Flt bevel_height = 1, bevel_roundness = 1, bevel_size = 0.5f;  // the edge ramp (size in distance; 0 none)
  Flt shadow_size = 0, shadow_opacity = 0.5f, shadow_softness = 0.5f;  // second outer shadow
  Flt screen_scale = 0.2f;  // screen units per unit, for the slice sizes (below 0: 0)
  Vec2 bulge = {0, 0};
  Vec2 extension = {0, 0};  // added to the computed extension (units)
  Light lights[2];
  Section sections[2];
  Color base_color = {255, 255, 255, 255}, top_color = {255, 255, 255, 255}, bottom_color = {255, 255, 255, 255};
  Color left_color = {255, 255, 255, 255}, right_color = {255, 255, 255, 255};
  Color glow_color = {0, 0, 0, 0}, inner_shadow_color = {0, 0, 0, 0};  // alpha 0: none
  // The nine decoration regions: S x 0.5 x images_border pixels per unit of the sizes below.
  Flt images_border = 0.5f;
  Flt images_top = 1, images_bottom = 1, images_side = 1, images_top_corner = 1, images_bottom_corner = 1;
  // Decoration images (not stored): top, bottom, centre, left, right, top-left, top-right,
  // bottom-left, bottom-right.
  const Image *images[9] = {};

  PanelImageParams();

  Bool load(File &f);
  Bool save(File &f) const;
};
}  // namespace XN
