#pragma once
// FontRasterizerPool: open rasterizers (gui/FontRasterizer.h) kept between font creations, so a
// creation that asks for the face, size and mode of an earlier one does not open and parse the
// face file again.
//
// FontRasterizerTake gives a rasterizer open on (face, size, mode): an idle one opened the same
// way when there is one, else a newly opened one; null when the face cannot be opened.
// FontRasterizerGive hands one back for later takes; a closed one, or one past the 32 kept
// idle, is deleted. The idle ones are closed at exit.
//
// Threads: both may be called from any thread at once. A rasterizer taken belongs to the taker
// alone until it is given back.
#include <memory>

#include "gui/FontRasterizer.h"

namespace XN {
std::unique_ptr<FontRasterizer> FontRasterizerTake(const FontFaceMatch &face, Int size, Int mode);
void FontRasterizerGive(std::unique_ptr<FontRasterizer> rasterizer);
}  // namespace XN
