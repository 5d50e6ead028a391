#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>
#include <vector>

#include "physics/backend/HullShape.h"

using namespace XN;

namespace {
// +1 when the face's corners turn counter-clockwise about its normal, -1 when clockwise.
int HullShapeTurn(const btConvexPolyhedron &faces, const btFace &face) {
  btVector3 turn(0, 0, 0);
  for (int k = 0; k < face.m_indices.size(); k++)
    turn += faces.m_vertices[face.m_indices[k]].cross(faces.m_vertices[face.m_indices[(k + 1) % face.m_indices.size()]]);
  return turn.dot(btVector3(face.m_plane[0], face.m_plane[1], face.m_plane[2])) > 0 ? 1 : -1;
}

// A cooked hull's polygons: each a list of corners (the normals and offsets are not read).
void HullShapePolygons(CookedData &hull, std::initializer_list<std::initializer_list<Byte>> polygons) {
  hull.type = 2;
  hull.polygons.setNum(Int(polygons.size()));
  Int f = 0, corners = 0;
  for (const auto &p : polygons) corners += Int(p.size());
  hull.corners.setNum(corners);
  corners = 0;
  for (const auto &p : polygons) {
    hull.polygons[f++] = {Vec(0, 0, 0), 0, UShort(corners), Byte(p.size()), 0};
    for (Byte c : p) hull.corners[corners++] = c;
  }
}
}  // namespace

// A hull's faces lie on its collision surface: each face's plane and corners touch the shape's
// own support (its points and the margin) along the face's normal, no corner lies beyond it, and
// the corners turn the way Bullet's own faces do. A pyramid off the origin, whose apex meets four
// faces (pushed out, their planes meet in two corners), scaled and mirrored; its polygons listed
// in either turn.
TEST(HullShape, FacesLieOnTheSurfaceTheMarginOutside) {
  btVector3 points[5] = {btVector3(-1, 0, -1), btVector3(1, 0, -1), btVector3(1, 0, 1), btVector3(-1, 0, 1), btVector3(0, 1.5f, 0)};
  for (btVector3 &p : points) p += btVector3(3, -2, 0.5f);
  CookedData hull;
  HullShapePolygons(hull, {{0, 1, 2, 3}, {0, 4, 1}, {2, 1, 4}, {2, 4, 3}, {4, 0, 3}});
  btConvexHullShape bullets(&points[0].getX(), 5, sizeof(btVector3));
  bullets.initializePolyhedralFeatures();
  const btConvexPolyhedron &own = *bullets.getConvexPolyhedron();
  const int turn = HullShapeTurn(own, own.m_faces[0]);
  for (btVector3 scale : {btVector3(2, 0.5f, 1), btVector3(-1, 1, 1.5f)})
    for (btScalar margin : {btScalar(0), btScalar(0.005f), btScalar(0.05f), btScalar(0.3f)}) {
      SCOPED_TRACE(testing::Message() << "margin " << margin << " scale x " << scale.x());
      Backend::HullShape shape(points, 5, hull, scale, margin);
      ASSERT_NE(shape.faces(), nullptr);
      const btConvexPolyhedron &faces = *shape.faces();
      ASSERT_EQ(faces.m_faces.size(), 5);
      EXPECT_EQ(faces.m_vertices.size(), margin > 0 ? 6 : 5);
      for (int f = 0; f < faces.m_faces.size(); f++) {
        const btFace &face = faces.m_faces[f];
        btVector3 normal(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
        EXPECT_NEAR(normal.length(), 1, 1e-6f);
        btScalar surface = shape.localGetSupportingVertex(normal).dot(normal);
        EXPECT_NEAR(-face.m_plane[3], surface, 2e-6f) << f;
        for (int k = 0; k < face.m_indices.size(); k++) EXPECT_NEAR(faces.m_vertices[face.m_indices[k]].dot(normal), surface, 2e-6f) << f;
        for (int v = 0; v < faces.m_vertices.size(); v++) EXPECT_LE(faces.m_vertices[v].dot(normal), surface + 2e-6f) << f;
        EXPECT_EQ(HullShapeTurn(faces, face), turn) << f;
      }
    }
}

// A hull of more faces than are clipped has none; one of exactly that many has them.
TEST(HullShape, ManyFacesKeepBulletsPoints) {
  for (int sides : {Backend::HullShape::FacesMax - 2, Backend::HullShape::FacesMax - 1}) {  // a prism: the sides, a top and a bottom
    SCOPED_TRACE(sides);
    std::vector<btVector3> points;
    for (int k = 0; k < sides; k++)
      for (btScalar y : {btScalar(-1), btScalar(1)}) points.push_back(btVector3(std::cos(k * SIMD_2_PI / sides), y, std::sin(k * SIMD_2_PI / sides)));
    CookedData hull;
    hull.type = 2;
    hull.polygons.setNum(sides + 2);
    hull.corners.setNum(sides * 4 + sides * 2);
    Int at = 0;
    for (int k = 0; k < sides; k++) {
      int next = (k + 1) % sides;
      hull.polygons[k] = {Vec(0, 0, 0), 0, UShort(at), 4, 0};
      for (int c : {2 * k, 2 * next, 2 * next + 1, 2 * k + 1}) hull.corners[at++] = Byte(c);
    }
    for (int end = 0; end < 2; end++) {
      hull.polygons[sides + end] = {Vec(0, 0, 0), 0, UShort(at), Byte(sides), 0};
      for (int k = 0; k < sides; k++) hull.corners[at++] = Byte(2 * k + end);
    }
    Backend::HullShape shape(points.data(), Int(points.size()), hull, btVector3(1, 1, 1), 0.01f);
    if (sides + 2 > Backend::HullShape::FacesMax) {
      EXPECT_EQ(shape.faces(), nullptr);
    } else {
      ASSERT_NE(shape.faces(), nullptr);
      EXPECT_EQ(shape.faces()->m_faces.size(), sides + 2);
      EXPECT_EQ(shape.faces()->m_vertices.size(), 2 * sides);
    }
  }
}

// The shape's support along any direction is the scaled point farthest along it (and the margin
// beyond), and its bounds are the scaled points' widened, under scales that differ
// between axes and mirror (Bullet's own point cloud gets about a third of random directions wrong
// under the second scale, nine in ten under the third).
TEST(HullShape, SupportIsTheScaledPointFarthestAlong) {
  btVector3 points[64];
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return btScalar(seed >> 8) / btScalar(1 << 24) - 0.5f;
  };
  for (btVector3 &p : points) p = btVector3(next(), next(), next());
  CookedData none;  // no polygons: no faces, the points alone
  for (btVector3 scale : {btVector3(1, 1, 1), btVector3(2, 0.5f, 1), btVector3(-1, 1, 1.5f), btVector3(0.3f, -2, -0.7f)}) {
    SCOPED_TRACE(testing::Message() << scale.x() << ", " << scale.y() << ", " << scale.z());
    Backend::HullShape shape(points, 64, none, scale, 0.02f);
    EXPECT_EQ(shape.faces(), nullptr);
    int wrong = 0;
    for (int i = 0; i < 1000; i++) {
      btVector3 d(next(), next(), next());
      btScalar most = -BT_LARGE_FLOAT;
      for (const btVector3 &p : points) most = btMax(most, (p * scale).dot(d));
      wrong += std::fabs(shape.localGetSupportingVertexWithoutMargin(d).dot(d) - most) > 1e-6f;
    }
    EXPECT_EQ(wrong, 0);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo, box_lo, box_hi;
    for (const btVector3 &p : points) lo.setMin(p * scale), hi.setMax(p * scale);
    shape.getAabb(btTransform::getIdentity(), box_lo, box_hi);
    for (int a = 0; a < 3; a++) {  // Bullet widens cached bounds by the margin twice
      EXPECT_NEAR(box_lo[a], lo[a] - 0.04f, 1e-5f) << a;
      EXPECT_NEAR(box_hi[a], hi[a] + 0.04f, 1e-5f) << a;
    }
  }
}
