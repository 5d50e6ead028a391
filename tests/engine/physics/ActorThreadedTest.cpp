#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/PhysPart.h"
#include "physics/backend/Scene.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

// Eight terrain areas get their actors on worker threads (mesh cooked, actor created and moved)
// while the main thread steps the scene; then a box falls onto the first area.
TEST(ActorThreaded, AreasMadeWhileTheSceneSteps) {
  PhysicsWorld world;
  constexpr int Areas = 8;
  constexpr Int Cells = 16;
  std::vector<std::unique_ptr<MeshBase>> bases;
  for (int i = 0; i < Areas; i++) {
    bases.push_back(std::make_unique<MeshBase>());
    XNTest::HeightGrid(*bases.back(), Cells, XNTest::Hills);
  }
  Actor areas[Areas];
  Actor box;
  box.create(Box(Vec(4, 8, 4), Vec(5, 9, 5)), 1, nullptr, true);  // held still until the areas exist
  std::atomic<int> done{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < Areas; i++)
    workers.emplace_back([&, i] {
      PhysPart part;  // cooked here; the actor keeps the mesh after the part goes
      part.createMesh(*bases[i], false);
      areas[i].create(part, 1, Vec(1, 1, 1), false).pos(Vec(Flt(i * Cells), 0, 0));
      done++;
    });
  while (done.load() < Areas) PhysicsWorld::Run(1);
  for (std::thread &t : workers) t.join();
  box.kinematic(false);
  PhysicsWorld::Run(120);
  EXPECT_EQ(Physics.actors(), Areas + 1);
  for (int i = 0; i < Areas; i++) {
    Backend::RayHit hit;
    ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(Flt(i * Cells) + 12.5f, 100, 12.5f), Vec(0, -1, 0), 200, 1, hit));
    EXPECT_EQ(hit.actor, areas[i].actor);
  }
  EXPECT_GT(box.pos().y, XNTest::Hills(4, 4) - 1);  // held by the first area
}
