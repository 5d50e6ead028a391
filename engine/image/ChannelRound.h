#pragma once
// Float values into integer pixel channels, with a defined result for every input: NaN gives
// 0 and values outside the channel's range are clamped, which is what the clamps of the pixel
// writers intend. Pure functions.
#include "base/Types.h"
#include "math/Saturate.h"

namespace XN {
// Clamp(RoundInt(scaled), 0, max) (halves away from zero): 0 at or below 0 and for a NaN, max
// at or above max. scaled is the value already multiplied by max, in Flt.
constexpr UInt ChannelRound(Flt scaled, UInt max) { return scaled >= Flt(max) ? max : scaled > 0 ? UInt(scaled + 0.5f) : 0u; }
// An 8-bit channel from a 0..1 value: Clamp(RoundInt(v x 255), 0, 255).
constexpr Byte ChannelByte(Flt v) { return Byte(ChannelRound(v * 255, 255)); }
// A 32-bit channel from a 0..1 value: Saturate(v) x 2^32 + 0.5 in Flt, converted; 2^32 and
// above give 4294967295 (so 1 gives 4294967295 and 0.5 gives 2147483648), a NaN 0.
constexpr UInt ChannelUInt(Flt v) {
  Flt scaled = Saturate(v) * 4294967296.0f + 0.5f;
  return scaled >= 4294967296.0f ? 0xFFFFFFFFu : scaled > 0 ? UInt(scaled) : 0u;
}
}  // namespace XN
