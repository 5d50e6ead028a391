#pragma once
// The data tool's step that draws the GUI's own pictures and writes them as engine image files
// into the data folder's "Gui/" (32 x 32 R8G8B8A8 one-level textures unless said): the mouse cursors "drag.gfx"
// (a four-way arrow), "resize_x.gfx", "resize_y.gfx", "resize_ru.gfx", "resize_rd.gfx" (double
// arrows across, up and down, towards the upper right and towards the lower right) and
// "resize_column.gfx" (a bar with a double arrow across), black with a white outline; the marks
// "close.gfx" (a cross), "check.gfx" (a tick), "sub_menu.gfx" (a triangle pointing right) and
// "drop_down.gfx" (a triangle pointing down) and "adjust_value.gfx" (two triangles pointing
// apart, the drag button of property rows), white, to be tinted where drawn; and "shadow.gfx"
// (64 x 64, a soft round black shadow). Shapes are lines with round ends and triangles, each
// pixel covered as a 4 x 4 grid of samples finds it; the same bytes on every run. Needs an image
// device (the tool's memory device) for the texture mode.
#include "string/Str.h"

// The pictures' names relative to the data folder, in the order they are written.
extern const XN::CChar *const GuiPictureNames[12];

// data: the data folder with a trailing separator. False when a picture was not written whole.
XN::Bool GuiPicturesStep(const XN::Str &data);
