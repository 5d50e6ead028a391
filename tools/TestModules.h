#pragma once
// The data tool's step that writes the tutorial's module file "Modules/Test.modules" (in the
// form the tutorial's NoiseLoadModules reads: the graph, the colour and height gradients, the
// plane scale 0.125). Its module "Test1" is a small terrain: ridged mountains and billowed
// hills chosen by a Perlin selector, clamped to [-1, 1] and scaled and biased into the band
// (-0.069, 0.014), where a 64-high volume column's filled height lies in 0 to 63. The height
// gradient runs from (0, 0, 0, 0) to (255, 255, 255, 255) over that band (heights 0 to 0.56);
// the colour gradient gives grass, rock and snow tints. The same bytes on every run.
#include "string/Str.h"

// data: the data folder with a trailing separator. False when the file was not written whole.
XN::Bool TestModulesStep(const XN::Str &data);
