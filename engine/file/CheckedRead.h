#pragma once
// Field readers for outside files that check what File's own forms take as it comes: a text
// whose stored length runs past the file's end, and floats that are not finite.
//
// Both read at the File's position and report through their result and the File's ok flag; they
// allocate nothing beyond the text that fits. Any thread, one File at a time.
#include <type_traits>

#include "base/Types.h"

namespace XN {
class File;
class Str;

// File::getStr32's 32-bit length form (bit 31 set: UTF-16 units), whole or not at all: a stored
// length beyond the bytes left, or a File whose ok flag is clear, gives false with text empty
// and the position at the file's size (so the rest of the record fails too).
Bool ReadWholeStr32(File &f, Str &text);

// n floats; each finite one replaces fields[i], a NaN or infinity leaves fields[i] as it was
// (the field's default when the caller put it there). False when the file ends early: ok is
// cleared (fields before the end may have been replaced already).
Bool ReadFiniteFlts(File &f, Flt *fields, Int n);

// The same for a value made only of floats (Vec, Vec4, Matrix3 ...).
template <typename T> Bool ReadFinite(File &f, T &value) {
  static_assert(sizeof(T) % sizeof(Flt) == 0 && std::is_trivially_copyable_v<T>);
  return ReadFiniteFlts(f, reinterpret_cast<Flt *>(&value), Int(sizeof(T) / sizeof(Flt)));
}
}  // namespace XN
