/*
 * Provides common colours as compile-time constants; inline lets the files that include the header
 * share one object of each.
 */
#pragma once
// The engine's named colours (red, green, blue, alpha).
#include "math/Color.h"

namespace XN {
inline constexpr Color TRANSPARENT(0, 0, 0, 0);
inline constexpr Color BLACK(0, 0, 0, 255);
inline constexpr Color WHITE(255, 255, 255, 255);
// 128 is half of 255 rounded up, so asVec gives about 0.502 per channel, not 0.5.
inline constexpr Color GREY(128, 128, 128, 255);
inline constexpr Color RED(255, 0, 0, 255);
inline constexpr Color GREEN(0, 255, 0, 255);
inline constexpr Color BLUE(0, 0, 255, 255);
inline constexpr Color YELLOW(255, 255, 0, 255);
inline constexpr Color CYAN(0, 255, 255, 255);
inline constexpr Color PURPLE(255, 0, 255, 255);
inline constexpr Color ORANGE(255, 128, 0, 255);
inline constexpr Color PINK(255, 128, 255, 255);
inline constexpr Color BROWN(128, 64, 0, 255);
inline constexpr Color AZURE(0, 128, 255, 255);
}  // namespace XN
