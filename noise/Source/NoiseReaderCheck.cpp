#include "NoiseReader.h"
#include "file/File.h"
#include "string/Str.h"

namespace noise {
namespace {
// The fields of each type's payload after its version, by type id - 1: 'f' f32, 'i' i32,
// 'b' byte, 's' a text, 'c' a count of f32 pairs and the pairs, 'p' a count of f32 points and
// the points. Null: the type has no payload (and no payload version).
const char *const PayloadFields[ModuleTypes] = {
    "fiiifff",    // Perlin
    "fiiifff",    // Billow
    nullptr,      // Add
    nullptr,      // Absolute
    "s",          // Blend: the control module's name
    nullptr,      // Checkerboard
    "s",          // Clamp: the bounds as text
    "f",          // Constant
    "c",          // Curve
    "f",          // Exponent
    nullptr,      // Invert
    nullptr,      // Max
    nullptr,      // Min
    nullptr,      // Mul
    nullptr,      // Power
    "fiiifffff",  // Ridgedmulti
    "ff",         // ScaleBias
    "ssf",        // Select: control name, bounds as text, edge falloff
    "s",          // ScalePoint
    "fiifi",      // Turbulence
    "bp",         // Terrace: invert flag, points
    "s",          // TranslatePoint
    "fifb",       // Voronoi
};

// Walks a graph file, keeping the first reason it cannot be read.
class GraphCheck {
 public:
  GraphCheck(XN::File &f, XN::Str &message) : f_(f), message_(message) {}

  XN::Bool graph() {
    if (f_.getByte() != GraphFileVersion || !f_.ok()) return fail("Input file has wrong version");
    XN::Int records = 0;
    if (!count(NoiseReader::MinRecordBytes, records)) return false;
    for (XN::Int i = 0; i < records; i++)
      if (!record()) return false;
    return true;
  }

 private:
  XN::Bool fail(const char *text) {
    message_ = text;
    return false;
  }
  XN::Bool damaged() { return fail("Input file is damaged"); }
  XN::Bool there() { return f_.ok() || damaged(); }
  XN::Bool skip(XN::Long bytes) {
    if (bytes > f_.left()) return damaged();
    f_.pos(f_.pos() + bytes);
    return true;
  }
  // An i32 count of items of at least item_bytes each, within the bytes left.
  XN::Bool count(XN::Int item_bytes, XN::Int &n) {
    n = f_.getInt();
    return there() && (n >= 0 && XN::Long(n) * item_bytes <= f_.left() ? true : damaged());
  }
  XN::Bool text(XN::Str &s) {
    f_.getStr(s);
    return there();
  }

  XN::Bool record() {
    XN::UInt type = XN::UInt(f_.getInt()) & 0xFFFF;
    if (!there()) return false;
    if (type < 1 || type > XN::UInt(ModuleTypes)) return fail("Invalid module type ID");
    XN::Int names = 0;
    XN::Str name;
    if (f_.getInt() != 0 || !there()) return damaged();  // a common part the reader would skip
    if (!text(name)) return false;
    if (name.length() < NoiseReader::MinNameLength) return fail("Module name shorter than 3 characters");
    if (!count(1, names)) return false;
    for (XN::Int i = 0; i < names; i++)
      if (!text(name)) return false;
    return payload(PayloadFields[type - 1]);
  }

  XN::Bool payload(const char *fields) {
    if (!fields) return true;
    XN::Int version = f_.getInt(), n = 0;
    if (!there()) return false;
    if (version != 0) return true;  // the reader takes nothing more of this payload
    XN::Str s;
    for (; *fields; fields++) {
      XN::Bool good = true;
      switch (*fields) {
        case 'b': good = skip(1); break;
        case 'f':
        case 'i': good = skip(4); break;
        case 's': good = text(s); break;
        case 'c': good = count(8, n) && skip(XN::Long(n) * 8); break;
        case 'p': good = count(4, n) && skip(XN::Long(n) * 4); break;
      }
      if (!good) return false;
    }
    return true;
  }

  XN::File &f_;
  XN::Str &message_;
};
}  // namespace

XN::Bool NoiseReader::check(XN::File &f, XN::Str &message) {
  XN::Long start = f.pos();
  message.clear();
  XN::Bool good = GraphCheck(f, message).graph();
  f.pos(start);
  return good;
}
}  // namespace noise
