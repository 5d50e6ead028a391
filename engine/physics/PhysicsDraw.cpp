// Physics debug drawing through the immediate drawing layer (VtxInd): the collision shapes as
// the scene holds them, and the geometry of physics meshes and bodies as it is. The layer's 3-D
// vertices are world positions (its techniques place them through the camera alone), so each
// shape is placed here by its world matrix, with the identity as the draw matrix.
#include <vector>

#include "geometry/Shape.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/VtxInd.h"
#include "math/ColorConstants.h"
#include "math/MathConstants.h"
#include "physics/Actor.h"
#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"
#include "physics/PhysBody.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/CookedMeshes.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"

namespace XN {
namespace {
constexpr Flt PhysDrawBoundsGrowth = 1.01f;  // the actor's world bounds grown by this for the view test

// Lines around the closed loop of n corners (vertex numbers into p).
template <typename Index> void PhysDrawLoop(const Vec *p, const Index *corners, Int n) {
  for (Int k = 0; k < n; k++) VtxInd::line3D(p[corners[k]], p[corners[(k + 1) % n]]);
}

// A hull's polygons as closed outlines (never filled), or a mesh's triangles as three lines
// each (filled triangles with fill), with p the positions to draw (g's own or placed); then the
// batch ends.
void PhysDrawCooked(const CookedData &g, const Vec *p, const Color &color, Bool fill) {
  VtxInd::color(color);
  if (g.type == 2) {
    for (Int i = 0; i < g.polygons.elms(); i++) PhysDrawLoop(p, g.corners.data() + g.polygons[i].first, g.polygons[i].count);
  } else if (g.type == 3) {
    for (Int t = 0; t < g.triangles; t++) {
      const UInt c[3] = {g.index(3 * t), g.index(3 * t + 1), g.index(3 * t + 2)};
      if (fill)
        VtxInd::tri3D(p[c[0]], p[c[1]], p[c[2]]);
      else
        PhysDrawLoop(p, c, 3);
    }
  }
  VtxInd::end();
}

// Shape i of an actor at its world matrix (the shape's local pose times the actor's matrix):
// simple kinds as their geometry's own drawing there (a capsule along the matrix's x, a plane
// with normal x, a box oriented by it), hulls and meshes from the cooked geometry they were made
// of, each point scaled first, then placed.
void PhysDrawShape(const Backend::RigidActor &actor, Int i, const Matrix &actor_matrix, const Color &color, Bool fill) {
  const Backend::ShapeDesc &s = actor.shape(i);
  Matrix m;
  PoseToMatrix(s.local).mul(actor_matrix, m);
  switch (s.type) {
    case Backend::SHAPE_SPHERE: Shape(Ball(s.size.x, m.pos)).draw(color, fill); break;
    case Backend::SHAPE_PLANE: Shape(Plane{m.pos, m.x}).draw(color, fill); break;
    case Backend::SHAPE_CAPSULE: Shape(Capsule(s.size.x, 2 * (s.size.y + s.size.x), m.pos, m.x)).draw(color, fill); break;
    case Backend::SHAPE_BOX: Shape(OBox{Box(-s.size, s.size), m}).draw(color, fill); break;
    case Backend::SHAPE_CONVEX:
    case Backend::SHAPE_TRIANGLE_MESH:
      if (const CookedData *g = actor.geometry(i)) {
        static_cast<Matrix3 &>(m).scaleAxes(s.size);  // the scale applies before the placement
        std::vector<Vec> placed(size_t(g->positions.elms()));
        for (Int k = 0; k < g->positions.elms(); k++) placed[size_t(k)] = g->positions[k] * m;
        PhysDrawCooked(*g, placed.data(), color, fill && s.type == Backend::SHAPE_TRIANGLE_MESH);
      }
      break;
  }
}

// An actor whose grown world bounds the view may see, its shapes last first.
void PhysDrawActor(const Backend::RigidActor &actor, const Color &color, Bool fill) {
  Vec min, max;
  actor.bounds(min, max);
  Vec center = (min + max) / 2, half = (max - min) / 2 * PhysDrawBoundsGrowth;
  if (!Frustum(Box(center - half, center + half))) return;
  SetOneMatrix(MatrixIdentity);
  Matrix m = PoseToMatrix(actor.pose());
  for (Int i = actor.shapes(); --i >= 0;) PhysDrawShape(actor, i, m, color, fill);
}

// The scene's actors in walking order (last made first). Drawing waits until the walk is over:
// the frame takes the scene under the display lock, and drawing leaves and enters the display
// lock again (cache look-ups), which while the scene is held would take the two the other way.
struct PhysDebugWalker : Backend::ActorWalker {
  std::vector<const Backend::RigidActor *> actors;
  void actor(Backend::RigidActor &actor) override { actors.push_back(&actor); }
};
}  // namespace

void PhysMesh::draw(const Color &color, Bool fill) const {
  if (base) {
    const Vec *p = base->position;
    if (!p) return;  // faces without positions: nothing to draw
    VtxInd::color(color);
    for (Int t = 0; t < base->triCount; t++) {
      const Int c[3] = {base->triVertices[t].x, base->triVertices[t].y, base->triVertices[t].z};
      if (fill)
        VtxInd::tri3D(p[c[0]], p[c[1]], p[c[2]]);
      else
        PhysDrawLoop(p, c, 3);
    }
    if (fill) VtxInd::end();  // triangles and quads are separate batches
    for (Int q = 0; q < base->quadCount; q++) {
      const VecI4 &v = base->quadVertices[q];
      const Int c[4] = {v.x, v.y, v.z, v.w};
      if (fill)
        VtxInd::quad3D(p[c[0]], p[c[1]], p[c[2]], p[c[3]]);
      else
        PhysDrawLoop(p, c, 4);
    }
    VtxInd::end();
  } else if (convex) {
    PhysDrawCooked(convex->data(), convex->data().positions.data(), color, false);
  } else if (tri_mesh) {
    PhysDrawCooked(tri_mesh->data(), tri_mesh->data().positions.data(), color, false);
  }
}

void PhysBody::draw(const Color &color) const {
  for (Int i = parts.elms(); --i >= 0;) parts[i].draw(color);
}

void PhysicsClass::drawDebug() {
  ReadLocker locked(lock);
  if (!Physx.scene) return;
  PhysDebugWalker walker;
  Physx.scene->walkActors(walker);
  // Actors are deleted only under the write lock, so the pointers stay valid while it is read.
  for (const Backend::RigidActor *actor : walker.actors) PhysDrawActor(*actor, WHITE, false);
}

void Actor::draw(const Color &color, Bool fill) const {
  ReadLocker lock(Physics.lock);
  if (actor) PhysDrawActor(*actor, color, fill);
}
}  // namespace XN
