#pragma once
// The renderer's volume meshes, which local fog and volume drawing draw their shapes with:
// the box from (-1, -1, -1) to (1, 1, 1), the same box turned inside out (seen from within) and
// the ball of radius 1 at the origin at resolution 12, positions only. RendererClass::create
// builds them (with the display: their buffers belong to its device) and RendererClass::del
// deletes them; between the two they are empty.
//
// Main thread only.
#include "mesh/MeshRender.h"

namespace XN {
extern MeshRender VolumeBox, VolumeBoxInside, VolumeBall;
// Builds the three (each left empty when its buffers cannot be made); VolumeMeshesDel empties them.
void VolumeMeshesCreate();
void VolumeMeshesDel();
}  // namespace XN
