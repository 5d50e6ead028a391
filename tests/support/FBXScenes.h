#pragma once
// FBX files for the FBX plugin's tests and benchmark, made here: a scene built in code and
// written by the asset import library's own FBX exporter, binary or ASCII. The tests reach the
// writer through a library they load (engine/import/fbxlib/), so the test programs do not link
// the asset import library: its static data, made with the engine's counted allocator at start,
// would show in the count of the exit report tests' children.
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
  // The Strip's mesh, skin and animation with the bones' nodes resting elsewhere than the skin
  // binds them (the bind pose is the Strip's: Bone0 at the origin, Bone1 at (1,0,0), both
  // unturned): Bone0 rests at (0, 0.3, 0), Bone1 turned 90 degrees about z at (1, 0.5, 0) from
  // it. The animation keys Bone1 alone, so at any time the scene's pose is the Strip's raised by
  // 0.3 in y.
  BoundStrip,
};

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
