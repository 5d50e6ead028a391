#pragma once
// Element range checks of Mems and Memb. In the tutorial program their operator[] tests
// 0 <= i < elms (one unsigned compare) and stops on any other index with "Element out of
// range", the header that defines the accessor and its line; the editor program's does plain
// address arithmetic. The program variant is a constant fixed before start-up, so the test is
// one load and a branch that always goes the same way.
#include "services/ErrorExit.h"
#include "base/Variant.h"

namespace XN {
inline Bool ElementRangeChecked() { return !EditorBuild(); }
[[noreturn]] inline void ElementOutOfRange(SourcePlace at) { ErrorExitAt("Element out of range", at); }
}  // namespace XN
