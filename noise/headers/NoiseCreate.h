#pragma once
// A module of a type id (ModuleType) with its library defaults: what graph readers and the editor
// make before they set a module's parameters.
#include "NoiseModule.h"

namespace noise {
// A new module of the type (the caller owns it); null for an id that is no type.
Module *CreateModule(XN::UInt type);
}  // namespace noise
