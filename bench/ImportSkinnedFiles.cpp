// Importing generated skinned models, each next to a plain reader written here that copies the
// file's records out into flat arrays and does nothing more (BenchImportPair.h gives the
// counters; the goal is tris_per_s_vs_plain at least 0.5):
// - a B3D file of 100,000 triangles (a grid of 250 x 200 quads, two coordinate sets, normals)
//   skinned to a chain of 20 bone nodes, each with rotation and position keys, through
//   ImportB3D (parts, skeleton, packed weights, animation, materials);
// - an MS3D file of 65,000 triangles (the format counts triangles in 16 bits, so 100,000 do not
//   fit: a grid of 250 x 130 quads) skinned to a chain of 20 joints by two weighted bones a
//   vertex, each joint with keys, through ImportMS3D (parts welded from three corners a
//   triangle, skeleton, animation, mirror).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchImportPair.h"
#include "BenchKeepFreedMemory.h"
#include "animation/Skeleton.h"
#include "import/ImportB3D.h"
#include "import/ImportMS3D.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/ChunksB3D.h"
#include "support/FileMS3D.h"

using namespace XN;

namespace {
constexpr Int SkinnedBones = 20;

std::vector<Byte> ReadSkinnedBench(const std::string &path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<Byte> bytes(size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
  return bytes;
}

// The grid's vertex v of a side of w vertices, and the bone below it (the chain runs up y).
Vec GridPoint(UInt v, UInt w) { return Vec(Flt(v % w), Flt(v / w), std::sin(Flt(v % w) * 0.1f)); }

XNTest::Bytes SkinnedB3DFile() {
  using namespace XNTest;
  const UInt w = 251, h = 201;
  std::vector<Vec> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<VecI> tris;
  for (UInt v = 0; v < w * h; v++) {
    positions.push_back(GridPoint(v, w));
    normals.push_back(Vec(0, 0, 1));
    uvs.push_back(Vec2(Flt(v % w) / (w - 1), Flt(v / w) / (h - 1)));
  }
  for (UInt y = 0; y + 1 < h; y++)
    for (UInt x = 0; x + 1 < w; x++) {
      Int a = Int(y * w + x), b = a + 1, c = a + Int(w), d = c + 1;
      tris.push_back(VecI(a, b, c));
      tris.push_back(VecI(b, d, c));
    }
  // The chain: bone k holds the rows of its tenth of the height, each vertex half on it and
  // half on the next.
  std::vector<std::vector<std::pair<Int, Flt>>> weights(SkinnedBones);
  for (UInt v = 0; v < w * h; v++) {
    Int k = Int((v / w) * SkinnedBones / h);
    weights[size_t(k)].push_back({Int(v), 0.5f});
    weights[size_t(k + 1 < SkinnedBones ? k + 1 : k)].push_back({Int(v), 0.5f});
  }
  ChunkB3D chain;
  for (Int k = SkinnedBones - 1; k >= 0; k--) {
    Quaternion turn;
    turn.setRotateZ(0.1f);
    std::vector<ChunkB3D> subs = {BoneB3D(weights[size_t(k)]), KeysB3D(5, {{0, Vec(0, 10, 0)}, {30, Vec(0, 10, 1), turn}, {60, Vec(0, 10, 0)}})};
    if (k + 1 < SkinnedBones) subs.push_back(chain);
    chain = NodeB3D("bone" + std::to_string(k), subs, Vec(0, k ? 10.0f : 0.0f, 0));
  }
  ChunkB3D mesh = MeshB3D(0, {VrtsB3D(positions, normals, {uvs, uvs}), TrisB3D(0, tris)});
  return FileB3D({TexsB3D({{"skin.png"}}), BrusB3D(1, {{"skin", Vec4(1, 1, 1, 1), 0, 0, {0}}}), NodeB3D("body", {mesh, chain, AnimB3D(60, 30)})});
}

XNTest::Bytes SkinnedMS3DFile() {
  const UInt w = 251, h = 131;
  XNTest::FileMS3D f;
  for (UInt v = 0; v < w * h; v++) {
    Int k = Int((v / w) * SkinnedBones / h);
    f.vertices.push_back({GridPoint(v, w), k, {k + 1 < SkinnedBones ? k + 1 : k, -1, -1}, {50, 50, 0}});
  }
  XNTest::FileMS3D::Group group{"body", {}, 0};
  for (UInt y = 0; y + 1 < h; y++)
    for (UInt x = 0; x + 1 < w; x++) {
      UInt a = y * w + x, b = a + 1, c = a + w, d = c + 1;
      group.triangles.push_back(UInt(f.triangles.size()));
      f.triangles.push_back({{a, b, c}, Vec(0, 0, 1), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}});
      group.triangles.push_back(UInt(f.triangles.size()));
      f.triangles.push_back({{b, d, c}, Vec(0, 0, 1), {Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}});
    }
  f.groups = {group};
  f.materials = {{"skin", Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 1), Vec4(0, 0, 0, 1), 1, "skin.png", ""}};
  for (Int k = 0; k < SkinnedBones; k++)
    f.joints.push_back({"bone" + std::to_string(k), k ? "bone" + std::to_string(k - 1) : "", Vec(0, 0, 0), Vec(0, k ? 6.5f : 0, 0),
                        {{0, Vec(0, 0, 0)}, {1, Vec(0, 0, 0.1f)}, {2, Vec(0, 0, 0)}}, {{0, Vec(0, 0, 0)}, {1, Vec(0, 0, 1)}}});
  f.total_frames = 48;
  f.comments = true;
  f.vertex_extras = 2;
  f.joint_extras = f.model_extras = true;
  return f.bytes();
}

// What the plain readers copy out.
struct PlainSkinned {
  std::vector<Flt> floats;  // vertex and key records
  std::vector<Int> ints;    // triangle and weight records
  Long tris = 0;
};

void CopyFlts(PlainSkinned &out, const Byte *p, size_t n) {
  size_t at = out.floats.size();
  out.floats.resize(at + n);
  std::memcpy(out.floats.data() + at, p, n * 4);
}
void CopyInts(PlainSkinned &out, const Byte *p, size_t n) {
  size_t at = out.ints.size();
  out.ints.resize(at + n);
  std::memcpy(out.ints.data() + at, p, n * 4);
}

// The B3D chunk tree, copying vertex, triangle, bone and key records.
void PlainB3DWalk(const std::vector<Byte> &b, size_t pos, size_t end, PlainSkinned &out) {
  while (pos + 8 <= end) {
    char tag[5] = {};
    std::memcpy(tag, &b[pos], 4);
    UInt length;
    std::memcpy(&length, &b[pos + 4], 4);
    size_t data = pos + 8, chunk_end = data + length;
    if (chunk_end > end) return;
    std::string t = tag;
    if (t == "NODE") {
      while (b[data]) data++;
      PlainB3DWalk(b, data + 1 + 40, chunk_end, out);
    } else if (t == "MESH") {
      PlainB3DWalk(b, data + 4, chunk_end, out);
    } else if (t == "VRTS" || t == "BONE" || t == "KEYS") {
      CopyFlts(out, &b[data], (chunk_end - data) / 4);
    } else if (t == "TRIS") {
      CopyInts(out, &b[data + 4], (chunk_end - data - 4) / 4);
      out.tris += Long((chunk_end - data - 4) / 12);
    }
    pos = chunk_end;
  }
}

Long PlainB3DRead(const std::string &path) {
  std::vector<Byte> bytes = ReadSkinnedBench(path);
  PlainSkinned out;
  PlainB3DWalk(bytes, 12, bytes.size(), out);
  return out.tris;
}

// The MS3D records in order: vertices, triangles, groups, materials, joints with their keys.
Long PlainMS3DRead(const std::string &path) {
  std::vector<Byte> b = ReadSkinnedBench(path);
  PlainSkinned out;
  size_t pos = 14;
  auto u16 = [&] {
    UInt v = UInt(b[pos]) | UInt(b[pos + 1]) << 8;
    pos += 2;
    return v;
  };
  for (UInt n = u16(), i = 0; i < n; i++, pos += 15) CopyFlts(out, &b[pos + 1], 3);
  UInt tris = u16();
  out.ints.resize(size_t(tris) * 3);
  out.floats.reserve(out.floats.size() + size_t(tris) * 15);
  for (UInt i = 0; i < tris; i++, pos += 70) {
    for (Int k = 0; k < 3; k++) out.ints[size_t(i) * 3 + size_t(k)] = Int(b[pos + 2 + size_t(k) * 2] | b[pos + 3 + size_t(k) * 2] << 8);
    CopyFlts(out, &b[pos + 8], 15);
  }
  out.tris = tris;
  for (UInt n = u16(), i = 0; i < n; i++) {
    pos += 33;
    UInt count = u16();
    pos += size_t(count) * 2 + 1;
  }
  pos += size_t(u16()) * 361 + 12;
  for (UInt n = u16(), i = 0; i < n; i++) {
    pos += 89;
    UInt rotations = u16(), positions = u16();
    CopyFlts(out, &b[pos], size_t(rotations + positions) * 4);
    pos += size_t(rotations + positions) * 16;
  }
  return out.tris;
}

template <typename Reader> Long ImportSkinnedTris(Reader reader, const Str &name) {
  Mesh mesh;
  Skeleton skeleton;
  ImportAnimation animation;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  reader(name, &mesh, &skeleton, &animation, materials, parts);
  Long tris = 0;
  for (const MeshPart &p : mesh.parts) tris += p.base.triCount;
  return tris;
}

// Both sides keep the memory they free (as the other import pairs do), so that neither pays page
// faults for what the other, or a benchmark run before, gave back: without that the figures
// depended on which benchmarks ran first in the process. The sides take about a millisecond
// each, so 40 iterations keep a passing disturbance from deciding the averages.
void BM_ImportB3DVsPlainReader(benchmark::State &state) {
  BenchKeepFreedMemory();
  const XNTest::Bytes file = SkinnedB3DFile();
  BenchImportPair(state, ".b3d", reinterpret_cast<const char *>(file.data()), file.size(),
                  [](const Str &name) { return ImportSkinnedTris(ImportB3D, name); }, PlainB3DRead);
}
BENCHMARK(BM_ImportB3DVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ImportMS3DVsPlainReader(benchmark::State &state) {
  BenchKeepFreedMemory();
  const XNTest::Bytes file = SkinnedMS3DFile();
  BenchImportPair(state, ".ms3d", reinterpret_cast<const char *>(file.data()), file.size(),
                  [](const Str &name) { return ImportSkinnedTris(ImportMS3D, name); }, PlainMS3DRead);
}
BENCHMARK(BM_ImportMS3DVsPlainReader)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
