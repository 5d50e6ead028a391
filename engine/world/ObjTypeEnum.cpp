#include "world/ObjTypeEnum.h"

namespace XN {
Enum ObjTypeEnum;
}  // namespace XN
