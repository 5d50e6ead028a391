#pragma once
// The tutorial's entry points into the noise module library: one loaded module file (the module
// graph, then the colour gradient, the height gradient and the plane scale, in the form
// NoiseWriter.h and GradientList.h give) held in four globals, and the generations of one named
// module of it into a caller's image.
//
// Globals: NoiseModuleMap owns the loaded modules (64 entries a storage block, names ordered
// and found without regard to case, the name "None" in any case refused: a file holding it
// stops the program with "Can't create object in 'Map' from key"). NoiseColorGradient and
// NoiseHeightGradient keep the file's points in file order. NoisePlaneScale is the side of one
// area cell in noise units: 0.125 until the first load, then what the file holds.
//
// Images: the caller creates them, in memory (software) of the type each call names, and keeps
// them; the calls read their sizes and write their pixels, never create, resize or delete them.
// A name the map does not hold leaves the image untouched.
//
// Threads: NoiseLoadModules on the main thread, before and never during a generation (it
// deletes the modules). Generations may run on any threads at once: each has its own pipeline,
// caches, builder, renderer and buffers, and only reads the graph; the 2-D ones sample their
// rows on ParallelCall's workers (one per processor thread, or as many as NoiseGenerate2D is
// given) and return when all are done, then colour them on the calling thread.
//
// Failure: a file that is missing or cannot be opened loads as nothing (empty map and
// gradients, scale 0.0) without a message. A damaged one (a graph NoiseReader::check refuses,
// or gradient lists and scale cut short) loads as nothing as well and logs one line, "Module
// file "NAME" not loaded: " and the reason. A module named "None" stops the program (above).
// The 2-D generations stop the program with the library's texts when their gradient has fewer
// than 2 points, when the scale is 0 or below ("lowerbound.x is higher than upperbound.x") or
// the image is empty; building a module whose source is missing stops it with "Module(unknown)".
#include "NoiseGradientRender.h"
#include "NoiseModuleMap.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
class Image;
}

extern noise::ModuleMap NoiseModuleMap;
extern XN::Memb<noise::Gradient> NoiseColorGradient;
extern XN::Memb<noise::Gradient> NoiseHeightGradient;
extern XN::Flt NoisePlaneScale;

// Replaces all four globals with the file's (read through the archive set, then the disk).
void NoiseLoadModules(XN::Str name);
// The names of the loaded modules in the map's order.
XN::Memc<XN::Str> NoiseModuleNames();

// The module's 2-D values over the area cell (x from cell.x * scale to (cell.x + 1) * scale,
// y from -(cell.y + 1) * scale up to -cell.y * scale, the upper ends not sampled; row 0 the
// lowest y) coloured with the height gradient, each pixel of the F32 image becoming
// 0.14 blue + 0.125 green + 0.125 red + 0.17 alpha of its colour (channels as fractions of 255).
// threads: the threads sampling the rows, the calling one among them (0: one per processor
// thread); a caller that already runs beside others on worker threads passes 1 (the values are
// the same).
void NoiseGenerate2D(const XN::VecI2 &cell, XN::Image &image, XN::Str name, XN::Int threads = 0);
// The same samples coloured with the colour gradient into the R8G8B8A8 image, red and blue
// exchanged (as the gradient renderer stores them).
void NoiseGenerateColor(const XN::VecI2 &cell, XN::Image &image, XN::Str name);
// The module's 3-D element over the R8G8B8A8 volume, one unit of noise space per image side
// from pos: per column (x, z) one sample at (x / W + pos.x, pos.y + 1, z / D + pos.z) gives the
// filled height n = trunc(value x 12.048 H + 0.83 H) (formed in extended precision): layers 0
// to n - 1 are red, blue from n - 8 to n - 6, green from n - 5 up. Below pos.y = 0 a column
// instead gets one red voxel at pos.y + 1 (when inside). With carve, every voxel (x, y, z) whose
// value at (x / W + pos.x, y / H + pos.y, z / D + pos.z) is above 0.8 turns white. Voxels no
// step writes keep their content.
void NoiseGenerate3D(const XN::VecI &pos, XN::Image &image, XN::Str name, XN::Bool carve);
