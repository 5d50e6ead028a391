#pragma once
// The data tool's step that packs the engine's own data into the archive the programs add at
// start ("Bin/Engine.pak" of their run folder): every shader file of the data folder's
// "Shader/GL/" (not the placeholder list), the display's colour palette "Gfx/Fx/color
// palette.gfx", the anti-aliasing lookup images (renderer/AntiAliasTables.h), the fur layer images "Gfx/Fx/fur/0.gfx" to "47.gfx", the engine font "Gui/Font.font", its text style "Gui/Text.txds", the GUI's panel
// images (PanelImages.h), its pictures (GuiPictures.h) and the default GUI skin with its panels
// and dark text style (EngineSkin.h), each under its name relative to the data folder. Entries
// compressed with LZ4.
#include "string/Str.h"

// data: the data folder with a trailing separator; pak: the archive to write. False, with the
// reason on stderr, when a file is missing or the archive was not written.
XN::Bool EnginePakStep(const XN::Str &data, const XN::Str &pak);
