// "OculusRift": the VR front-end's distortion output (engine/renderer/VrDistortion.cpp). Each eye's
// mesh covers its half of the screen; a vertex holds its screen position with the time-warp and
// vignette factors, and where red, green and blue are to be read, as tangents of the eye's view.
// The tangents are turned by the time-warp rotation (from "EyeRotationStart" to
// "EyeRotationEnd" as the screen is scanned out), put back on the plane z = 1 and mapped onto
// the eye's part of the source "Col" by "EyeToSource" (scale xy, offset zw). The vignette fades
// the lens edge to black.
#ifdef VS_OculusRift
layout(location = ATTR_TEXCOORD0) in vec2 vtxTexR;
layout(location = ATTR_TEXCOORD1) in vec2 vtxTexG;
layout(location = ATTR_TEXCOORD2) in vec2 vtxTexB;
#endif
#ifdef OCULUS
VARY(7) vec2 uvR;
VARY(8) vec2 uvG;
VARY(9) vec2 uvB;
VARY(10) float vignette;
#endif

#ifdef VS_OculusRift
vec2 toSource(vec2 tangent, float lerp) {
  vec3 start = vec4(tangent, 1.0, 0.0) * EyeRotationStart, end = vec4(tangent, 1.0, 0.0) * EyeRotationEnd;
  vec3 turned = mix(start, end, lerp);
  return turned.xy / turned.z * EyeToSource.xy + EyeToSource.zw;
}
void main() {
  gl_Position = vec4(vtxPos.xy, 0.0, 1.0);
  uvR = toSource(vtxTexR, vtxPos.z);
  uvG = toSource(vtxTexG, vtxPos.z);
  uvB = toSource(vtxTexB, vtxPos.z);
  vignette = vtxPos.w;
}
#endif

#ifdef PS_OculusRift
void main() {
  outColor = vec4(texture(Col, uvR).r, texture(Col, uvG).g, texture(Col, uvB).b, 1.0) * vec4(vec3(vignette), 1.0);
}
#endif
