// Loading a "MESH" file from memory on the memory device (parsing and checking into the buffers'
// processor copies; the upload to the device is apart and not timed), beside a raw read of the
// same bytes out of the file plus a memcpy of them, in the same run. Two files: a tutorial
// area's mesh (TerrainArea::buildMesh over hills: four levels, buffers only) and a mesh of one
// part holding about a million triangles. Goal: the load's throughput at least 0.5 of the raw
// one's. Counters: bytes per second, the file size and the heap blocks allocated per load
// ("allocs_per_load", ThreadAllocCount).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "BenchMemoryDisplay.h"
#include "BenchMeshGrid.h"
#include "TerrainArea.h"
#include "file/File.h"
#include "gl/GlUploads.h"
#include "memory/OutOfMemory.h"
#include "mesh/Material.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"

using namespace XN;

namespace {
Bool LoadAnyMaterial(Material &, const Str &, Ptr) { return true; }

std::vector<Byte> MeshBytes(const Mesh &mesh) {
  File f;
  f.writeMem();
  if (!mesh.save(f, nullptr)) std::abort();
  return std::vector<Byte>(f.memData(), f.memData() + f.size());
}

// The file of the tutorial's area (0, 0) over gentle hills.
std::vector<Byte> AreaFile() {
  TerrainArea area(VecI2(0, 0));
  const Int side = TerrainAreas.areaSize + 1;
  area.height_image.create(side, side, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < side; y++)
    for (Int x = 0; x < side; x++) area.height_image.setPixelF(x, y, std::sin(Flt(x) * 0.11f) * std::cos(Flt(y) * 0.07f) * 6 + std::sin(Flt(x + y) * 0.31f));
  area.build();
  area.stitch(Heightmap(), Heightmap());
  return MeshBytes(area.mesh);
}

// One part of a 708 x 708 grid: 999,698 triangles over 501,264 vertices (32-bit indices).
std::vector<Byte> MillionFile() {
  Mesh mesh;
  mesh.create(1);
  BenchGrid(mesh.parts[0].base, 708);
  mesh.parts[0].setMaterial(TerrainAreas.grass);
  mesh.setRender(true);
  mesh.delBase();
  mesh.setBox();
  return MeshBytes(mesh);
}

struct Files {
  std::vector<Byte> bytes[2];
  Files() {
    MemoryDisplay();
    Materials.setLoadUser(LoadAnyMaterial, nullptr);
    TerrainAreas.grass = MaterialPtr(u"BenchGrass");
    bytes[0] = AreaFile();
    bytes[1] = MillionFile();
  }
};
const std::vector<Byte> &FileBytes(Int which) {
  static Files files;
  return files.bytes[which];
}

void ReportLoad(benchmark::State &state, const std::vector<Byte> &bytes, Long allocs) {
  state.SetBytesProcessed(Long(state.iterations()) * Long(bytes.size()));
  state.counters["file_bytes"] = Flt(bytes.size());
  state.counters["allocs_per_load"] = Flt(Dbl(allocs) / Dbl(state.iterations()));
}

void BM_MeshLoad(benchmark::State &state) {
  const std::vector<Byte> &bytes = FileBytes(Int(state.range(0)));
  Mesh mesh;
  Long allocs = 0;
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    Long before = ThreadAllocCount();
    if (!mesh.load(f, nullptr)) state.SkipWithError("the mesh did not load");
    allocs += ThreadAllocCount() - before;
    benchmark::DoNotOptimize(mesh.parts.data());
  }
  mesh.del();
  GlUploadStep(1LL << 40);
  GlDeleteQueued();
  ReportLoad(state, bytes, allocs);
}
BENCHMARK(BM_MeshLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RawReadAndCopy(benchmark::State &state) {
  const std::vector<Byte> &bytes = FileBytes(Int(state.range(0)));
  std::vector<Byte> read(bytes.size()), copy(bytes.size());
  for (auto _ : state) {
    File f(bytes.data(), Int(bytes.size()));
    if (!f.get(read.data(), Int(read.size()))) state.SkipWithError("short read");
    std::memcpy(copy.data(), read.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  ReportLoad(state, bytes, 0);
}
BENCHMARK(BM_RawReadAndCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
