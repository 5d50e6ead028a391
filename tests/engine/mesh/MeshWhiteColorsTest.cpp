/*
 * Builds a mesh of two detail levels holding the same small parts, one per colour case, runs the
 * white-colour removal once over the whole mesh, then checks on each level which colour arrays are
 * gone and that the geometry remains.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mesh/Mesh.h"

using namespace XN;

namespace {
// A part of three vertices coloured by the list (empty: no colour array).
void ColouredPart(MeshPart &part, const std::vector<Color> &colors) {
  // An empty list passes flag 0, so no colour array is requested and the copy loop below runs zero
  // times.
  part.base.create(3, 0, 1, 0, colors.empty() ? 0u : UInt(VERTEX_COLOR));
  for (Int i = 0; i < 3; i++) part.base.position[i] = Vec(Flt(i), 0, Flt(i & 1));
  part.base.triVertices[0] = VecI(0, 1, 2);
  for (Int i = 0; i < Int(colors.size()); i++) part.base.color[i] = colors[size_t(i)];
}
}  // namespace

TEST(MeshWhiteColors, DropsOnlyColoursWhiteOnEveryVertexOfEveryLevel) {
  const Color white(255, 255, 255, 255);
  struct Case {
    const char *what;
    std::vector<Color> colors;
    // Whether the colour array must survive: red 252 on a single vertex keeps it, while 253 in all
    // three channels with alpha 17 does not.
    bool kept;
  } cases[] = {
      {"all at least 253, alpha ignored", {Color(255, 253, 254, 0), white, Color(253, 253, 253, 17)}, false},
      {"one vertex below 253 in red", {white, Color(252, 255, 255, 255), white}, true},
      {"the last vertex below in blue", {white, white, Color(255, 255, 0, 255)}, true},
      {"the first vertex below in green", {Color(255, 100, 255, 255), white, white}, true},
      {"no colours", {}, false},
  };
  Mesh mesh;
  mesh.create(Int(std::size(cases)));
  MeshLod &level1 = mesh.newLod();
  level1.create(Int(std::size(cases)));
  for (Int l = 0; l < 2; l++)
    for (Int i = 0; i < Int(std::size(cases)); i++) ColouredPart(mesh.lod(l).parts[size_t(i)], cases[i].colors);

  EXPECT_EQ(&mesh.excludeWhiteVtxColor(), &mesh);
  for (Int l = 0; l < 2; l++)
    for (Int i = 0; i < Int(std::size(cases)); i++) {
      const MeshBase &b = mesh.lod(l).parts[size_t(i)].base;
      EXPECT_EQ(b.color != nullptr, cases[i].kept) << cases[i].what << ", level " << l;
      EXPECT_EQ(b.vertexCount, 3) << cases[i].what;  // the rest of the geometry stays
      EXPECT_EQ(b.triCount, 1) << cases[i].what;
      // A dropped array is null, and EXPECT_EQ above does not stop the test, so the read needs
      // this guard.
      if (b.color) {
        for (Int v = 0; v < 3; v++) EXPECT_EQ(b.color[v].g, cases[i].colors[size_t(v)].g);
      }
    }
}
