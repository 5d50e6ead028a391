#pragma once
// The renderer's cloth list: cloths (physics/Cloth.h) queue themselves here with their material
// and technique (a ForwardSet in the forward pipeline) each frame, and DrawListSolid draws them
// after the skinned lists: per record its material for the solid pass, the identity object
// matrix with the record's velocity, the technique begun and the cloth's own triangles
// (DrawCloth::drawClothBuffers). Each record counts one more user of its material until the
// list is cleared.
//
// Main thread only (drawing); the cloths and materials must stay alive until the lists are
// cleared.
#include "math/Vec.h"
#include "memory/Memc.h"

namespace XN {
struct Material;

// What draws a cloth's triangles from its own buffers.
class DrawCloth {
 public:
  virtual ~DrawCloth() = default;
  virtual void drawClothBuffers() const = 0;
};

struct ClothRecord {
  const DrawCloth *cloth;
  const Material *material;
  const void *tech;
  Vec vel;
};
extern Memc<ClothRecord> DrawClothList;

// Queues a record (one more user of material).
void DrawListAddCloth(const DrawCloth &cloth, const Material &material, const void *tech, const Vec &vel);
// Draws the list (DrawListSolid's call); with clear it is emptied.
void DrawListCloth(Bool clear);
// Empties the list, giving back its material uses.
void DrawListClothClear();
}  // namespace XN
