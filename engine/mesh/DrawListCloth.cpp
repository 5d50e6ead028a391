/*
 * Queues cloths for the solid stage and draws them one by one. Adding a record raises its
 * material's draw_uses and clearing lowers it again, so each record must leave the list through
 * the clear. Drawing keeps the order of adding and leaves the records queued unless asked to clear
 * them, so a further pass can draw them again.
 */
#include "mesh/DrawListCloth.h"

#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderTech.h"

namespace XN {
Memc<ClothRecord> DrawClothList;

namespace {
const Matrix ClothIdentity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));

ShaderTech *ClothTech(const void *entry) {
  if (Renderer.phase != RT_FORWARD) return static_cast<ShaderTech *>(const_cast<void *>(entry));
  return static_cast<const ForwardSet *>(entry)->techs[Renderer.forwardLight];
}
}  // namespace

void DrawListAddCloth(const DrawCloth &cloth, const Material &material, const void *tech, const Vec &vel) {
  const_cast<Material &>(material).draw_uses++;
  DrawClothList.New() = {&cloth, &material, tech, vel};
}

void DrawListCloth(Bool clear) {
  if (DrawClothList.elms()) {
    D.depth(true);
    SetMatrixCount(1);
    for (Int i = 0; i < DrawClothList.elms(); i++) {
      const ClothRecord &r = DrawClothList[i];
      ShaderTech *tech = ClothTech(r.tech);
      // A forward set may have no technique for the current light; the record is then passed over
      // but stays queued.
      if (!tech) continue;
      DrawListDevice.used().material(*r.material, DRAW_PASS_SOLID);
      SetMatrixVel(0, ClothIdentity, r.vel);
      DrawListDevice.used().begin(*tech);
      r.cloth->drawClothBuffers();
    }
    // Otherwise the last cloth's velocity would stay in matrix slot 0 for whatever is drawn next.
    SetMatrixVel(0, ClothIdentity, Vec(0, 0, 0));
  }
  if (clear) DrawListClothClear();
}

void DrawListClothClear() {
  for (Int i = 0; i < DrawClothList.elms(); i++) const_cast<Material *>(DrawClothList[i].material)->draw_uses--;
  DrawClothList.clear();
}
}  // namespace XN
