// "Main": the shadow passes. They fill the screen-space shadow buffer (1 lit, 0 in shadow) from
// the shadow cube "ShdMap" (ShadowTerms.h). The scene's position comes from the linear depth
// "Pos" at the target coordinates uv (ShdViewPos). Techniques: ShdDir1-6 (directional, that many
// cascades, picked by "ShdStep"; C: with the clouds' shadow), ShdPnt (point and square lights),
// ShdCone, ShdBlur and ShdBlurH (softness 1 and 2, from the copy "Col"), ShdStencilDir and
// ShdStencilPnt (shadow volumes of stencil shadows, S: skinned; at the end).
#include "ShadowTerms.h"

// CLOUD: times the light the clouds let through, from the cloud shadow map "ShdMap1", whose faces
// hold the cascades' views as "ShdMap" does (any channel).
#ifdef PS_ShdDir
void main() {
  vec3 p = ShdViewPos(uv);
  float shadow = ShdDirAt(p, CASCADES);
#ifdef CLOUD
  shadow *= texture(ShdMap1, ShdDirCoord(p, CASCADES).xyz).a;
#endif
  outColor = vec4(shadow);
}
#endif

#ifdef PS_ShdPnt
void main() { outColor = vec4(ShdPntAt(ShdViewPos(uv))); }
#endif

#ifdef PS_ShdCone
void main() { outColor = vec4(ShdConeAt(ShdViewPos(uv))); }
#endif

// The shadow buffer softened: a box of (2 RADIUS + 1)² texels of the copy "Col" (its alpha:
// the buffer may be a one-channel alpha format).
#ifdef PS_ShdBlur
#ifdef HIGH
const int RADIUS = 3;
#else
const int RADIUS = 1;
#endif
void main() {
  float sum = 0.0;
  for (int y = -RADIUS; y <= RADIUS; y++)
    for (int x = -RADIUS; x <= RADIUS; x++) sum += texture(Col, uv + vec2(x, y) * PixSize).a;
  float n = float(2 * RADIUS + 1);
  outColor = vec4(sum / (n * n));
}
#endif

// Stencil shadow volumes (ShdStencilDir and ShdStencilPnt, S skinned), drawn from a mesh's
// edge-fin form: flat triangles joined by zero-area quads along their shared edges. Each vertex
// carries its triangle's normal; the vertices of triangles facing away from the light are pushed
// away from it, so that the fins along the silhouette become the volume's sides and the far
// triangles its back cap. "ShdStencilVec" is the light's direction of travel (Dir) or its
// position (Pnt) in view space; the push reaches the view depth "ShdStencilRange".x (inside the
// far plane, so that the back cap is never cut away), or that distance for pushes towards the
// camera. Only the stencil is written.
#ifdef VS_ShdStencil
#include "ObjectToView.h"

void main() {
  vec3 pos = toView(vec4(vtxPos, 1.0));
  vec3 n = toView(vec4(vtxNrm * VtxNrmMulAdd.x + VtxNrmMulAdd.y, 0.0));
#if STENCIL_PNT
  vec3 away = normalize(pos - ShdStencilVec);
#else
  vec3 away = normalize(ShdStencilVec);
#endif
  if (dot(n, away) > 0.0) {
    float reach = ShdStencilRange.x;
    pos += away * (away.z > 0.0 ? max((reach - pos.z) / away.z, 0.0) : reach);
  }
  gl_Position = vec4(pos, 1.0) * MatrixProj;
}
#endif

#ifdef PS_ShdStencil
void main() { outColor = vec4(0.0); }
#endif
