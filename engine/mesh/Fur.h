#pragma once
// Shell fur: a mesh part with a fur material is drawn as up to 47 growing shells, each with one
// of 48 fur layer images ("Gfx/Fx/fur/0.gfx" to "47.gfx" in the "Image" cache, strands thinning
// with the index). The blend stage's draw lists call FurDraw for fur records after beginning the
// part's fur technique; the technique pushes each shell out along the normals by "Step" and reads
// the layer from "FurLayer", the root image from "FurBase" and the lit scene from "FurLight".
//
// FurLoad (the renderer's create step) loads image 0, binds it to "FurBase" and looks up the
// three shader images (created when absent); FurLoadAll loads every image, 47 down to 0, once
// (FurImagesLoaded), on the first FurDraw. A missing image file leaves its layer empty. FurDel
// releases the images and unbinds them. FurSetLight binds the renderer's light buffer (null:
// none) to "FurLight".
//
// FurDetail: 1 in an orthographic view; else s = the field of view (D.viewFovValue) times the
// distance of matrix.pos from the camera along its view direction, over |matrix.x|, and the
// detail 5 / s, 1 when s <= 0 or beyond 1, 0 when not above 0 or not finite (a non-finite field
// of view or matrix draws one shell). FurDraw: b from 1 while its nearest integer n (halves away
// from zero) is at most 47: "FurLayer" = image n, "Step" = b * 0.15 / 47, the technique's
// parameters and images committed, the mesh drawn (through DrawListDevice); then b += 47 /
// (a * 46 + 1). Full detail draws 47 shells, detail 0 one.
//
// Main thread, inside frame drawing (FurDraw) or the renderer's creation and deletion.
#include "image/ImagePtr.h"

namespace XN {
class MeshRender;
class ShaderTech;
struct Matrix;

constexpr Int FurLayers = 48;
// The outermost shell's "Step": the length of the fur along the normals.
constexpr Flt FurLength = 0.15f;
extern ImagePtr FurImages[FurLayers];
extern Bool FurImagesLoaded;

// "Gfx/Fx/fur/" + index + ".gfx".
Str FurImageName(Int index);
void FurLoad();
void FurLoadAll();
void FurDel();
void FurSetLight(const Image *light);
Flt FurDetail(const Matrix &matrix);
void FurDraw(const MeshRender &mesh, ShaderTech &tech, const Matrix &matrix);
}  // namespace XN
