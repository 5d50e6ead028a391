#pragma once
// FBX files for the FBX plugin's tests and benchmark, made here: a scene built in code and
// written by the asset import library's own FBX exporter, binary or ASCII. The tests reach the
// writer through a library they load (engine/import/fbxlib/), so the test programs do not link
// the asset import library: its static data, made with the engine's counted allocator at start,
// would show in the count of the exit report tests' children.
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace XNTest {
enum class FBXScene {
  // Quads of a unit cube from (0,0,0) to (1,1,1), one mesh "CubeRed" of the three faces at
  // x = 0, y = 0 and z = 0 with the material "Red" (diffuse (1,0,0)), one mesh "CubeBlue" of the
  // other three with "Blue" (diffuse (0,0,1)): 12 triangles.
  Cube,
  // A strip of 4 quads along x from 0 to 2, 0.2 high in y, skinned to "Bone0" at the origin and
  // its child "Bone1" at (1,0,0): vertices below x = 1 follow Bone0 alone, above it Bone1 alone,
  // at x = 1 half each. The animation "Bend" (30 ticks a second, 30 ticks long) turns Bone1
  // about z from 0 to 90 degrees, evenly.
  Strip,
  // Three meshes of one polygon each (FBXScenePolygonList): a pentagon, a hexagon and a concave
  // "U" of eight corners, in three planes, one material.
  Polygons,
  // The Strip's mesh, skin and animation with the bones' nodes resting elsewhere than the skin
  // binds them (the bind pose is the Strip's: Bone0 at the origin, Bone1 at (1,0,0), both
  // unturned): Bone0 rests at (0, 0.3, 0), Bone1 turned 90 degrees about z at (1, 0.5, 0) from
  // it. The animation keys Bone1 alone, so at any time the scene's pose is the Strip's raised by
  // 0.3 in y.
  BoundStrip,
};

// One polygon of the Polygons scene: its outline (x, y) in its plane, counter-clockwise seen from
// its normal's side, and the plane: corner = origin + x * u + y * v (u and v of unit length at
// right angles), normal u x v.
struct FBXPolygon {
  const char *name;
  std::vector<std::array<float, 2>> outline;
  std::array<float, 3> origin, u, v;
};
inline std::vector<FBXPolygon> FBXScenePolygonList() {
  auto regular = [](int corners) {
    std::vector<std::array<float, 2>> out;
    for (int k = 0; k < corners; k++) {
      const double a = M_PI / 2 + 2 * M_PI * k / corners;
      out.push_back({float(std::cos(a)), float(std::sin(a))});
    }
    return out;
  };
  const float c30 = float(std::sqrt(3.0) / 2);
  return {{"Pentagon", regular(5), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
          {"Hexagon", regular(6), {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
          // Starting at a reflex corner: a fan from the first or the last corner folds over.
          {"U", {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}}, {0, 0, 3}, {1, 0, 0}, {0, c30, 0.5f}}};
}
inline std::array<float, 3> FBXPolygonCorner(const FBXPolygon &p, const std::array<float, 2> &at) {
  std::array<float, 3> out;
  for (int i = 0; i < 3; i++) out[size_t(i)] = p.origin[size_t(i)] + at[0] * p.u[size_t(i)] + at[1] * p.v[size_t(i)];
  return out;
}

// The scene's FBX file, binary or ASCII.
std::vector<unsigned char> FBXSceneFile(FBXScene scene, bool ascii);
// A grid of columns x rows quads in the plane z = 0 (2 * columns * rows triangles) with normals
// and coordinates, one material: the benchmark's large file (binary).
std::vector<unsigned char> FBXGridFile(int columns, int rows);

// Where Bone1's turn about z moves a point of the strip at time seconds, as the scene says
// (before the engine's mirroring of x): the point blended by its weight w1 for Bone1.
inline void FBXStripPose(float time, float w1, const float in[3], float out[3]) {
  const float a = float(M_PI / 2) * time, c = std::cos(a), s = std::sin(a);
  const float x = in[0] - 1, y = in[1];
  const float turned[3] = {1 + x * c - y * s, x * s + y * c, in[2]};
  for (int i = 0; i < 3; i++) out[i] = in[i] + (turned[i] - in[i]) * w1;
}
}  // namespace XNTest
