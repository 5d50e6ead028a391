// Importing a generated binary FBX file of a 500 x 200 grid of quads (200,000 triangles, 400,000
// corners with normals and coordinates) through the FBX bridge and the project's plugin
// (tools/fbx/, the build's Bin/FBX.so) into a mesh, next to the asset import library reading the
// same file alone (Assimp::Importer::ReadFile with its triangulation). The plugin reads the file
// with the library, splits the polygons itself, keeps each set of alike corners as one vertex,
// turns the parts into the engine's axes and writes the block, which the bridge then reads.
// Counters as BenchImportPair.h gives them; the goal is tris_per_s_vs_plain at least 1 / 1.3
// (0.77).
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <vector>

#include "BenchImportPair.h"
#include "BenchPaths.h"
#include "import/ImportFBX.h"
#include "mesh/Mesh.h"
#include "support/FBXScenes.h"

using namespace XN;

static void BM_ImportFBXGrid(benchmark::State &state) {
  const std::vector<unsigned char> file = XNTest::FBXGridFile(500, 200);
  FBXLibrary plugin{Str(XNBench::BenchFbxPlugin())};
  BenchImportPair(
      state, ".fbx", reinterpret_cast<const char *>(file.data()), file.size(),
      [&](const Str &name) {
        return BenchImportedTris([&](const Str &n, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> parts) {
          return plugin.import(n, mesh, nullptr, {}, materials, parts);
        }, name);
      },
      [](const std::string &path) {
        Assimp::Importer importer;
        const aiScene *scene = importer.ReadFile(path, aiProcess_Triangulate);
        long long tris = 0;
        for (unsigned m = 0; scene && m < scene->mNumMeshes; m++) tris += scene->mMeshes[m]->mNumFaces;
        return tris;
      });
}
BENCHMARK(BM_ImportFBXGrid)->Unit(benchmark::kMillisecond)->Iterations(6);
