#pragma once
// The data tool's step that writes the tutorial terrain's textures into the data folder:
// "Grass.gfx" and "Dirt.gfx", each a tint varied by seamless Perlin noise, and "GrassNrm.gfx"
// and "DirtNrm.gfx", the normal maps of seamless Perlin heights (Image::bumpToNormal). All four
// are 256 x 256 R8G8B8A8 textures with a full chain of levels, tiling without a seam; the same
// bytes on every run. Needs an image device (the tool's memory device) for the texture mode.
#include "string/Str.h"

// data: the data folder with a trailing separator. False when a file was not written whole.
XN::Bool TerrainTexturesStep(const XN::Str &data);
