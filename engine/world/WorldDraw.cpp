// The world inside the renderer's frame: the reflection's list exchange and the areas drawn for
// the renderer's mode.
#include "graphics/Renderer.h"
#include "world/World.h"

namespace XN {
// The lists hold an area pointer per visible cell: exchanged by copying.
void WorldClass::visibleSwapReflection() {
  const Memc<Game::Area *> frame = visible_;
  visible_ = visible_reflection_;
  visible_reflection_ = frame;
}

void WorldClass::draw() {
  switch (Renderer.modeGet()) {
    case RM_PREPARE:
      for (const Game::Area *a : visible_)
        if (a->data) a->data->draw();
      break;
    case RM_SHADOW:
      // The shadow view's own list, collected from its frustum; the frame's list stays.
      collectUnsorted(visible_shadow_);
      for (const Game::Area *a : visible_shadow_)
        if (a->data) a->data->drawShadow();
      break;
    case RM_WATER:
      for (const Game::Area *a : visible_)
        if (a->data) a->data->drawWater();
      break;
    default: break;
  }
}
}  // namespace XN
