// "Overlay": geometry cut out of a mesh by a box (the cube -1..1 under OverlayParams.mtrx, in the
// mesh's space), drawn over the surface it was cut from. The vertex stage finds each vertex's
// place in the box: x and y give the base image's coordinates (0..1 across the box), z the
// distance from the box's middle, past OverlayParams.fade of the way to a face the overlay fades
// out. NORMAL also writes the normal image, turned into the box's axes, to the deferred normal
// target.
#include "MeshShading.h"

VARY(8) float boxDepth;

#ifdef VS_Overlay
layout(location = ATTR_POSITION) in vec3 vtxPos;
#include "ObjectToView.h"

// The box's axis a (the matrix applied to the direction) and where p lies along it, -1..1.
vec3 OverlayAxis(vec4 a) { return a * OverlayParams.mtrx; }
float OverlayAlong(vec3 d, vec3 a) { return dot(d, a) / max(dot(a, a), 1e-20); }

void main() {
  viewPos = toView(vec4(vtxPos, 1.0));
  gl_Position = vec4(viewPos, 1.0) * MatrixProj;
  vec3 ax = OverlayAxis(vec4(1.0, 0.0, 0.0, 0.0)), ay = OverlayAxis(vec4(0.0, 1.0, 0.0, 0.0)), az = OverlayAxis(vec4(0.0, 0.0, 1.0, 0.0));
  vec3 d = vtxPos - OverlayAxis(vec4(0.0, 0.0, 0.0, 1.0));
  uv = vec2(OverlayAlong(d, ax), -OverlayAlong(d, ay)) * 0.5 + 0.5;
  boxDepth = OverlayAlong(d, az);
  nrm = normalize(toView(vec4(-az, 0.0)));
  tng = normalize(toView(vec4(ax, 0.0)));
  viewVel = MatrixVel[0];
}
#endif

#ifdef PS_Overlay
// The deferred normal target is bound in the overlay stage: without NORMAL it is left as it is
// (alpha 0).
layout(location = 1) out vec4 outNormal;

void main() {
  vec4 c = texture(Col, uv) * Material.color;
  float fade = clamp((1.0 - abs(boxDepth)) / max(1.0 - OverlayParams.fade, 1e-6), 0.0, 1.0);
  c.a *= OverlayParams.alpha * fade;
  outColor = c;
#ifdef NORMAL
  vec3 t = texture(Nrm, uv).xyz * 2.0 - 1.0;
  vec3 n = normalize(tng * t.x + cross(nrm, tng) * t.y + nrm * t.z);
  outNormal = vec4(EncodeNormal(n), c.a);
#else
  outNormal = vec4(0.0);
#endif
}
#endif
