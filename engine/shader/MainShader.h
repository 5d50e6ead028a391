#pragma once
// The main shader object, so far only the folder of shader files: every file the "Shader" cache
// loads is read from path + its name. Set by the display's start-up for its shader model (tests
// point it at their own folder). Main thread only, set before any shader file is loaded.
#include "string/Str.h"

namespace XN {
struct MainShaderClass {
  Str path;  // with a trailing separator, or empty: names are relative to the data folder
};
extern MainShaderClass MainShader;
}  // namespace XN
