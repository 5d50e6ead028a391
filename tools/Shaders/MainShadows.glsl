// "Main": the shadow passes. They fill the screen-space shadow buffer (1 lit, 0 in shadow) from
// the shadow cube "ShdMap", whose texels hold the depth along their view of the nearest caster
// (twice the view's range where nothing was drawn). The scene's position comes from the linear
// depth "Pos" at the target coordinates uv. Techniques: ShdDir1-6 (directional, that many
// cascades, picked by "ShdStep"), ShdPnt (point and square lights), ShdCone, ShdBlur and ShdBlurH
// (softness 1 and 2, from the copy "Col"), ShdStencilDir and ShdStencilPnt (shadow volumes of
// stencil shadows, S: skinned).

#ifdef PS
// The view-space position of the pixel at target coordinates t from the linear depth "Pos":
// the viewport's centre and size ("Viewport" 1 and 2) give its clip position.
vec3 ShdViewPos(vec2 t) {
  float z = texture(Pos, t).r;
  vec2 ndc = vec2((t.x - Viewport[1].z) * 2.0 / Viewport[2].x, (Viewport[1].w - t.y) * 2.0 / Viewport[2].y);
  float w = z * MatrixProj[3].z + MatrixProj[3].w;
  return vec3(ndc.x * w / MatrixProj[0].x, ndc.y * w / MatrixProj[1].y, z);
}

// 1 when the cube's caster at direction d is not nearer than depth.
float ShdTest(vec3 d, float depth) { return depth <= texture(ShdMap, d).r ? 1.0 : 0.0; }
#endif

#ifdef PS_ShdDir
void main() {
  vec3 p = ShdViewPos(uv);
  int i = 0;
  while (i < CASCADES - 1 && p.z > ShdStep[i]) i++;
  vec4 s = vec4(p, 1.0) * ShdMatrix4[i];
  outColor = vec4(ShdTest(clamp(s.xyz, -1.0, 1.0), s.w));
}
#endif

// Point and square lights: "ShdMatrix" gives the vector from the light in the cube's axes; the
// caster depth of its face is its largest component. The comparison allows four texels.
#ifdef PS_ShdPnt
void main() {
  vec3 d = vec4(ShdViewPos(uv), 1.0) * ShdMatrix;
  float depth = max(abs(d.x), max(abs(d.y), abs(d.z)));
  outColor = vec4(ShdTest(d, depth * (1.0 - 8.0 / float(textureSize(ShdMap, 0).x))));
}
#endif

// Cone lights: "ShdMatrix4[0]" gives the direction into the cone's face and the depth; outside
// the cone nothing is shadowed.
#ifdef PS_ShdCone
void main() {
  vec4 s = vec4(ShdViewPos(uv), 1.0) * ShdMatrix4[0];
  vec3 a = abs(s.xyz);
  float inside = s.w > 0.0 && max(a.x, max(a.y, a.z)) <= s.w * 1.0001 ? 1.0 : 0.0;
  outColor = vec4(inside > 0.0 ? ShdTest(s.xyz, s.w * (1.0 - 8.0 / float(textureSize(ShdMap, 0).x))) : 1.0);
}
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
