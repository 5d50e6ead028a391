#pragma once
// The data tool's step that writes the fur layer images into the data folder: "Gfx/Fx/fur/0.gfx"
// to "47.gfx" (mesh/Fur.h names them), 64 x 64 R8G8B8A8 textures with a full chain of levels,
// white, their alpha the strands. Each texel holds a strand with a seeded chance (three in five)
// and a seeded length in 0..1; layer i is opaque where a strand is longer than i / 47 and clear
// elsewhere, so the strands thin out with the index and layer 0 is the roots. The same bytes on
// every run. Needs an image device (the tool's memory device) for the texture mode.
#include "string/Str.h"

// data: the data folder with a trailing separator. False when a file was not written whole.
XN::Bool FurImagesStep(const XN::Str &data);
