#pragma once
// Drawing into an offscreen pair of targets (a GUI window with a ripple or its own
// transparency), and the cross-fade of two images.
//
// ScreenEffectBegin takes, where the renderer's slots are empty, a pooled RGBA target of the
// display resolution (Renderer.effect[0]) and a depth-stencil of its size and samples
// (effect[1]), makes them the current screen targets (mainColorRef, mainDepthRef) and binds them
// (the whole target as viewport). ScreenEffectEnd hands the colour target over (its slot becomes
// empty), releases the depth target, makes the frame's output targets (the main colour and depth,
// or a stereo frame's own pair) the current screen targets again and binds them with the 3-D
// view's viewport; the caller then draws the returned target
// (RippleFx::draw, or with its own alpha). A target that cannot be created stops the program
// (ImageRTPtr::get).
//
// TempTargetBegin and TempTargetEnd are the editor's names of the same pair: End moves the held
// colour target into result (passed empty). A second Begin before End keeps drawing into the
// held target; the Begin after an End takes fresh ones.
//
// FadeDraw draws src mixed towards image2 by step over the whole bound target: "Col1" shows
// image2 (null: none), the material slots are forgotten (MaterialClear, as "Col1" is one of
// them), "Step" = step, technique "Fade". No screen copy is made.
//
// Main thread, inside frame drawing, with the main shader loaded.
#include "graphics/ImageRTPtr.h"

namespace XN {
class Image;

void ScreenEffectBegin();
ImageRTPtr ScreenEffectEnd();
inline void TempTargetBegin() { ScreenEffectBegin(); }
inline void TempTargetEnd(ImageRTPtr &result) { result = ScreenEffectEnd(); }
void FadeDraw(const Image &src, Flt step, const Image *image2);
}  // namespace XN
