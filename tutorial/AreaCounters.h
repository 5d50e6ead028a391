#pragma once
// The three counter texts the tutorial's worlds draw over the frame: "Active Areas: ",
// "Cached Areas: " and "Unloading Areas: " followed by their list's element count in decimal,
// at (0, 0.8), (0, 0.7) and (0, 0.6). Drawing goes through DrawText (main thread, in a render
// callback).
#include "base/Types.h"
#include "string/Str8.h"

// One of the texts: its position and what it says.
struct TerrainCounterText {
  XN::Flt x, y;
  XN::Str8 text;
};

void AreaCounterTexts(TerrainCounterText (&texts)[3], XN::Int active, XN::Int cached, XN::Int unloading);
void DrawCounterTexts(const TerrainCounterText (&texts)[3]);
