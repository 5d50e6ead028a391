#pragma once
// The data tool's step that writes the MLAA and SMAA lookup images (renderer/AntiAliasTables.h
// gives their names, sizes and types). The same bytes on every run.
//
// MLAA area image: the share of a pixel that a straight edge line leaves on the far side of the
// line through the edge's real course, by the kinds of crossing edges at the two ends of the line
// and the pixel's distances to them. The line runs along a pixel-grid line for d1 + 1 + d2
// pixels; each end has a crossing kind: 0 none, 1 a crossing edge on the first side (above a
// horizontal line, left of a vertical one), 2 on the second side, 3 both. The edge's course
// starts at height +1/2 at an end of kind 1, -1/2 at one of kind 2, 0 at kinds 0 and 3 (height
// toward the first side). Ends of one sign bend to 0 at the middle of the line; otherwise the
// course is straight from end to end. For the pixel at distance d1 from the first end, the
// course's area over it on the first side (the pixel there takes that much of the second side's
// colour) goes into L, on the second side into A, each in 1/255 and at most 1/2. Tile (e1, e2)
// of 33 x 33 texels starts at (33 e1, 33 e2); in it the texel (d1, d2), each 0..32.
//
// SMAA area image: the same areas, with the distances stored by their square roots so that a
// bilinear fetch reaches lines of up to 64 pixels each way: tile (e1, e2) of 9 x 9 texels starts
// at (9 e1, 9 e2), its texel (i, j) holds the areas at distances (i * i, j * j). Right of those
// (from x = 36) the diagonal lines' areas: tile (e1, e2) of 16 x 16 texels at (36 + 16 e1, 16 e2),
// texel (d1, d2) for the step at distances d1, d2 (0..15) from the line's ends.
//
// A diagonal line is a staircase of one-pixel steps, each a pixel's top edge followed by a step
// down of one pixel at its far side (the next pixel's top edge one row lower). Its course runs
// through the middles of the steps' edges, lowered by a height along the line as a straight
// line's (ends of kind 1 at +1/2, kind 2 at -1/2, bent when both are alike): an end whose last
// edge runs on for a second pixel along x (first end) or down (last end) has kind 1, one whose
// edge runs on the other way kind 2, both 3. L holds the share of the pixel above the step's top
// edge under the course, A the share of the stepping pixel above it.
//
// SMAA search image: one step of the search along an edge line, two pixels at a time, decoded
// from a single bilinear fetch of the edges image. The fetch sits a quarter pixel from the
// centre of the nearer pixel toward the farther one and an eighth toward the row (or column) on
// the line's first side, so the edge bits weigh 21/32 (nearer pixel, line's row), 7/32 (farther,
// line's row), 3/32 (nearer, first side's row) and 1/32 (farther, first side's row): each set of
// bits gives its own sum. The line's channel gives the code c (the sum times 32, 0..32), the
// crossing channel (the edges across the line, at each pixel's leading side) the code x. Texel
// (c + 33 dir, x) of the 66 x 33 image: 3 (255) when the line goes on through both pixels with
// no crossing edge, else how many of the two it still covers (0, 85, 170) and the search stops.
// dir 0 searches toward lower coordinates, where a pixel's crossing edge ends the line at that
// pixel; dir 1 toward higher ones, where it ends the line before it.
#include "math/Vec2.h"
#include "string/Str.h"

// The two areas at kinds e1, e2 (0..3) and distances d1, d2 (at least 0).
XN::Vec2 MlaaArea(XN::Int e1, XN::Int e2, XN::Int d1, XN::Int d2);
// The areas of the pixel above a diagonal line's step and of the stepping pixel, at kinds e1, e2
// and distances d1, d2 (at least 0).
XN::Vec2 SmaaDiagonalArea(XN::Int e1, XN::Int e2, XN::Int d1, XN::Int d2);
// The SMAA search texel's value (0..3) for dir (0, 1) and the line's and crossings' bits (4 each:
// 1 nearer pixel, 2 farther, 4 nearer on the first side, 8 farther on the first side).
XN::Int SmaaSearchStep(XN::Int dir, XN::Int line, XN::Int crossing);
// data: the data folder with a trailing separator. False when a file was not written whole.
XN::Bool AntiAliasImagesStep(const XN::Str &data);
