#pragma once
// Volumetric lights: the light that the air scatters towards the camera along the view rays
// (the "Volumetric Lights" shader file). A light takes part when the display's volLight is on,
// the shader model is not 2.0, the scene's linear depth exists, its volume() is above 2e-4 and
// its shadow maps are the last made (LightShadowBuilt: shadow mode 1; a light without shadow
// maps has no volumetric light). Each such light, once drawn and while its maps are still in the
// shadow cube, adds its part into the renderer's volumetric target over the rectangles of the
// eyes that drew it (LightEyeDrawn, LightEyeRect); the frame's first one makes the target (a
// quarter of the render size per side, the smaller of the display's resolution and its render
// resolution), clears it and sets Renderer.volumetricRequested. The renderer's volumetric stage
// then puts the target onto the scene (RendererClass::volumetricLights).
//
// Bound targets, viewport and depth test are put back afterwards. Main thread only, inside the
// renderer's frame.
namespace XN {
struct LightRecord;

void LightVolumetricDraw(const LightRecord &light);
}  // namespace XN
