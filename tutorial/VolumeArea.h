#pragma once
// VolumeArea: one square cell of the tutorial's volume terrain (VolumeWorld.h). A cube of
// area-size voxels is generated from the noise module "Test1" over the cell (TutorialNoise.h:
// NoiseGenerate3D at (cell.x, 0, cell.z), carved) and turned into the area's Blocks: a voxel
// (0, 255, 0, 255) is grass, (255, 0, 0, 255) earth, (0, 0, 255, 255) dirt (all four bytes
// equal), anything else an empty cell. The Blocks build the render mesh (with ambient
// occlusion) at build, one physics part and static actor per layer at finish.
//
// States: 0 empty, 1 built (Blocks and mesh), 3 finished (physics as well).
//   build: 0 -> 1. finish: 1 -> 3. unload: 1 or 3 -> 0. releasePhysics: 0 or 1, unchanged
//   (actors dropped). Every other call does nothing.
// An area covers world x from size x cell.x to size x (cell.x + 1), and z likewise from cell.z,
// size being its world's area_size; its voxel (x, y, z) is the block at local (x, y, z).
//
// Ownership: the area owns its voxel volume (only while build runs), Blocks, occlusion set and
// their physics; the world's grid owns the areas, which read the world's area size and
// materials (constant after its init).
// Threads: build and unload run on worker threads, several areas at once, each writing only its
// own area; finish and releasePhysics on the world's worker; draw on the main thread in the
// renderer's prepare pass, concurrently with those. state is atomic and set only after the data
// it announces is complete, and nothing changes the mesh of a built area before it is unloaded,
// so draw reads a finished area's mesh safely; the world keeps areas being unloaded or deleted
// out of what draw is given.
// Failure: nothing is reported; image creation, Blocks building and physics cooking stop the
// program in their own code (finish needs the physics object: Physics.create). Without a
// "Test1" module the volume stays zeroed: every voxel empty.
#include <atomic>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "image/Image.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"

class VolumeWorld;

struct VolumeArea {
  std::atomic<XN::Int> state{0};
  XN::VecI cell;       // (cell x, 0, cell y)
  XN::Image voxels;    // R8G8B8A8 software volume of area size³, only during build
  XN::Blocks blocks;   // the voxel terrain, its mesh and per-layer physics
  XN::BlocksOcclusion occlusion;  // what the Blocks mesh builder samples occlusion with
  XN::Matrix matrix;   // identity orientation at the area's corner (size x cell.x, 0, size x cell.z)
  VolumeWorld &world;

  VolumeArea(const XN::VecI2 &cell, VolumeWorld &world);
  VolumeArea(const XN::VecI2 &cell, XN::Ptr world) : VolumeArea(cell, *static_cast<VolumeWorld *>(world)) {}  // the form a Grid makes
  ~VolumeArea();
  VolumeArea(const VolumeArea &) = delete;
  VolumeArea &operator=(const VolumeArea &) = delete;

  // The Blocks from the voxel volume: made (zeroed, then generated) when it holds no voxels and
  // used as it is otherwise; occlusion range 2 at strength 1; the mesh built whole (texture
  // scale 1, no neighbours, no lights, optimised); the volume released.
  void build();
  // Every layer's physics placed by matrix, then its static actor (density 0, scale 1).
  void finish();
  // Deletes the layers' actors of an area that is not finished.
  void releasePhysics();
  void unload();
  // Adds the mesh to the frame's draw lists at matrix, for a finished area with a mesh whose box
  // under matrix the view frustum may see, in the renderer's prepare pass only; true when it did.
  XN::Bool draw() const;
};
