#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "geometry/Shape.h"
#include "math/MatrixRotations.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/CookedStream.h"
#include "physics/PhysPart.h"
#include "physics/PhysStreams.h"
#include "physics/backend/CookedMeshes.h"
#include "physics/backend/MeshContacts.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
Flt EdgeContactsFlat(Int, Int) { return 0; }

// How the flat 8 x 8 grid of unit cells (two triangles each, the diagonal from (x + 1, z) to
// (x, z + 1)) becomes the floor: the mesh alone, scaled by the actor, or beside a second shape
// so that it sits in a compound.
enum class EdgeFloor { ALONE, SCALED, COMPOUND };

struct EdgeDrop {
  const char *name;
  EdgeFloor floor;
  Vec centre;  // of the box's bottom face, in the grid's cells (the floor's scale applied after)
  Flt turn;    // about y, radians
};
}  // namespace

namespace {
// The drops of a unit body (a box or a hull) 0.1 above a flat triangle-mesh floor where cell edges
// run under it: at rest within a second, upright, its bottom face on the floor (with margin_above,
// the margin above it: where a hull's surface lies, outside its points). Named placements on each
// kind of floor, then placements and turns spread over a cell.
void EdgeDropsComeToRest(const std::function<void(Actor &)> &make, Bool margin_above) {
  std::vector<EdgeDrop> drops = {
      {"across a cell edge", EdgeFloor::ALONE, Vec(4, 0, 4.5f), 0},
      {"on a corner of four cells", EdgeFloor::ALONE, Vec(4, 0, 4), 0},
      {"turned across the diagonals", EdgeFloor::ALONE, Vec(4.5f, 0, 4.5f), PI_2 / 2},
      {"turned a little across a corner", EdgeFloor::ALONE, Vec(3, 0, 5), 0.3f},
      {"on a scaled floor across a cell edge", EdgeFloor::SCALED, Vec(4, 0, 4.25f), 0},
      {"on a scaled floor, turned", EdgeFloor::SCALED, Vec(4, 0, 4), 0.5f},
      {"on a floor in a compound across a cell edge", EdgeFloor::COMPOUND, Vec(4, 0, 4.5f), 0},
      {"on a floor in a compound, turned", EdgeFloor::COMPOUND, Vec(4.5f, 0, 4.5f), PI_2 / 2},
  };
  for (Int i = 0; i < 8; i++) {
    Flt f = Flt(i);
    drops.push_back({"spread over a cell", EdgeFloor::ALONE, Vec(3 + (f * 0.37f - std::floor(f * 0.37f)), 0, 3 + (f * 0.61f - std::floor(f * 0.61f))), (i % 4) * 0.2f});
  }
  for (const EdgeDrop &drop : drops) {
    SCOPED_TRACE(testing::Message() << drop.name << " at " << drop.centre.x << ", " << drop.centre.z << " turned " << drop.turn);
    PhysicsWorld world;
    MeshBase grid;
    XNTest::HeightGrid(grid, 8, EdgeContactsFlat);
    PhysPart part;
    part.createMesh(grid, false);
    ASSERT_EQ(part.type, PHYS_MESH);
    Vec scale(1, 1, 1);
    if (drop.floor == EdgeFloor::SCALED) scale = Vec(2, 1, 0.5f);
    Actor floor;
    if (drop.floor == EdgeFloor::COMPOUND) {
      ActorShapes shapes;
      shapes.add(part, scale).add(Box(Vec(-3, -3, -3), Vec(-2, -2, -2)));
      floor.create(shapes, 0);
    } else {
      floor.create(part, 0, scale, false);
    }
    ASSERT_NE(floor.actor, nullptr);
    ASSERT_EQ(floor.dynamic, nullptr);

    Actor body;
    make(body);
    ASSERT_NE(body.dynamic, nullptr);
    Vec at(drop.centre.x * scale.x, 0.6f, drop.centre.z * scale.z);
    body.pos(at).orn(Matrix3().setRotateY(drop.turn));
    PhysicsWorld::Run(60);

    EXPECT_LT(body.angVel().length(), 0.01f);
    Flt rest = 0.5f + (margin_above ? Physics.shape_offset : 0);
    EXPECT_NEAR(body.pos().y, rest, 0.002f);
    EXPECT_NEAR(body.orn().y.y, 1, 1e-4f);
  }
}
}  // namespace

// The contacts of all the triangles under a box are its corners, pushing straight up (not along
// the tilted normals of the edges between triangles), so it does not rock.
TEST(MeshContacts, ABoxDroppedAcrossCellEdgesRestsWithinASecond) {
  EdgeDropsComeToRest([](Actor &box) { box.create(Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), 1); }, false);
}

// A hull meets the triangles with the faces of its surface as a box does, and rests its margin
// above its points, where its surface lies (with one point a triangle, as Bullet gives them, 3 of
// these drops still turned after a second, at up to 0.057 radians a second, and every one rested
// 0.01 high: both margins; with faces through the bare points, the margin low).
TEST(MeshContacts, AHullDroppedAcrossCellEdgesRestsWithinASecond) {
  const Vec corners[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(-1, 1, -1), Vec(1, 1, -1), Vec(-1, -1, 1), Vec(1, -1, 1), Vec(-1, 1, 1), Vec(1, 1, 1)};
  MeshBase cube;
  cube.createConvex(corners, 8, 0);
  EdgeDropsComeToRest(
      [&](Actor &body) {
        PhysPart hull;  // the actor keeps the cooked hull
        hull.createConvex(cube, 1, true);
        ASSERT_EQ(hull.type, PHYS_CONVEX);
        body.create(hull, 1, Vec(0.5f, 0.5f, 0.5f), false);
      },
      true);
}

namespace {
// One point of a box against a triangle mesh, with the triangle it came from.
struct FaceContactsPoint {
  int part, index;
  btVector3 normal, point;
  btScalar depth;
};

// The points Bullet's own triangle algorithm gives, in the order it gives them.
struct FaceContactsBullets : btManifoldResult {
  std::vector<FaceContactsPoint> &points;
  FaceContactsBullets(const btCollisionObjectWrapper *box, const btCollisionObjectWrapper *mesh, std::vector<FaceContactsPoint> &points)
      : btManifoldResult(box, mesh), points(points) {}
  void addContactPoint(const btVector3 &normal, const btVector3 &at, btScalar depth) override { points.push_back({m_partId1, m_index1, normal, at, depth}); }
};

// The points of the backend's own path.
struct FaceContactsMine : Backend::MeshFaceContacts::Result {
  std::vector<FaceContactsPoint> &points;
  int part = -1, index = -1;
  explicit FaceContactsMine(std::vector<FaceContactsPoint> &points) : points(points) {}
  void setTriangle(const btCollisionObjectWrapper *, int p, int i) override { part = p, index = i; }
  void addContactPoint(const btVector3 &normal, const btVector3 &at, btScalar depth) override { points.push_back({part, index, normal, at, depth}); }
};

Bool FaceContactsSameBits(const btVector3 &a, const btVector3 &b) { return !std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)); }

// A 6 x 6 grid of cells 0.93 wide, off the origin: flat but for a ridge along the fifth row of
// corners (0.6 high) and a peak (0.8) on one corner, its edges all round the mesh's border.
constexpr Flt FaceContactsCell = 0.93f, FaceContactsFloor = 0.03f;
Flt FaceContactsHeight(Int x, Int z) { return FaceContactsFloor + (x == 4 ? 0.6f : 0) + (x == 1 && z == 4 ? 0.8f : 0); }
btVector3 FaceContactsCorner(Int x, Int z) { return btVector3(0.1f + x * FaceContactsCell, FaceContactsHeight(x, z), 0.07f + z * FaceContactsCell); }

// A box pose in the mesh's frame: turned by the rotation, its lowest corner depth below height at
// (x, z).
btTransform FaceContactsPlace(const btBoxShape &box, const btQuaternion &turn, btScalar x, btScalar z, btScalar height, btScalar depth) {
  btTransform pose(turn);
  const btVector3 half = box.getHalfExtentsWithMargin();
  btVector3 lowest(0, BT_LARGE_FLOAT, 0);
  for (Int k = 0; k < 8; k++) {
    btVector3 corner = pose * btVector3(k & 1 ? half.x() : -half.x(), k & 2 ? half.y() : -half.y(), k & 4 ? half.z() : -half.z());
    if (corner.y() < lowest.y()) lowest = corner;
  }
  pose.setOrigin(btVector3(x, height - depth, z) - lowest);
  return pose;
}

struct FaceContactsScene {
  const char *name;
  btVector3 scale;                         // of the mesh
  Int steps;
  std::function<btTransform(Int)> pose;  // the box's in the mesh's frame, step by step
};
}  // namespace

// The box-against-mesh points of the backend's own per-triangle path are those of Bullet's own
// triangle algorithm with face clipping, bit for bit (the same triangles in the same order, each
// one's points, normals and depths): boxes resting, sliding over cells and up a slope, coming
// down edge first on a ridge and corner first on a peak, over the mesh's border edge and corner,
// on a scaled mesh, near and just clear of the surface; one pair's finder kept over each scene's
// steps, so the inner boxes it keeps are reused. A polyhedron of the triangle built in another
// corner order, or an inner box kept for the wrong triangle, changes points.
TEST(MeshContacts, BoxPointsAreBulletsOwnTriangleAlgorithms) {
  std::vector<Vec> corners;
  std::vector<UInt> indices;
  for (Int z = 0; z <= 6; z++)
    for (Int x = 0; x <= 6; x++) {
      btVector3 c = FaceContactsCorner(x, z);
      corners.push_back(Vec(c.x(), c.y(), c.z()));
    }
  for (UInt z = 0; z < 6; z++)
    for (UInt x = 0; x < 6; x++) {
      UInt a = z * 7 + x, b = a + 1, c = a + 7, d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  XN::OutputStream stream;
  ASSERT_TRUE(WriteCookedMesh(corners.data(), Int(corners.size()), indices.data(), Int(indices.size() / 3), false, stream));
  XN::InputStream in(stream.data, stream.size);
  Backend::TriangleMesh *mesh = Backend::TriangleMesh::Create(in);
  ASSERT_NE(mesh, nullptr);
  auto *grid = static_cast<btBvhTriangleMeshShape *>(mesh->shape());
  grid->setMargin(0.005f);

  btBoxShape box(btVector3(0.5f, 0.3f, 0.4f));
  box.initializePolyhedralFeatures();
  const btQuaternion level(btVector3(0, 1, 0), 0.3f), edge_down = btQuaternion(btVector3(0, 1, 0), 0.3f) * btQuaternion(btVector3(1, 0, 0), SIMD_PI / 4),
                     corner_down = btQuaternion(btVector3(1, 0, -1).normalized(), 0.9553f), tilted(btVector3(0.2f, 1, 0.7f).normalized(), 0.6f);
  const btScalar ridge = FaceContactsHeight(4, 0), peak = FaceContactsHeight(1, 4);
  const btVector3 ridge_at = FaceContactsCorner(4, 2), peak_at = FaceContactsCorner(1, 4), one(1, 1, 1);
  auto sinking = [](Int step) { return btScalar(-0.012f + step * 0.003f); };  // clear of the surface first
  const std::vector<FaceContactsScene> scenes = {
      {"resting on the flat part", one, 16,
       [&](Int s) { return FaceContactsPlace(box, level, 1.5f, 1.6f, FaceContactsFloor, 0.003f + 0.0005f * std::sin(Flt(s))); }},
      {"sliding over cells up to the slope", one, 26,
       [&](Int s) {
         return FaceContactsPlace(box, btQuaternion(btVector3(0, 1, 0), 0.5f + s * 0.01f), 0.6f + s * 0.12f, 1.2f + s * 0.05f, FaceContactsFloor, 0.004f);
       }},
      {"tilted against the slope", one, 12, [&](Int s) { return FaceContactsPlace(box, tilted, 3.1f, 3.3f + s * 0.02f, FaceContactsFloor + 0.2f, 0.01f); }},
      {"edge first onto the ridge", one, 16, [&](Int s) { return FaceContactsPlace(box, edge_down, ridge_at.x(), ridge_at.z(), ridge, sinking(s)); }},
      {"corner first onto the peak", one, 16, [&](Int s) { return FaceContactsPlace(box, corner_down, peak_at.x(), peak_at.z(), peak, sinking(s)); }},
      {"corner first onto a flat corner of cells", one, 16,
       [&](Int s) {
         btVector3 at = FaceContactsCorner(2, 2);
         return FaceContactsPlace(box, corner_down, at.x(), at.z(), FaceContactsFloor, sinking(s));
       }},
      {"over the border edge", one, 14, [&](Int s) { return FaceContactsPlace(box, level, 0.05f, 1 + s * 0.15f, FaceContactsFloor, 0.005f); }},
      {"over the border corner", one, 10,
       [&](Int s) { return FaceContactsPlace(box, btQuaternion(btVector3(0, 1, 0), 0.7f), 0.1f + s * 0.02f, 0.07f, FaceContactsFloor, 0.002f * Flt(s % 3)); }},
      {"edge down over the border", one, 12, [&](Int s) { return FaceContactsPlace(box, edge_down, 0.2f + s * 0.01f, 5.6f, FaceContactsFloor, sinking(s)); }},
      {"sliding on a scaled mesh", btVector3(1.5f, 1, 0.7f), 20,
       [&](Int s) { return FaceContactsPlace(box, level, 0.8f + s * 0.17f, 1.1f, FaceContactsFloor, 0.004f); }},
      {"corner first on a scaled mesh's ridge", btVector3(1.5f, 1, 0.7f), 16,
       [&](Int s) { return FaceContactsPlace(box, corner_down, ridge_at.x() * 1.5f, ridge_at.z() * 0.7f, ridge, sinking(s)); }},
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDispatcherInfo info;
  info.m_enableSatConvex = true;
  btTransform mesh_frame(btQuaternion(btVector3(0, 1, 0), 0.2f), btVector3(1, -0.5f, 2));
  Int with_points = 0, total = 0;
  for (const FaceContactsScene &scene : scenes) {
    SCOPED_TRACE(scene.name);
    btScaledBvhTriangleMeshShape scaled(grid, scene.scale);
    btCollisionShape *surface = scene.scale == one ? static_cast<btCollisionShape *>(grid) : &scaled;
    btCollisionObject box_body, mesh_body;
    box_body.setCollisionShape(&box);
    mesh_body.setCollisionShape(surface);
    mesh_body.setWorldTransform(mesh_frame);
    btTransform box_frame = mesh_frame * scene.pose(0);
    btCollisionObjectWrapper box_at(nullptr, &box, &box_body, box_frame, -1, -1), mesh_at(nullptr, surface, &mesh_body, mesh_frame, -1, -1);
    btCollisionAlgorithm *bullets = dispatcher.findAlgorithm(&box_at, &mesh_at, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    ASSERT_NE(bullets, nullptr);
    Backend::MeshFaceContacts mine;
    Int scene_points = 0;
    for (Int step = 0; step < scene.steps; step++) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      box_frame = mesh_frame * scene.pose(step);
      box_body.setWorldTransform(box_frame);
      std::vector<FaceContactsPoint> theirs, ours;
      FaceContactsBullets bullet_result(&box_at, &mesh_at, theirs);
      bullets->processCollision(&box_at, &mesh_at, info, &bullet_result);
      FaceContactsMine my_result(ours);
      mine.find(&box_at, &mesh_at, bullet_result.getPersistentManifold()->getContactBreakingThreshold(), 0, my_result);
      ASSERT_EQ(ours.size(), theirs.size());
      for (size_t i = 0; i < ours.size(); i++) {
        const FaceContactsPoint &a = ours[i], &b = theirs[i];
        EXPECT_EQ(a.part, b.part) << i;
        EXPECT_EQ(a.index, b.index) << i;
        EXPECT_TRUE(FaceContactsSameBits(a.point, b.point)) << i << ": " << a.point.x() << ", " << a.point.y() << ", " << a.point.z() << " against " << b.point.x()
                                                           << ", " << b.point.y() << ", " << b.point.z();
        EXPECT_TRUE(FaceContactsSameBits(a.normal, b.normal))
            << i << ": " << a.normal.x() << ", " << a.normal.y() << ", " << a.normal.z() << " against " << b.normal.x() << ", " << b.normal.y() << ", " << b.normal.z();
        EXPECT_EQ(std::memcmp(&a.depth, &b.depth, sizeof a.depth), 0) << i << ": " << a.depth << " against " << b.depth;
      }
      scene_points += Int(theirs.size());
      with_points += !theirs.empty();
    }
    EXPECT_GT(scene_points, 0);
    total += scene_points;
    bullets->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(bullets);
  }
  EXPECT_GT(with_points, 100);
  EXPECT_GT(total, 2000);
  mesh->release();
}
