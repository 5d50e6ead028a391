#pragma once
// What the import tests share: text fixtures written into a folder of the test's own, and the
// numbers of an imported mesh.
#include <string>

#include "engine/file/FileTestSupport.h"
#include "mesh/Mesh.h"

namespace XNTest {
// Writes text (as it stands: no mark, LF lines unless it holds others) and gives its engine name.
inline XN::Str WriteText(const TempFolder &dir, const std::string &name, const std::string &text) {
  return dir.file(name, Bytes(text.begin(), text.end()));
}

// Triangles and quads over every part of level 0.
inline XN::Int MeshTris(const XN::Mesh &m) {
  XN::Int n = 0;
  for (const XN::MeshPart &p : m.parts) n += p.base.triCount;
  return n;
}
inline XN::Int MeshQuads(const XN::Mesh &m) {
  XN::Int n = 0;
  for (const XN::MeshPart &p : m.parts) n += p.base.quadCount;
  return n;
}
}  // namespace XNTest
