#pragma once
// Field forms shared by the modules' records in a graph file: parameters stored as f32, the
// "text2"/"text3" texts of two or three numbers (decimal, precision 9, joined by ", "), and
// counts read from the file, which are checked against the bytes left before anything is
// allocated for them.
#include "NoiseFatal.h"
#include "base/Types.h"

namespace XN {
class File;
}

namespace noise {
// The value rounded to single precision; read back widened.
void PutF32(XN::File &f, XN::Dbl value);
XN::Dbl GetF32(XN::File &f);

void PutText2(XN::File &f, XN::Dbl a, XN::Dbl b);
void PutText3(XN::File &f, XN::Dbl a, XN::Dbl b, XN::Dbl c);
// Parsed as f32 numbers, then widened.
void GetText2(XN::File &f, XN::Dbl &a, XN::Dbl &b);
void GetText3(XN::File &f, XN::Dbl &a, XN::Dbl &b, XN::Dbl &c);

// An i32 count of items that take at least item_bytes each. A negative count, or one the rest
// of the file cannot hold, stops the program with "Input file is damaged" at the given place.
XN::Int GetCount(XN::File &f, XN::Int item_bytes, SourcePlace at);
}  // namespace noise
