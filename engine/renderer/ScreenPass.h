#pragma once
// The common step of the screen effects: the colour target bound now copied into a pooled
// target (RendererClass::captureScreen), then tech drawn over the whole target with the copy as
// "Col" (ShaderTech::draw); the copy is released after the draw. Nothing without a bound colour
// target. Main thread, inside frame drawing.
namespace XN {
class ShaderTech;
void DrawScreenPass(ShaderTech &tech);
}  // namespace XN
