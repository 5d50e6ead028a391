#pragma once
// What the programs that the X11 suites run share: their arguments and their own window read from
// the X server's screen and saved as PNG.
#include "image/Image.h"
#include "string/Str.h"

// The command line's "pak=ENGINE_PAK" (added to the archive set) and "out=FOLDER" (returned);
// without a folder the program ends with its usage on standard error and status 2.
XN::Str PakAndOutArguments(const char *program);
// The window's client area once the X server shows the last frame, read from the screen again
// every 50 ms until two reads agree (2 s at most); false when the screen cannot be read.
XN::Bool ReadWindow(XN::Image &picture);
// The window saved as the PNG file path, then "saved NAME" on standard output; false with
// "PROGRAM: "NAME" not saved: " and the reason on standard error.
XN::Bool SaveWindowPicture(const XN::Str &path, const char *program, const char *name);
