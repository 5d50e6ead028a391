// Decals of "Main" (included by Main.glsl after SkyFog.glsl, whose Vol vertex entry with
// VOL_PASS SHAPE places them): the material's first image "Col" projected through the decal's
// box, the cube -1..1 under "MatrixOC[0]", onto the scene's surfaces behind each pixel, which the
// linear depth "Pos" gives (DECAL: also in the full-target form, whose source is the image). The
// box's x and y give the image's coordinates, its z the way through: from 0.8 of the way to a
// face the decal fades out ("DecalParams": x |z| + y, clamped, times the opacity z). The colour
// is the image times the material's colour and "Color[0]"; drawn through the unit box (VOL_MESH),
// or over the whole target when the camera is near enough to cut the box. NORMAL also writes the
// normal image, turned into the box's axes, to the deferred normal target; PALETTE gives the
// palette stages the colour weighted by its alpha (red the intensity the palette looks up).
#ifdef PS_Decal
#include "NormalEncoding.h"
// The deferred normal target is bound in the overlay stage: without NORMAL it is left as it is
// (alpha 0).
layout(location = 1) out vec4 outNormal;

void main() {
  vec3 p = shapePoint(viewRay(), sceneDepth());
  vec2 t = vec2(p.x, -p.y) * 0.5 + 0.5;
  // Sampled before the discard, in uniform control flow.
  vec4 c = texture(Col, t) * Material.color * Color[0];
#ifdef NORMAL
  vec3 bump = texture(Nrm, t).xyz * 2.0 - 1.0;
#endif
  if (any(greaterThan(abs(p), vec3(1.0)))) discard;
  c.a *= clamp(abs(p.z) * DecalParams.x + DecalParams.y, 0.0, 1.0) * DecalParams.z;
#ifdef PALETTE
  outColor = vec4(c.rgb * c.a, c.a);
#else
  outColor = c;
#endif
#ifdef NORMAL
  mat3 axes = inverse(shapeInv);  // the box's axes in view space
  vec3 nrm = normalize(-axes[2]), tng = normalize(axes[0]);
  outNormal = vec4(EncodeNormal(normalize(tng * bump.x + cross(nrm, tng) * bump.y + nrm * bump.z)), c.a);
#else
  outNormal = vec4(0.0);
#endif
}
#endif
