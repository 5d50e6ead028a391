#pragma once
// The GL side of GpuBuffer (graphics/GpuBuffer.h) for the draw code of the GL layer: binding a
// buffer to a GL target. Main thread only.
#include "graphics/GpuBuffer.h"

namespace XN {
// Binds buffer to target (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER), uploading a managed
// buffer's changed copy first; its GL name.
UInt GlGpuBufferBind(GpuBuffer &buffer, UInt target);
// Its GL name (0 until the main thread made it).
UInt GlGpuBufferName(const GpuBuffer &buffer);
}  // namespace XN
