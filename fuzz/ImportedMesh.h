#pragma once
// The checks every model importer's fuzz target makes of what it imported: the import is true,
// gives one part-material index per part, each -1 or within the materials, and every face index
// lies within its part's vertices.
#include <filesystem>

#include "Require.h"
#include "memory/Memc.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "string/Str8.h"

inline void RequireImportedMesh(const XN::Mesh &mesh, const XN::Memc<XN::ImportMaterial> &materials, const XN::Memc<XN::Int> &parts) {
  using namespace XN;
  Require(parts.elms() == mesh.partCount());
  for (Int i = 0; i < parts.elms(); i++) Require(parts[i] >= -1 && parts[i] < materials.elms());
  for (const MeshPart &part : mesh.parts) {
    const MeshBase &b = part.base;
    auto inside = [&](Int v) { return UInt(v) < UInt(b.vertexCount); };
    for (Int t = 0; t < b.triCount; t++) Require(inside(b.triVertices[t].x) && inside(b.triVertices[t].y) && inside(b.triVertices[t].z));
    for (Int q = 0; q < b.quadCount; q++)
      Require(inside(b.quadVertices[q].x) && inside(b.quadVertices[q].y) && inside(b.quadVertices[q].z) && inside(b.quadVertices[q].w));
  }
}

// importer(name, mesh, materials, part_materials) on the file at path, with the checks above.
template <typename Importer> void RequireImported(Importer importer, const std::filesystem::path &path) {
  using namespace XN;
  Mesh mesh;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Require(importer(Str(Str8(path.c_str())), &mesh, materials, parts));
  RequireImportedMesh(mesh, materials, parts);
}
