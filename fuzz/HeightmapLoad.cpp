// Heightmap stored forms over arbitrary bytes, taken raw and (first byte 128 and above) as
// the makings of a plausible file: a version, four image bodies of small sizes, mostly the
// heightmap's own size, types and software mode, then the rest as the palette. A Heightmap that
// does not load is empty; one that loads has index bytes below its palette's count (or 0), and
// saves to bytes that load back to the same heights, colours and slots. Materials named by the
// bytes load as empty elements and are released at the end of each input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "game/Heightmap.h"
#include "image/ImageFileFormat.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "InputBytes.h"
#include "Require.h"

namespace {

void PutLE32(std::vector<uint8_t> &out, int32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// An image body of version 4: mostly R x R software pixels of a heightmap's types, sometimes
// empty, of another size, of any type or of a device mode.
void PutBody(std::vector<uint8_t> &out, InputBytes &in, int R) {
  using namespace XN;
  static const uint8_t types[] = {IMAGE_F32, IMAGE_R8G8B8, IMAGE_B8G8R8A8, IMAGE_F32_3, IMAGE_R8, IMAGE_B8G8R8};
  const uint8_t choice = in.next(), kind = choice % 16;  // 0 (the input used up) a standard body
  ImageHeader h;
  if (kind != 15) {
    h.width = kind == 1 ? 1 + in.next() % 8 : R;
    h.height = kind == 2 ? 1 + in.next() % 8 : R;
    h.depth = 1;
    h.mipMaps = 1;
    h.type = kind == 3 ? in.next() % IMAGE_ALL_TYPES : types[(choice >> 4) % 6];
    h.mode = kind == 4 ? in.next() % 5 : IMAGE_MODE_MEMORY;
  }
  out.push_back(ImageFileVersion);
  PutLE32(out, h.width);
  PutLE32(out, h.height);
  PutLE32(out, h.depth);
  out.insert(out.end(), {uint8_t(h.type), uint8_t(h.mode), uint8_t(h.mipMaps)});
  if (kind == 15) return;
  for (Long n = ImageFileBodyBytes(h, ImageFileVersion); n > 0; n--) out.push_back(in.next());
}

XN::Bool LoadAnyMaterialElement(XN::Material &, const XN::Str &, XN::Ptr) { return true; }

bool SameField(const XN::Heightmap &a, const XN::Heightmap &b) {
  using namespace XN;
  if (a.resolution() != b.resolution() || a.materials() != b.materials() || a.hasColor() != b.hasColor()) return false;
  for (Int y = 0; y < a.resolution(); y++)
    for (Int x = 0; x < a.resolution(); x++) {
      Flt ha = a.height(x, y), hb = b.height(x, y);
      VecB ia, wa, ib, wb;
      a.getMaterialIndex(x, y, ia, wa);
      b.getMaterialIndex(x, y, ib, wb);
      Color ca = a.color(x, y), cb = b.color(x, y);
      if (std::memcmp(&ha, &hb, 4) || std::memcmp(&ia, &ib, 3) || std::memcmp(&wa, &wb, 3) || std::memcmp(&ca, &cb, 4)) return false;
    }
  return true;
}

void LoadHeightmapAndCheck(const uint8_t *data, size_t size) {
  using namespace XN;
  {
    File f(data, Int(size));
    Heightmap h;
    if (!h.load(f, nullptr)) {
      Require(!h.is() && !h.hasColor() && h.materials() == 0);
    } else {
      const Int R = h.resolution();
      for (Int y = 0; y < R; y++)
        for (Int x = 0; x < R; x++) {
          VecB index, weights;
          Require(h.getMaterialIndex(x, y, index, weights));
          // 0 names no material even in an empty palette.
          const Int known = h.materials() ? h.materials() : 1;
          Require(index.x < known && index.y < known && index.z < known);
        }
      File saved;
      saved.writeMem();
      Heightmap again;
      Require(h.save(saved, nullptr) && saved.pos(0) && again.load(saved, nullptr));
      Require(SameField(h, again));
    }
  }
  Materials.del();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 20) return 0;
  XN::Materials.setLoadUser(LoadAnyMaterialElement, nullptr);
  LoadHeightmapAndCheck(data, size);
  if (size >= 3 && data[0] >= 128) {
    InputBytes in{data + 3, size - 3};
    const int R = 1 + data[2] % 9;
    std::vector<uint8_t> made = {uint8_t(data[1] % 3)};
    for (int body = 0; body < 4; body++) PutBody(made, in, R);
    // The palette's version and a small count (version 0: its 4-byte count), then the rest.
    if (made[0] == 0) PutLE32(made, in.next() % 4);
    else made.insert(made.end(), {uint8_t(in.next() % 3), uint8_t(in.next() % 4)});
    made.insert(made.end(), in.data, in.data + in.left);
    LoadHeightmapAndCheck(made.data(), made.size());
  }
  return 0;
}
