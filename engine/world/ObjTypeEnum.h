#pragma once
// The game world's object-type enumeration: the kinds of objects a world's object records name
// by id. The program registers it at start-up; the world's object loader looks ids up in it.
#include "cache/Enum.h"

namespace XN {
extern Enum ObjTypeEnum;
}  // namespace XN
