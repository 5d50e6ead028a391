#include "graphics/Renderer.h"

namespace XN {
constinit RendererClass Renderer;  // installable from any static initialiser (Installed.h)
}  // namespace XN
