#pragma once
// Quiet NaN and infinity of both floating-point widths, for the tables of edge cases.
#include <limits>

#include "base/Types.h"

namespace XNTest {
constexpr XN::Flt NaN = std::numeric_limits<XN::Flt>::quiet_NaN();
constexpr XN::Flt FltInf = std::numeric_limits<XN::Flt>::infinity();
constexpr XN::Dbl DblNaN = std::numeric_limits<XN::Dbl>::quiet_NaN();
constexpr XN::Dbl DblInf = std::numeric_limits<XN::Dbl>::infinity();
}  // namespace XNTest
