// Number and pointer texts appended to and assigned to Str and Str8: each is written into a
// stack temporary and handled as a text.
#include <cstdint>

#include "string/NumberText.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
namespace {
// The engine's one text form per number type.
CChar8 *NumberForm(SByte v, NumberTemp &t) { return TextInt(Long(v), t); }
CChar8 *NumberForm(Byte v, NumberTemp &t) { return TextInt(ULong(v), t); }
CChar8 *NumberForm(Int v, NumberTemp &t) { return TextInt(Long(v), t); }
CChar8 *NumberForm(UInt v, NumberTemp &t) { return TextInt(ULong(v), t); }
CChar8 *NumberForm(Long v, NumberTemp &t) { return TextInt(v, t); }
CChar8 *NumberForm(ULong v, NumberTemp &t) { return TextInt(v, t); }
CChar8 *NumberForm(Flt v, NumberTemp &t) { return TextDbl(Dbl(v), t, 3); }
CChar8 *NumberForm(Dbl v, NumberTemp &t) { return TextDbl(v, t, 9); }
// "0x" and all 16 hexadecimal digits of the 64-bit address.
CChar8 *NumberForm(CPtr p, NumberTemp &t) { return TextHex(ULong(reinterpret_cast<std::uintptr_t>(p)), t, 16, 0, true); }
}  // namespace

#define XN_NUMBER_TEXT(T)                                                              \
  template <typename C, typename Self> Self &StrBase<C, Self>::operator+=(T v) {      \
    NumberTemp temp;                                                                   \
    return *this += NumberForm(v, temp);                                               \
  }                                                                                    \
  template <typename C, typename Self> Self &StrBase<C, Self>::operator=(T v) {       \
    NumberTemp temp;                                                                   \
    return *this = NumberForm(v, temp);                                                \
  }                                                                                    \
  template Str &StrBase<Char, Str>::operator+=(T);                                     \
  template Str &StrBase<Char, Str>::operator=(T);                                      \
  template Str8 &StrBase<Char8, Str8>::operator+=(T);                                  \
  template Str8 &StrBase<Char8, Str8>::operator=(T);

XN_NUMBER_TEXT(SByte)
XN_NUMBER_TEXT(Byte)
XN_NUMBER_TEXT(Int)
XN_NUMBER_TEXT(UInt)
XN_NUMBER_TEXT(Long)
XN_NUMBER_TEXT(ULong)
XN_NUMBER_TEXT(Flt)
XN_NUMBER_TEXT(Dbl)
XN_NUMBER_TEXT(CPtr)
#undef XN_NUMBER_TEXT
}  // namespace XN
