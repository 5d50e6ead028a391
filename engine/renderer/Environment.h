#pragma once
// Environment: the look of a scene as one storable record (ambient light, bloom, layered clouds,
// fog, sky and sun). get fills it from the engine's current state, set applies it in one call,
// save and load keep it in an "ENV\0" file, and the "Environment" cache (EnvironmentPtr.h)
// shares it by file name. A new or reset record holds the defaults written below.
//
// The record owns its image references (counted references into the "Image" cache) and releases
// them when it is reset or destroyed.
//
// "ENV\0" file, little-endian; varuint is File::putVarUInt's form, a name File::putStr32's
// string holding an image's cache name relative to the file's folder (empty for none):
//   magic "ENV\0", varuint file version 0, then six sub-records, each a varuint version first:
//   Ambient 0: Byte on; Vec color
//   Bloom 1:   Byte on, half, maximum, blurs; Flt originalWeight, scale, cut, contrast
//              (version 0 is also read: the same fields, the scale then doubled)
//   Clouds 0:  Byte on; Flt scaleY, maskContrast; 4 layers of Flt scale, Vec2 velocity,
//              Vec4 color, name of image
//   Fog 0:     Byte draw, affectSky; Flt density; Vec color
//   Sky 0:     Byte on; Flt frac, densityExp, horizonExp; Vec4 horizonColor, skyColor;
//              Matrix3 starOrientation; name of stars; name of skybox
//   Sun 0:     Byte draw, blend, glow; Flt size, highlightFront, highlightBack; Vec pos,
//              lightColor, raysColor; Vec4 imageColor; name of image
// The writer always writes these versions. Loading checks everything before it changes the
// record: a wrong magic, any other version, a file that ends early or a name running past the
// file's end gives false with the record at its defaults (also the sub-records read before the
// failing one). A float that is not finite takes its field's default. Image names are looked up
// only once the whole file has been read, with the file's folder as the additional path (in the
// image cache's stopping mode a missing image ends the program there). Saving by name writes a
// sibling and renames it over the target, so a failed save keeps the previous file.
//
// One thread at a time; get and set touch the display's settings and the renderer's sky, sun,
// clouds and fog, so they run on the main thread.
#include "image/ImagePtr.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
class File;

struct Environment {
  struct Ambient {
    Bool on = true;
    Vec color{0.4f, 0.4f, 0.4f};
  };
  struct Bloom {
    Bool on = true, half = true, maximum = false;
    Byte blurs = 2;
    Flt originalWeight = 1, scale = 0.6f, cut = 0.3f, contrast = 1;
  };
  struct CloudLayer {
    Flt scale = 0.5f;
    Vec2 velocity{0, 0};
    Vec4 color{1, 1, 1, 1};
    ImagePtr image;
  };
  struct Clouds {
    static constexpr Int Layers = 4;
    Bool on = true;
    Flt scaleY = 1.05f, maskContrast = 4;
    CloudLayer layers[Layers];
    Clouds();  // the layers' default scales and velocities
  };
  struct Fog {
    Bool draw = false, affectSky = false;
    Flt density = 0.02f;
    Vec color{0.5f, 0.5f, 0.5f};
  };
  struct Sky {
    Bool on = true;
    Flt frac = 0.8f, densityExp = 1, horizonExp = 4;
    Vec4 horizonColor{0.4f, 0.48f, 0.64f, 1.0f}, skyColor{0.27f, 0.34f, 0.49f, 0.9f};
    ImagePtr stars;
    Matrix3 starOrientation{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
    ImagePtr skybox;
  };
  struct Sun {
    Bool draw = true, blend = true;
    Byte glow = 128;
    Flt size = 0.15f, highlightFront = 0.1f, highlightBack = 0.07f;
    Vec pos{-0.57735026f, 0.57735026f, -0.57735026f};
    Vec lightColor{0.7f, 0.7f, 0.7f}, raysColor{0.1f, 0.1f, 0.1f};
    Vec4 imageColor{1, 1, 1, 1};
    ImagePtr image;
  };

  Ambient ambient;
  Bloom bloom;
  Clouds clouds;
  Fog fog;
  Sky sky;
  Sun sun;

  Environment();  // the defaults above; the editor's bloom blurs once at scale 0.5
  Environment &reset();  // every field to its default, images released

  // From the engine's current state: the display's ambient colour (on when any component is not
  // zero) and bloom settings (on unless original weight 1, scale 0 and contrast 1, each within
  // 3.5e-5), the layered clouds' active layers (on with at least one; the rest at their
  // defaults), the global fog, the sky (its first skybox) and the sun.
  Environment &get();
  // Applies the record, in this order: the display's ambient colour (zero when off); bloom
  // (off: original weight 1, scale 0, contrast 1, the cut kept); the layers that have an image
  // become the layered clouds' first layers (none when off), then their scaleY and mask
  // contrast; the global fog; the sky's values, then hidden when off, the atmospheric sky
  // without a skybox, else the skybox; the sun's values.
  const Environment &set() const;

  Bool save(File &f, CChar *path = nullptr) const;  // true when the file reports no write error
  Bool save(const Str &name) const;                 // through a sibling renamed over name
  Bool load(File &f, CChar *path = nullptr);
  Bool load(const Str &name);  // relative names to the file's folder; false when it cannot be opened
};
}  // namespace XN
