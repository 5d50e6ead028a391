// The light each kind of light brings to a surface, shared by the material files (forward, blend
// light, simple) and the deferred light passes of "Main"; the volumetric lights take the falls
// alone. Included after Params.h. Positions and
// normals are in view space; n is a unit normal.
//
// Directional: the colour times N.L ("Light_dir.dir" points towards the light).
// Point: N.L times power / distance², at most 1, less the part below 1/31.875 so that it reaches
//   0 at the light's range sqrt(power x 31.875).
// Square: N.L times 1 - distance² / range², reaching 0 at the range.
// Cone: N.L times the fall towards the cone's length and its edge: in the cone's frame (z along
//   it) the offset from the axis over the height, r = |xy| / (z scale) (1 at the edge), lit by
//   clamp(r x (-1/falloff) + 1/falloff) (the "falloff" pair) and 1 - z / length.

const float LightPointCut = 1.0 / 31.875;

vec3 LightDirTerm(vec3 n) { return Light_dir.color * max(dot(n, Light_dir.dir), 0.0); }

// The falls of the point and square lights at the squared distance d2 (> 0) from the light.
float LightPointFall(float d2) { return max(min(Light_point.power / d2, 1.0) - LightPointCut, 0.0) / (1.0 - LightPointCut); }
float LightSqrFall(float d2) { return clamp(1.0 - d2 / (Light_sqr.range * Light_sqr.range), 0.0, 1.0); }

vec3 LightPointTerm(vec3 pos, vec3 n) {
  vec3 d = Light_point.pos - pos;
  float d2 = max(dot(d, d), 1e-8);
  return Light_point.color * (max(dot(n, d * inversesqrt(d2)), 0.0) * LightPointFall(d2));
}

vec3 LightSqrTerm(vec3 pos, vec3 n) {
  vec3 d = Light_sqr.pos - pos;
  float d2 = max(dot(d, d), 1e-8);
  return Light_sqr.color * (max(dot(n, d * inversesqrt(d2)), 0.0) * LightSqrFall(d2));
}

// The cone's frame position of a view position.
vec3 LightConeLocal(vec3 pos) { return vec4(pos, 1.0) * Light_cone.mtrx; }

// The cone's fall at local (from LightConeLocal): 0 behind the apex.
float LightConeFall(vec3 local) {
  if (local.z <= 0.0) return 0.0;
  float r = length(local.xy) / (local.z * Light_cone.scale);
  return clamp(r * Light_cone.falloff.x + Light_cone.falloff.y, 0.0, 1.0) * clamp(1.0 - local.z / Light_cone.length, 0.0, 1.0);
}

// The cone's light without its image; local from LightConeLocal. N.L is taken in the cone's
// frame (a rotation of view space), where the light comes from the origin.
vec3 LightConeTerm(vec3 n, vec3 local) {
  float fall = LightConeFall(local);
  if (fall <= 0.0) return vec3(0.0);
  vec3 n_local = vec4(n, 0.0) * Light_cone.mtrx;
  return Light_cone.color * (max(dot(n_local, -normalize(local)), 0.0) * fall);
}
