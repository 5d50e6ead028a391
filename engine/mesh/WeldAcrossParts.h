#pragma once
// Vertex values shared across several geometries (the parts of a level, or of every mesh of a
// group): the vertices of all of them are matched by position (MatchPositions over box) and the
// vertices at one place share the values of the arrays named by flag. The records are listed
// geometry by geometry in the given order, each geometry's vertices from the last to the first;
// the first record of a place stands for it. Geometries without positions take no part. Each
// array is shared only among the geometries that have it, as sources and as targets, and a
// place's mean is taken over those.
#include "mesh/MeshBase.h"

namespace XN {
struct Box;

// Positions the place's representative's; normals, tangents and binormals the normalised sum;
// second positions, texture coordinates and sizes the mean.
void WeldValuesAcross(MeshBase *const bases[], Int num, const Box &box, UInt flag, Flt pos_eps);
// Places (within 0.001) where two vertices' normals differ (a dot product below 0.995, or one
// geometry without normals) get colour alpha 0 at every vertex of a geometry with normals, the
// geometry a white colour array first when it has none.
void ZeroSeamAlphaAcross(MeshBase *const bases[], Int num, const Box &box);
}  // namespace XN
