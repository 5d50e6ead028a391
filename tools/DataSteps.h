#pragma once
// The data tool's steps that write the programs' data the engine makes itself into a data
// folder: the display's default colour palette ("Gfx/Fx/color palette.gfx", 64 x 64 R8G8B8A8,
// opaque: the hue runs along x around the colour wheel, red at x 0; down y the colours go from
// pale, saturation 0.25, to full saturation over the top quarter, then from full brightness to
// black), the engine font ("Gui/Font.font", rendered from an installed face over FreeType), the
// text style naming it ("Gui/Text.txds"), the tutorial's module file ("Modules/Test.modules",
// TestModules.h), its terrain textures (TerrainTextures.h), the fur layer images
// ("Gfx/Fx/fur/N.gfx", FurImages.h), the anti-aliasing lookup images ("Gfx/Fx/MLAA Area.gfx",
// "Gfx/Fx/SMAA Area LA.gfx", "Gfx/Fx/SMAA Search L.gfx", AntiAliasImages.h), the GUI's panel images ("Gui/*.pimg",
// PanelImages.h), its pictures ("Gui/*.gfx", GuiPictures.h) and the GUI's default skin with its
// panels and dark text style (EngineSkin.h) and the GUI demo's layout ("Gui/Demo.gobj",
// GuiDemoLayout.h), in that order. Running them again writes the same
// bytes. Needs an image device (the tool installs the memory device); main thread.
#include "string/Str.h"

// data: the data folder with a trailing separator. Runs every step; false, with the steps that
// failed named on stderr, when a file was not written.
XN::Bool DataStepsWrite(const XN::Str &data);
