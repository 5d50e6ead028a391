#pragma once
// WaterMtrl: the look of a water surface (densities, scales, reflection and refraction strengths,
// specular, waves, Fresnel terms and colours, with colour, normal and reflection maps), its file
// and the "Water Material" cache (64 elements a block) that shares materials by file name. The
// global Water keeps one of its own for the water plane and for water bodies without a material.
//
// Water material file, little-endian: version (variable-length unsigned, 0), the 17 floats
// density .. fresnelRough in the order below, the four Vecs fresnelColor, color, colorUnder0,
// colorUnder1, then the colour, normal and reflection map names (File::putStr32 strings, image
// cache names relative to the file's folder, empty for none). The bump map is not stored: it
// follows the colour map. Loading reads and checks the whole file before it looks up an image:
// another version, a file that ends early or a name running past the end gives false with the
// material at its defaults; a float that is not finite takes its field's default; an image the
// cache cannot load stays empty (Cache::get). Saving by name writes
// a sibling and renames it over the target, so a failed save keeps the previous file.
//
// set writes the material into the water shaders' parameters and images. It writes only when the
// material is not the one written last (a remembered address, which forget clears: the water's
// preparation at the start of each frame, and every reset or load of a material), so a frame that
// draws many water bodies of one material writes it once.
//
// Images are counted references into the "Image" cache, released by reset and the destructor.
// Main thread for set; otherwise one thread at a time.
#include "cache/CachePtr.h"
#include "image/ImagePtr.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
class File;

struct WaterMtrl {
  Flt density = 0.3f;          // "WaterDns".x, written clamped to [0.01, 0.9999]
  Flt densityAdd = 0.45f;      // "WaterDns".y
  Flt densityUnder = 0.02f;    // "WaterDns" of the underwater stage
  Flt densityUnderAdd = 0.6f;  //
  Flt scaleColor = 200;        // "WaterScaleDif"
  Flt scaleNormal = 10;        // "WaterScaleNrm"
  Flt scaleBump = 100;         // "WaterScaleBump"
  Flt rough = 1;               // "WaterRgh_2" = rough / 2
  Flt reflectFake = 0.1f;      // "WaterRflFake"
  Flt reflect = 0.18f;         // "WaterRfl" (0 without the renderer's reflection target)
  Flt refract = 0.1f;          // "WaterRfr"
  Flt refractReflect = 0.06f;  // "WaterRfrRfl" (0 without the reflection target)
  Flt refractUnder = 0.01f;    // the underwater stage's refraction, times its strength
  Flt specular = 1.5f;         // "WaterSpc"
  Flt wave = 0.25f;            // "WaterWave"; waves need a bump map and wave above 2e-4
  Flt fresnelPow = 5.5f;       // "WaterFresnelPow"
  Flt fresnelRough = 4;        // "WaterFresnelRough"
  Vec fresnelColor{0.1f, 0.1f, 0.1f};    // "WaterFresnelColor"
  Vec color{0.42f, 0.5f, 0.58f};         // "WaterCol"
  Vec colorUnder0{0.26f, 0.35f, 0.42f};  // "WaterUnderCol0"
  Vec colorUnder1{0.1f, 0.2f, 0.3f};     // "WaterUnderCol1"
  ImagePtr normalMap;                    // "Nrm"
  ImagePtr reflectionMap;                // "Rfl"

  static constexpr Int Floats = 17, Vecs = 4;
  // The stored floats and vectors in file order.
  static Flt WaterMtrl::*const FloatFields[Floats];
  static Vec WaterMtrl::*const VecFields[Vecs];

  WaterMtrl() = default;
  WaterMtrl(const WaterMtrl &) = default;
  WaterMtrl &operator=(const WaterMtrl &) = default;
  ~WaterMtrl();  // forgets this material when it was the last written

  WaterMtrl &reset();  // every field to its default, images released; forget

  // The colour map ("Col") and the bump map the vertex shader reads for waves ("Nrm1"). The GL
  // device samples every pixel type in vertex shaders, so the bump map is the colour map itself.
  const ImagePtr &colorMap() const { return colorMap_; }
  const ImagePtr &bumpMap() const { return bumpMap_; }
  WaterMtrl &colorMap(const ImagePtr &image);
  // Whether the surface waves: a bump map and wave above 2e-4.
  Bool waves() const;

  // The shader parameters and images above, unless this material was the last written;
  // "WaterBumpDot" = (1, 0, 0, 0) for a single-channel bump map (L8, F32), else (0, 0, 0, 1);
  // "WaterMaps" = 1 or 0 by whether the colour (x) and normal (y) maps are there.
  void set() const;
  static void forget();  // the next set writes whatever material it is given

  Bool save(File &f, CChar *path = nullptr) const;  // true when the file reports no write error
  Bool save(const Str &name) const;                 // through a sibling renamed over name
  Bool load(File &f, CChar *path = nullptr);
  Bool load(const Str &name);  // false with the defaults when it cannot be opened

 private:
  ImagePtr colorMap_, bumpMap_;
};

extern Cache<WaterMtrl> WaterMtrls;
using WaterMtrlPtr = CachePtr<WaterMtrl, WaterMtrls>;
}  // namespace XN
