// The particle techniques "ParticleTex" (Main.tech): each particle is four vertices of one point
// (graphics/ParticleVertex.h) that the vertex stage spreads into a camera-facing quad of its
// radius, turned by its angle. PALETTE: the palette stages' intensities (every channel scaled);
// SOFT: faded where the quad nears the scene's linear depth "Pos"; FRAMES 1 or 2: the image is a
// grid of "ParticleFrames" frames, 2 blending each frame into the next; MOTION: the quad
// stretched along the particle's velocity on screen.
#if defined(VS_Particle) || defined(PS_Particle)
VARY(0) vec2 partUV;
VARY(1) vec4 partColor;
#if FRAMES == 2
VARY(2) vec3 partUV2;  // the next frame's coordinates and the blend towards it
#endif
#ifdef SOFT
VARY(3) vec2 partDepth;  // view depth and radius
#endif
#endif

#ifdef VS_Particle
layout(location = ATTR_TANGENT) in vec4 vtxMotion;  // velocity, angle
layout(location = ATTR_TEXCOORD0) in vec4 vtxCorner;
layout(location = ATTR_PSIZE) in float vtxRadius;
layout(location = ATTR_COLOR1) in vec4 vtxColor;
#if FRAMES
layout(location = ATTR_TEXCOORD1) in float vtxFrame;
#endif

#if FRAMES
// The texture coordinates of corner c in frame f of the grid.
vec2 frameUV(vec2 c, float f) {
  vec2 grid = max(ParticleFrames, vec2(1.0));
  float n = grid.x * grid.y;
  f = mod(floor(f), n);
  vec2 cell = vec2(mod(f, grid.x), floor(f / grid.x));
  return (c + cell) / grid;
}
#endif

void main() {
  vec3 view = vec4(vtxPos, 1.0) * MatrixCam;
  vec2 c = vtxCorner.xy;
  vec2 side = vec2(c.x * 2.0 - 1.0, 1.0 - c.y * 2.0);
  float s = sin(vtxMotion.w), co = cos(vtxMotion.w);
  vec2 offset = vec2(side.x * co - side.y * s, side.x * s + side.y * co) * vtxRadius;
#ifdef MOTION
  // Lengthened along the screen velocity by the way it covers in a tenth of a second.
  vec2 vel = (vec4(vtxMotion.xyz, 0.0) * MatrixCam).xy * 0.1;
  float len = length(vel);
  if (len > 1e-6) {
    vec2 dir = vel / len;
    offset += dir * dot(offset, dir) * len / max(vtxRadius, 1e-6);
  }
#endif
  view.xy += offset;
  gl_Position = vec4(view, 1.0) * MatrixProj;
#if FRAMES
  partUV = frameUV(c, vtxFrame);
#if FRAMES == 2
  partUV2 = vec3(frameUV(c, vtxFrame + 1.0), fract(vtxFrame));
#endif
#else
  partUV = c;
#endif
  partColor = vtxColor;
#ifdef SOFT
  partDepth = vec2(view.z, vtxRadius);
#endif
}
#endif

#ifdef PS_Particle
void main() {
  vec4 t = texture(Col, partUV);
#if FRAMES == 2
  t = mix(t, texture(Col, partUV2.xy), partUV2.z);
#endif
  vec4 c = t * partColor;
#ifdef SOFT
  float scene = texelFetch(Pos, ivec2(gl_FragCoord.xy), 0).r;
  float fade = clamp((scene - partDepth.x) / max(partDepth.y, 1e-6), 0.0, 1.0);
#ifdef PALETTE
  c *= fade;
#else
  c.a *= fade;
#endif
#endif
  outColor = c;
}
#endif
