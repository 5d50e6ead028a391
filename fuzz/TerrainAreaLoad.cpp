// Terrain area files over arbitrary bytes, taken raw and (first byte 128 and above) as the
// makings of a chunk file: chunks of the area's names in any case and of other names, versions
// 0 and 1, bodies behind their readers' magics. On the memory display with the physics object.
// Whatever loads, the area keeps its state and height image, an actor exists only for a part
// and lies in group 31; an area that loaded saves to bytes that load into a fresh area and save
// again unchanged. Material, skeleton and enumeration names resolve to dummy elements.
#include <cstdint>
#include <vector>

#include "InputBytes.h"
#include "Require.h"
#include "TerrainArea.h"
#include "animation/SkeletonCache.h"
#include "cache/CacheMode.h"
#include "cache/Enum.h"
#include "file/ChunkWriter.h"
#include "file/File.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "mesh/MaterialPtr.h"
#include "physics/Physics.h"

namespace {

// A chunk file made from the input: per chunk a choice byte (name and version) and a length
// byte, then that many body bytes (four per unit), after the magic its reader expects.
std::vector<uint8_t> AreaChunkFile(InputBytes in) {
  using namespace XN;
  static const CChar *names[] = {u"Heightmap", u"Mesh", u"Phys", u"PathMesh", u"heightmap", u"PHYS", u"Roads"};
  static const uint8_t magics[][5] = {{}, {'M', 'E', 'S', 'H', 6}, {'P', 'H', 'S', 'P', 4}};
  File f;
  f.writeMem();
  ChunkWriter writer(f);
  while (in.left) {
    const uint8_t choice = in.next(), length = in.next();
    const Int name = choice % 7, kind = name == 4 ? 0 : name == 5 ? 2 : name;
    File &body = *writer.beginChunk(names[name], (choice >> 3) & 1);
    if (kind == 1 || kind == 2) body.put(magics[kind], 4 + (choice >> 4 & 1));  // with or without the body's version
    for (Int i = 0; i < length * 4; i++) body.putByte(in.next());
  }
  writer.endChunk();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

std::vector<uint8_t> AreaSaved(const TerrainArea &area) {
  XN::File f;
  f.writeMem();
  Require(area.save(f, nullptr));
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

void LoadAreaAndCheck(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  TerrainArea area(VecI2(-1, 2));
  const Bool loaded = area.load(f, nullptr);
  Require(area.state == 0 && area.height_image.type() == IMAGE_NONE);
  Require(!area.actor.actor || (area.phys.type != PHYS_NONE && area.actor.group() == 31));
  if (!loaded) return;
  const std::vector<uint8_t> saved = AreaSaved(area);
  File again_file(saved.data(), Int(saved.size()));
  TerrainArea again(VecI2(-1, 2));
  Require(again.load(again_file, nullptr) && AreaSaved(again) == saved);
}
}  // namespace

// The memory device for the whole run, in a global so the leak checker sees it still reachable.
XN::MemoryGl *TerrainAreaLoadGl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size > 1 << 20) return 0;
  if (!TerrainAreaLoadGl) {
    TerrainAreaLoadGl = new MemoryGl;
    Materials.mode(CACHE_DUMMY_ALWAYS);
    Skeletons.mode(CACHE_DUMMY_ALWAYS);
    Enums.mode(CACHE_DUMMY_ALWAYS);
  }
  if (!D.created()) D.create();
  if (!Physics.created()) Physics.create(u"Bin/", 0, 0);
  LoadAreaAndCheck(data, size);
  if (size && data[0] >= 128) {
    const std::vector<uint8_t> made = AreaChunkFile({data + 1, size - 1});
    LoadAreaAndCheck(made.data(), made.size());
  }
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  TerrainAreaLoadGl->clearCalls();
  return 0;
}
