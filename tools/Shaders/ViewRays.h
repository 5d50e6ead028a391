// View-space positions behind the pixels of a full-screen pass and their way back to texture
// coordinates: ViewPosAt reads the linear depth "Pos" (ShdViewPos, ShadowTerms.h), ViewToUV
// projects a view position with "MatrixProj" (a stereo eye's lens offset included) into the
// texture coordinates of the frame ("Viewport" 1 and 2: the centre and size in texture units). Pixel stages; included once,
// after Params.h.
#ifndef VIEW_RAYS
#define VIEW_RAYS
#include "ShadowTerms.h"
#ifdef PS
vec3 ViewPosAt(vec2 t) { return ShdViewPos(t); }
vec2 ViewToUV(vec3 p) {
  vec4 v = vec4(p, 1.0);
  vec2 ndc = vec2(dot(v, MatrixProj[0]), dot(v, MatrixProj[1])) / dot(v, MatrixProj[3]);
  return vec2(Viewport[1].z + ndc.x * Viewport[2].x * 0.5, Viewport[1].w - ndc.y * Viewport[2].y * 0.5);
}
#endif
#endif
