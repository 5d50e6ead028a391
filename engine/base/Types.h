#pragma once
// The engine's scalar and pointer names. Fixed widths: the engine's files and messages rely on
// Int being 32 bits and Long 64 bits on every platform.
#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the engine's file forms assume little-endian");

namespace XN {
using Bool = bool;
using Byte = std::uint8_t;
using SByte = std::int8_t;
using Short = std::int16_t;
using UShort = std::uint16_t;
using Int = std::int32_t;
using UInt = std::uint32_t;
using Long = std::int64_t;
using ULong = std::uint64_t;
using Flt = float;
using Dbl = double;
using Ptr = void *;
using CPtr = const void *;
using Char = char16_t;  // one UTF-16 code unit
using Char8 = char;     // one byte of the 8-bit code page
using CChar = const Char;
using CChar8 = const Char8;

template <typename T, Int N> constexpr Int Elms(const T (&)[N]) { return N; }
}  // namespace XN
