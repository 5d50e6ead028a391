#pragma once
// The data tool's step that writes the MLAA lookup image (renderer/AntiAliasTables.h gives its
// name, size and type): the share of a pixel that a straight edge line leaves on the far side of
// the line through the edge's real course, by the kinds of crossing edges at the two ends of the
// line and the pixel's distances to them.
//
// The line runs along a pixel-grid line for d1 + 1 + d2 pixels; each end has a crossing kind: 0
// none, 1 a crossing edge on the first side (above a horizontal line, left of a vertical one), 2
// on the second side, 3 both. The edge's course starts at height +1/2 at an end of kind 1, -1/2
// at one of kind 2, 0 at kinds 0 and 3 (height toward the first side). Ends of one sign bend to
// 0 at the middle of the line; otherwise the course is straight from end to end. For the pixel
// at distance d1 from the first end, the course's area over it on the first side (the pixel
// there takes that much of the second side's colour) goes into L, on the second side into A,
// each in 1/255 and at most 1/2. Tile (e1, e2) of 33 x 33 texels starts at (33 e1, 33 e2); in it
// the texel (d1, d2), each 0..32. The same bytes on every run.
#include "math/Vec2.h"
#include "string/Str.h"

// The two areas at kinds e1, e2 (0..3) and distances d1, d2 (at least 0).
XN::Vec2 MlaaArea(XN::Int e1, XN::Int e2, XN::Int d1, XN::Int d2);
// data: the data folder with a trailing separator. False when the file was not written whole.
XN::Bool AntiAliasImagesStep(const XN::Str &data);
