/*
 * Fixes the program kind as the tutorial at compile time.
 */
#include "base/Variant.h"
namespace XN {
constinit const ProgramKind Program = ProgramKind::Tutorial;
}
