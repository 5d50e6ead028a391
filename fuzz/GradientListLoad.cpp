// Gradient lists over arbitrary bytes, and over lists built from the input and then maybe cut
// short or changed in one byte. A load must never stop the program or allocate for more points
// than the bytes can hold; it gives true with the file still ok, or false with the list empty
// and the ok flag clear; a list saved and not damaged loads back point for point.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GradientList.h"
#include "file/File.h"
#include "Require.h"

namespace {
using namespace XN;

void LoadChecked(const Byte *data, Int size) {
  File f(data, size);
  Memb<noise::Gradient> points;
  const Bool loaded = noise::GradientList::load(points, f);
  Require(loaded == f.ok());
  Require(loaded || points.elms() == 0);
  Require(Long(points.elms()) * noise::GradientList::PointBytes <= size);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  LoadChecked(data, Int(size));
  if (size < 2) return 0;

  // A list of the input's points: a count from the first byte, then 9 bytes a point.
  Memb<noise::Gradient> points;
  const Int count = data[0] % 16;
  for (Int i = 0; i < count; i++) {
    noise::Gradient &p = points.New();
    const size_t at = 2 + size_t(i) * 9;
    p.position = at < size ? Dbl(data[at]) / 7.0 - 10 : 0.5;
    p.color = Color(Byte(i), Byte(at), Byte(size), 255);
  }
  File out;
  out.writeMem();
  Require(noise::GradientList::save(points, out));
  std::vector<Byte> bytes(out.memData(), out.memData() + out.size());

  const Byte damage = data[1];
  if (damage < 64) {
    // Whole: it loads back point for point.
    File in(bytes.data(), Int(bytes.size()));
    Memb<noise::Gradient> loaded;
    Require(noise::GradientList::load(loaded, in) && in.end() && loaded.elms() == points.elms());
    for (Int i = 0; i < loaded.elms(); i++) Require(loaded[i].position == points[i].position && loaded[i].color == points[i].color);
  } else if (damage < 160) {
    bytes.resize(bytes.size() * (damage - 64) / 96);  // cut short
    LoadChecked(bytes.data(), Int(bytes.size()));
  } else {
    bytes[size_t(damage) % bytes.size()] ^= Byte(size | 1);  // one byte changed
    LoadChecked(bytes.data(), Int(bytes.size()));
  }
  return 0;
}
