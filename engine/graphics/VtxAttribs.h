#pragma once
// The attribute location of each vertex element usage (Direct3D's usage and usage index) in
// every vertex shader the shader compiler writes and every vertex layout a GL device binds.
// The compiler defines them in the shaders' text as ATTR_<name> (ATTR_POSITION ...), so a
// source reads "layout(location = ATTR_COLOR) in vec4 color;".
#include "base/Types.h"

namespace XN {
enum VTX_ATTRIB : Int {
  VTX_ATTRIB_POSITION,
  VTX_ATTRIB_NORMAL,
  VTX_ATTRIB_TANGENT,
  VTX_ATTRIB_BINORMAL,
  VTX_ATTRIB_COLOR,   // COLOR0
  VTX_ATTRIB_COLOR1,  // COLOR1
  VTX_ATTRIB_TEXCOORD0,
  VTX_ATTRIB_TEXCOORD1,
  VTX_ATTRIB_TEXCOORD2,
  VTX_ATTRIB_TEXCOORD3,
  VTX_ATTRIB_BLENDWEIGHT,
  VTX_ATTRIB_BLENDINDICES,
  VTX_ATTRIB_PSIZE,
  VTX_ATTRIB_NUM,
};
static_assert(VTX_ATTRIB_NUM <= 16, "GL 3.3 guarantees 16 vertex attributes");

// The names the shaders know them by, without "ATTR_", in enum order.
inline constexpr CChar8 *VtxAttribNames[VTX_ATTRIB_NUM] = {"POSITION", "NORMAL", "TANGENT", "BINORMAL", "COLOR", "COLOR1", "TEXCOORD0",
                                                           "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "BLENDWEIGHT", "BLENDINDICES", "PSIZE"};
}  // namespace XN
