/*
 * Turns one cell's noise voxels into a mesh and physics, and takes both down again. An atomic
 * state orders the steps: build raises it from 0 to 1 once the mesh is complete, finish from 1 to
 * 3 once the actors exist, and unload returns it to 0. Each step returns early when the state does
 * not fit, so a caller may run it over a whole list.
 */
#include "VolumeArea.h"

#include "TutorialNoise.h"
#include "VolumeWorld.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "memory/Memp.h"

using namespace XN;

namespace {
// The renderer's prepare pass, in which meshes enter the frame's draw lists.
constexpr Byte VolumeRenderModePrepare = 16;
}  // namespace

VolumeArea::VolumeArea(const VecI2 &c, VolumeWorld &owner) : cell(c.x, 0, c.y), world(owner) {
  matrix.identity();
  // With an area size of 64, cell (2, -1) has its corner at (128, 0, -64).
  matrix.pos = Vec(Flt(world.area_size * c.x), 0, Flt(world.area_size * c.y));
}

VolumeArea::~VolumeArea() {
  blocks.del();
  voxels.del();
}

void VolumeArea::build() {
  if (state.load(std::memory_order_acquire) != 0) return;
  if (voxels.size().x <= 0 || voxels.size().y <= 0 || voxels.size().z <= 0) {
    const Int side = world.area_size;
    voxels.create(side, side, side, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    // A new software image holds whatever its memory held, and the generator leaves untouched
    // what it does not write (every voxel without "Test1"): start empty.
    voxels.clear();
    // One area spans one unit of noise, so cell 2 samples x from 2 up to but not including 3, and
    // cell 3 carries on from there.
    NoiseGenerate3D(cell, voxels, Str("Test1"), true);
  }
  blocks.create(voxels.size().x, 1);
  occlusion.create(2, 1.0f, 0, 0.0f, 0, false);
  const struct {
    Color color;
    MaterialPtr material;
  } kinds[3] = {{Color(0, 255, 0, 255), &world.grass}, {Color(255, 0, 0, 255), &world.earth}, {Color(0, 0, 255, 255), &world.dirt}};
  const VecI size = voxels.size();
  for (Int x = 0; x < size.x; x++)
    for (Int y = 0; y < size.y; y++)
      for (Int z = 0; z < size.z; z++) {
        const Color c = voxels.color3D(x, y, z);
        // Only an exact match counts: a carved voxel is white, fits none of the kinds and stays an
        // empty cell.
        for (const auto &k : kinds)
          if (c == k.color) {
            blocks.set(x, y, z, k.material);
            break;
          }
      }
  blocks.build(1.0f, &occlusion, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1.0f);
  state.store(1, std::memory_order_release);
  voxels.del();
}

void VolumeArea::finish() {
  if (state.load(std::memory_order_acquire) != 1) return;
  blocks.buildPhysics(matrix, nullptr, false);
  blocks.createActors();
  state.store(3, std::memory_order_release);
}

void VolumeArea::releasePhysics() {
  const Int s = state.load(std::memory_order_acquire);
  if (s == 0 || s == 1) blocks.delActors();
}

void VolumeArea::unload() {
  const Int s = state.load(std::memory_order_acquire);
  if (s != 1 && s != 3) return;
  // The state drops before the data goes, so draw refuses the area from here on.
  state.store(0, std::memory_order_release);
  blocks.delActors();
  blocks.del();
  voxels.del();
}

Bool VolumeArea::draw() const {
  if (state.load(std::memory_order_acquire) != 3 || blocks.mesh.partCount() < 1 || Renderer.mode != VolumeRenderModePrepare) return false;
  if (!Frustum(blocks.mesh.box, matrix)) return false;
  blocks.mesh.draw(matrix, Vec(0, 0, 0), Vec(0, 0, 0));
  return true;
}
