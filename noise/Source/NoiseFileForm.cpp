/*
 * Holds the number forms the module files share: single values narrowed to f32, pairs and triples
 * as one text, and checked counts.
 */
#include "NoiseFileForm.h"

#include "file/File.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "string/Concat.h"
#include "string/Str.h"
#include "calc/TextValue.h"

namespace noise {
void PutF32(XN::File &f, XN::Dbl value) { f.put(XN::Flt(value)); }

XN::Dbl GetF32(XN::File &f) {
  XN::Flt v = 0;
  f.get(v);
  return v;
}

void PutText2(XN::File &f, XN::Dbl a, XN::Dbl b) {
  XN::Str text;
  text += XN::VecD2(a, b);
  f.putStr(text);
}

void PutText3(XN::File &f, XN::Dbl a, XN::Dbl b, XN::Dbl c) {
  XN::Str text;
  text += XN::VecD(a, b, c);
  f.putStr(text);
}

void GetText2(XN::File &f, XN::Dbl &a, XN::Dbl &b) {
  XN::Vec2 v = XN::TextVec2(f.getStr());
  a = v.x;
  b = v.y;
}

void GetText3(XN::File &f, XN::Dbl &a, XN::Dbl &b, XN::Dbl &c) {
  XN::Vec v = XN::TextVec(f.getStr());
  a = v.x;
  b = v.y;
  c = v.z;
}

XN::Int GetCount(XN::File &f, XN::Int item_bytes, SourcePlace at) {
  XN::Int count = f.getInt();
  // The product is taken as Long because 600000000 items of 8 bytes make 4800000000, beyond 32
  // bits. Checking here keeps callers from looping over items the file cannot hold.
  if (!f.ok() || count < 0 || XN::Long(count) * item_bytes > f.left()) Fatal("Input file is damaged", at);
  return count;
}
}  // namespace noise
