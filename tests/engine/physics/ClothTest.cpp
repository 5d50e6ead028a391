/*
 * Creates cloths from flat grids, steps the physics scene and reads the particles back to check
 * placement, settings and motion. Particles keep the order of the mesh's cloth vertices, which
 * lets the tests compare index by index and pin whole rows. A cloth needs both a physics scene and
 * a mesh that yields a fabric, and creation fails without either. The vertex buffer follows the
 * particles only when updateBuffer is called, at most once per simulated frame.
 */
#include "physics/Cloth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/ClothGrids.h"
#include "math/VecGeometry.h"
#include "physics/ClothMesh.h"
#include "physics/Physics.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"

using namespace XN;

namespace {
// The source grid is gone when this returns, so the tests work only with what create put into
// mesh.
void ClothGridMesh(ClothMesh &mesh, Int n, Flt size) {
  MeshBase grid;
  XNTest::ClothGrid(grid, n, size);
  mesh.create(grid, MaterialPtr(), nullptr);
}

// An unrotated matrix whose three axes have the same length; the cloth takes its scale, and with
// it its fabric, from that length.
Matrix ClothAt(Flt scale, const Vec &pos) { return Matrix(Vec(scale, 0, 0), Vec(0, scale, 0), Vec(0, 0, scale), pos); }

void ClothSteps(Int steps) {
  for (Int i = 0; i < steps; i++) {
    // Every start is paired with a stop before the next one, so the particles are read between
    // steps. Sixty steps are one simulated second.
    Physics.startSimulation(1.0f / 60);
    Physics.stopSimulation();
  }
}

// Copies the particles while they are locked and unlocks before returning, so callers can change
// the copy and pass it to set, or keep it across later steps.
std::vector<ClothParticle> ClothParticles(Cloth &cloth) {
  const ClothParticle *p = cloth.lock();
  std::vector<ClothParticle> copy(p, p + cloth.vtxs());
  cloth.unlock();
  return copy;
}
}  // namespace

class ClothInstance : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    // The display must exist before the mesh makes its buffers, so the base is set up first here
    // and torn down last below.
    MemoryDisplay::SetUp();
    ClothGridMesh(mesh, 8, 1);
  }
  void TearDown() override {
    mesh.del();
    MemoryDisplay::TearDown();
  }

  XNTest::PhysicsWorld physics;
  ClothMesh mesh;
};

TEST_F(ClothInstance, ScaleTwoPlacesParticlesAtTwiceTheSize) {
  Cloth cloth;
  ASSERT_TRUE(cloth.create(mesh, ClothAt(2, Vec(1, 5, -3))));
  EXPECT_FLOAT_EQ(cloth.scale(), 2);
  // Counted before the fabric calls below, which could add entries themselves: creating the cloth
  // made exactly one fabric, for scale 2.
  EXPECT_EQ(mesh.fabrics(), 1);
  EXPECT_EQ(mesh.fabric(2), mesh.fabric(2.00001f));
  ASSERT_EQ(cloth.vtxs(), 64);
  std::vector<ClothParticle> p = ClothParticles(cloth);
  for (Int i = 0; i < cloth.vtxs(); i++) {
    // The first grid vertex (-0.5, 0, -0.5) doubled and moved by (1, 5, -3) should be at (0, 5,
    // -4).
    Vec want = mesh.cloth.position[i] * 2.0f + Vec(1, 5, -3);
    EXPECT_NEAR(p[size_t(i)].pos.x, want.x, 1e-5f);
    EXPECT_NEAR(p[size_t(i)].pos.y, want.y, 1e-5f);
    EXPECT_NEAR(p[size_t(i)].pos.z, want.z, 1e-5f);
    EXPECT_EQ(p[size_t(i)].inv_mass, 1);
  }
  Box box = cloth.box();
  EXPECT_NEAR(box.max.x - box.min.x, 2 * 1.01f, 0.05f);
}

TEST_F(ClothInstance, RefillsOncePerSimulatedFrame) {
  Cloth cloth;
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 0, 0))));
  EXPECT_TRUE(cloth.updateBuffer());
  EXPECT_FALSE(cloth.updateBuffer());  // a second draw between the same frames
  EXPECT_EQ(cloth.refills(), 1);
  ClothSteps(1);
  EXPECT_TRUE(cloth.updateBuffer());
  EXPECT_FALSE(cloth.updateBuffer());
  EXPECT_EQ(cloth.refills(), 2);

  const ClothVertex *v = reinterpret_cast<const ClothVertex *>(cloth.buffer().lockRead());
  ASSERT_NE(v, nullptr);
  std::vector<ClothParticle> p = ClothParticles(cloth);
  for (Int i = 0; i < cloth.vtxs(); i++) {
    // No step has run since the refill, so buffer and particle heights must match exactly. Normals
    // are checked by size along y only, as either side of the cloth may count as its front.
    EXPECT_EQ(v[i].pos.y, p[size_t(i)].pos.y);
    EXPECT_EQ(v[i].uv.x, mesh.cloth.uv0[i].x);
    EXPECT_NEAR(Dist(v[i].nrm, Vec(0, 0, 0)), 1, 1e-4f);
    EXPECT_GT(std::fabs(v[i].nrm.y), 0.99f);  // a flat cloth: its normals along y
  }
  cloth.buffer().unlockRead();

  // After del the next refill comes as soon as there is a cloth again, without a new step.
  cloth.del();
  EXPECT_FALSE(cloth.updateBuffer());
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 0, 0))));
  EXPECT_TRUE(cloth.updateBuffer());
}

TEST_F(ClothInstance, SettersReachTheSoftBody) {
  Cloth cloth;
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 0, 0))));
  const Backend::SoftCloth &soft = *cloth.backend();

  std::vector<ClothParticle> moved = ClothParticles(cloth);
  for (ClothParticle &p : moved) p.pos.y += 3;
  // One particle short of the full count, so the whole call is dropped and the heights stay 0; the
  // full array is then accepted.
  cloth.set(moved.data(), cloth.vtxs() - 1);  // fewer particles: ignored
  EXPECT_EQ(ClothParticles(cloth)[0].pos.y, 0);
  cloth.set(moved.data(), cloth.vtxs());
  EXPECT_EQ(ClothParticles(cloth)[0].pos.y, 3);

  std::vector<Ball> balls;
  for (Int i = 0; i < 40; i++) balls.push_back(Ball(0.1f, Vec(Flt(i), 10, 0)));
  cloth.setCollisionBalls(Memp<Ball>(balls.data(), Int(balls.size())));
  // Of 40 balls the first 32 are kept. Capsules join two kept balls by index, so the pair with
  // index 40 is dropped and the other two bring the helpers to 32 + 2 = 34.
  EXPECT_EQ(cloth.collisionHelpers(), 32);
  std::vector<VecI2> pairs = {VecI2(0, 1), VecI2(2, 3), VecI2(5, 40)};  // ball 40 was cut
  cloth.setCollisionCapsules(Memp<VecI2>(pairs.data(), Int(pairs.size())));
  EXPECT_EQ(cloth.collisionHelpers(), 34);

  cloth.bending(0.25f);
  // The soft body stores stiffness, the opposite of bending: 1 - 0.25 = 0.75. The getter turns it
  // back.
  EXPECT_FLOAT_EQ(soft.bendingStiffness(), 0.75f);
  EXPECT_FLOAT_EQ(cloth.bending(), 0.25f);

  struct Case {
    void (Cloth::*set)(Flt);
    Flt (Cloth::*get)() const;
    Int term;  // the soft body's term it reaches, -1 none
  } cases[] = {
      {&Cloth::coefficientA, &Cloth::coefficientA, Backend::SOFT_DAMPING}, {&Cloth::coefficientB, &Cloth::coefficientB, Backend::SOFT_DRAG},
      {&Cloth::coefficientC, &Cloth::coefficientC, Backend::SOFT_LIFT},    {&Cloth::coefficientD, &Cloth::coefficientD, Backend::SOFT_POSE},
      {&Cloth::coefficientE, &Cloth::coefficientE, -1},                    {&Cloth::coefficientF, &Cloth::coefficientF, -1},
  };
  for (const Case &c : cases) {
    // Coefficients are clamped to 0 to 1, so 1.5 is kept as 1 and -2 as 0. Those with a soft body
    // term must pass on the clamped value; the last two are checked through their getters alone.
    for (auto [given, kept] : {std::pair{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.3f, 0.3f}}) {
      (cloth.*c.set)(given);
      EXPECT_FLOAT_EQ((cloth.*c.get)(), kept);
      if (c.term >= 0) {
        EXPECT_FLOAT_EQ(soft.term(Backend::SOFT_CLOTH_TERM(c.term)), kept);
      }
    }
  }

  cloth.acceleration(Vec(1, -2, 30));
  EXPECT_EQ(cloth.acceleration(), Vec(1, -2, 30));
  cloth.gpu(true);
  cloth.ccd(true);
  EXPECT_TRUE(cloth.gpu());
  EXPECT_TRUE(cloth.ccd());
  cloth.sleep(true);
  EXPECT_TRUE(cloth.sleep());
  cloth.sleep(false);
  EXPECT_FALSE(cloth.sleep());

  // Solver frequency: iterations per step of the frequency's length, at least 1.
  EXPECT_EQ(cloth.iterations(1.0f / 60), 1);
  // The cloth is created again after the new frequency is set: 240 solver steps a second over 1/60
  // second give 4 iterations.
  Physics.precision(240);
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 0, 0))));
  EXPECT_EQ(cloth.iterations(1.0f / 60), 4);

  // A deleted cloth accepts calls: setters change nothing, getters return zero, and lock gives
  // null, which callers must check.
  cloth.del();
  EXPECT_EQ(cloth.vtxs(), 0);
  EXPECT_EQ(cloth.lock(), nullptr);
  cloth.coefficientA(0.5f);
  EXPECT_EQ(cloth.coefficientA(), 0);
  EXPECT_EQ(cloth.bending(), 0);
  EXPECT_EQ(cloth.acceleration(), Vec(0, 0, 0));
  EXPECT_EQ(cloth.box().max, Vec(0, 0, 0));
}

TEST_F(ClothInstance, CreationNeedsAFabric) {
  // Three vertices but no triangles, so there is nothing to make a fabric from.
  MeshBase none(3, 0, 0, 0, 0);
  ClothMesh empty;
  empty.create(none, MaterialPtr(), nullptr);
  Cloth cloth;
  EXPECT_FALSE(cloth.create(empty, ClothAt(1, Vec(0, 0, 0))));
  EXPECT_EQ(cloth.vtxs(), 0);
}

TEST(ClothNoPhysics, CreationFailsWithoutAScene) {
  // A plain test without the fixture, so no physics world exists; the failed creation must not
  // leave a fabric in the mesh.
  ClothMesh mesh;
  ClothGridMesh(mesh, 3, 1);
  Cloth cloth;
  EXPECT_FALSE(cloth.create(mesh, ClothAt(1, Vec(0, 0, 0))));
  EXPECT_EQ(mesh.fabrics(), 0);
}

class ClothBehaviour : public XNTest::MemoryDisplay {
 protected:
  XNTest::PhysicsWorld physics;
};

TEST_F(ClothBehaviour, PinnedAlongOneEdgeItHangsBelowIt) {
  ClothMesh mesh;
  ClothGridMesh(mesh, 32, 1);
  Cloth cloth;
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 2, 0))));
  std::vector<ClothParticle> p = ClothParticles(cloth);
  // Inverse mass 0 means nothing can move the particle. Indices 0 to 31 are the grid's first row,
  // and they must still be at exactly y = 2 after two seconds.
  for (Int i = 0; i < 32; i++) p[size_t(i)].inv_mass = 0;  // the row at z = -0.5
  cloth.set(p.data(), Int(p.size()));
  ClothSteps(120);
  p = ClothParticles(cloth);
  for (Int i = 0; i < 32; i++) EXPECT_EQ(p[size_t(i)].pos.y, 2) << i;
  // The mean height of the last row, indices 992 to 1023. A cloth of length 1 hanging from y = 2
  // ends near 1, so a mean under 1.2 shows it has swung down.
  Flt far = 0;
  for (Int i = 32 * 31; i < 32 * 32; i++) far += p[size_t(i)].pos.y / 32;
  EXPECT_LT(far, 2 - 0.8f);  // the free edge hangs about the cloth's length below the pinned one
  for (Int i = 32; i < 32 * 32; i++) EXPECT_LT(p[size_t(i)].pos.y, 2) << i;
}

TEST_F(ClothBehaviour, DrapesOverItsBallAndPassesThroughTheWorld) {
  ClothMesh mesh;
  ClothGridMesh(mesh, 20, 2.4f);
  Cloth cloth;
  Physics.precision(240);
  // The cloth starts at y = 1.3, 0.2 above the ball's top at 0.6 + 0.5 = 1.1, and is 2.4 wide
  // against a ball 1 across, so its edges can hang far down the sides.
  ASSERT_TRUE(cloth.create(mesh, ClothAt(1, Vec(0, 1.3f, 0))));
  cloth.coefficientA(0.1f);  // some damping
  const Ball ball(0.5f, Vec(0, 0.6f, 0));
  cloth.setCollisionBalls(Memp<Ball>(const_cast<Ball *>(&ball), 1));
  // A world plate under the ball that the cloth does not own: the cloth falls through it.
  XNTest::PhysicsWorld::Body(Backend::SHAPE_BOX, Vec(3, 0.05f, 3), Vec(0, 0.7f, 0), 0);
  ClothSteps(120);
  std::vector<ClothParticle> p = ClothParticles(cloth);
  Flt lowest = 10, nearest = 10;
  for (const ClothParticle &q : p) {
    lowest = std::min(lowest, q.pos.y);
    nearest = std::min(nearest, Dist(q.pos, ball.pos));
  }
  // No particle may be more than 0.001 inside the ball, and the closest must be within 0.1 of its
  // surface, which fails if the cloth slid off or never came down.
  EXPECT_GE(nearest, ball.r - 1e-3f);
  EXPECT_LT(nearest, ball.r + 0.1f);  // it rests on the ball
  EXPECT_LT(lowest, 0.6f);            // below the plate
}
