#pragma once
// What a created Image is: a device texture, a render target, a depth buffer, a plain device
// surface, or a software picture in memory. Pure constants.
#include "base/Types.h"

namespace XN {
enum IMAGE_MODE : Int {
  IMAGE_MODE_TEXTURE,                // 2-D texture, any level lockable
  IMAGE_MODE_VOLUME,                 // volume texture, any level lockable
  IMAGE_MODE_CUBE,                   // cube texture, any level and face lockable
  IMAGE_MODE_MEMORY,                 // software picture: one level in memory, always locked
  IMAGE_RT,                          // render target, 1-16 samples; read only, through a copy
  IMAGE_MODE_SCRATCH_SURFACE,        // plain surfaces of one level, lockable
  IMAGE_MODE_SYSTEM_SURFACE,         //   (scratch, system memory, device memory)
  IMAGE_MODE_DEVICE_SURFACE,
  IMAGE_MODE_CUBE_RT,                // cube render target of one level; not lockable
  IMAGE_MODE_DEPTH_SURFACE,          // depth-stencil buffer, 1-16 samples; not lockable
  IMAGE_MODE_DEPTH_TEXTURE,          // sampleable depth of one level; not lockable
  IMAGE_MODE_DEPTH_STENCIL_TEXTURE,  //   (INTZ, RAWZ, DF24 / D32, D24X8, D24S8)
  IMAGE_MODE_NUM
};

// The depth modes: depth buffers and sampleable depth, never created in a fallback format.
constexpr Bool ImageModeDepth(Int mode) { return mode >= IMAGE_MODE_DEPTH_SURFACE && mode <= IMAGE_MODE_DEPTH_STENCIL_TEXTURE; }
// Faces of each level: 6 for the cube modes, else 1.
constexpr Int ImageModeFaces(Int mode) { return mode == IMAGE_MODE_CUBE || mode == IMAGE_MODE_CUBE_RT ? 6 : 1; }
}  // namespace XN
