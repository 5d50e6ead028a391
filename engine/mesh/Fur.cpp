/*
 * Draws fur as a series of shells over one mesh, fewer of them as the mesh gets smaller on screen.
 * FurLoad must come first to find the shader images that the other functions bind to; the full set
 * of layers waits for the first draw. FurDraw turns the detail from FurDetail into a step between
 * shells.
 */
#include "mesh/Fur.h"

#include <cmath>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"

namespace XN {
ImagePtr FurImages[FurLayers];
Bool FurImagesLoaded = false;

namespace {
ShaderImage *FurBase = nullptr, *FurLayer = nullptr, *FurLight = nullptr;
constexpr Int FurShells = FurLayers - 1;
}  // namespace

Str FurImageName(Int index) { return Str(u"Gfx/Fx/fur/") + index + u".gfx"; }

void FurLoad() {
  FurImages[0].get(FurImageName(0));
  FurBase = ShaderImages.get(Str8("FurBase"));
  FurLayer = ShaderImages.get(Str8("FurLayer"));
  FurLight = ShaderImages.get(Str8("FurLight"));
  FurBase->image = FurImages[0].get();
}

void FurLoadAll() {
  for (Int i = FurLayers - 1; i >= 0; i--) FurImages[i].get(FurImageName(i));
  FurImagesLoaded = true;
}

void FurDel() {
  // The shader images hold plain pointers, so they are unbound before the images are released.
  for (ShaderImage *s : {FurBase, FurLayer, FurLight})
    if (s) s->image = nullptr;
  for (ImagePtr &p : FurImages) p.clear();
  FurImagesLoaded = false;
}

void FurSetLight(const Image *light) {
  if (FurLight) FurLight->image = light;
}

Flt FurDetail(const Matrix &matrix) {
  if (D.view.orthographic()) return 1;
  Flt s = D.viewFovValue * Dot(matrix.pos - CameraMatrix.pos, CameraMatrix.z) / matrix.x.length();
  if (!std::isfinite(s)) return 0;
  if (s <= 0) return 1;
  // Fewer shells with distance: s = 20 gives a detail of 0.25.
  Flt a = 5 / s;
  if (!std::isfinite(a) || a <= 0) return 0;
  return a >= 1 ? 1 : a;
}

void FurDraw(const MeshRender &mesh, ShaderTech &tech, const Matrix &matrix) {
  if (!FurImagesLoaded) FurLoadAll();
  // Detail 0.5 gives an advance of 47 / 24, about 1.96, and so 24 shells.
  Flt a = FurDetail(matrix), advance = FurShells / (a * (FurShells - 1) + 1);
  DrawListCalls &dev = DrawListDevice.used();
  for (Flt b = 1;; b += advance) {
    Int n = Int(std::round(b));
    if (n > FurShells) break;
    if (FurLayer) FurLayer->image = FurImages[n].get();
    if (MainShader.step) MainShader.step->set(b * FurLength / FurShells);
    // Committed after the layer and step are set, so that this shell is drawn with its own values.
    dev.commit(tech);
    dev.commitImages(tech);
    dev.draw(mesh);
  }
}
}  // namespace XN
