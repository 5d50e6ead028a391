// The installable head-mounted display interface: the GUI size fit, the default interface, and
// fake interfaces installed in VR around the display's create and delete (memory device).
#include <gtest/gtest.h>

#include "graphics/Display.h"
#include "graphics/DisplayUsers.h"
#include "graphics/VR.h"
#include "graphics/VirtualRealityApi.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// Counts the engine's calls; init and createResources answer as set.
struct VrtFakeApi : VirtualRealityApi {
  Bool on = true, initOk = true, resourcesOk = true;
  Int inits = 0, resources = 0, releases = 0, shuts = 0;
  Bool active() override { return on; }
  Bool init() override { return inits++, initOk; }
  Bool createResources() override { return resources++, resourcesOk; }
  void release() override { releases++; }
  void shut() override { shuts++; }
};

// Counts the display's refreshes of its window sizes.
struct VrtDisplayUsers : DisplayUserCalls {
  Int refreshes = 0;
  void windowRefreshed() override { refreshes++; }
};

class VirtualRealityTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {}  // each test creates the display itself, after installing its fake
  void TearDown() override {
    XNTest::MemoryDisplay::TearDown();
    VR.shut();
    VR.guiSize = VecI2(1024, 1024);
  }
};
}  // namespace

TEST(VirtualRealityFit, GuiSizeKeepsItsAspectInsideTheLargestTexture) {
  const Int max_was = D.maxTexSize;
  struct Case {
    Int max, w, h, fitW, fitH;
  };
  const Case cases[] = {{2048, 4096, 2048, 2048, 1024}, {0, 1024, 1024, 1024, 1024}, {2048, 1000, 3000, 683, 2048},
                        {2048, 4096, 1, 2048, 1},       {16, 0, -5, 1, 1},            {2048, 3000, 2500, 2048, 1707}};
  for (const Case &c : cases) {
    D.maxTexSize = c.max;
    Int w = c.w, h = c.h;
    FitGuiSize(w, h);
    EXPECT_EQ(w, c.fitW) << c.max << " " << c.w << "x" << c.h;
    EXPECT_EQ(h, c.fitH) << c.max << " " << c.w << "x" << c.h;
  }
  D.maxTexSize = max_was;
}

// The default interface: inactive, no image, createResources true without calling anything,
// shut does nothing; the head matrix is VR's first.
TEST_F(VirtualRealityTest, DefaultInterfaceReportsNoDevice) {
  ASSERT_TRUE(D.create());
  EXPECT_EQ(VR.api, &DefaultVirtualRealityApi());
  EXPECT_FALSE(VR.active());
  EXPECT_EQ(VR.image(), nullptr);
  EXPECT_TRUE(VR.createResources());
  VR.counters[0] = 3;
  VR.shut();
  EXPECT_EQ(VR.api, &DefaultVirtualRealityApi());
  EXPECT_EQ(VR.counters[0], 3);
  VR.counters[0] = 0;
  VR.matrices[0].pos = Vec(1, 2, 3);
  EXPECT_EQ(VR.api->headMatrix().pos.y, 2);
  VR.matrices[0].pos = Vec(0, 0, 0);
}

// A working fake is started by the display's create (init, then createResources with the GUI size
// fitted) and released by its delete; an inactive one is never called.
TEST_F(VirtualRealityTest, DisplayStartsAndReleasesAnActiveInterface) {
  VrtFakeApi fake;
  VR.api = &fake;
  VR.guiSize = VecI2(1 << 20, 1 << 19);
  if (!D.create()) {
    VR.shut();
    FAIL();
  }
  EXPECT_EQ(fake.inits, 1);
  EXPECT_EQ(fake.resources, 1);
  EXPECT_EQ(VR.api, &fake);
  EXPECT_EQ(VR.guiSize.x, D.maxTexSize);
  EXPECT_EQ(VR.guiSize.y, D.maxTexSize / 2);
  D.del();
  EXPECT_EQ(fake.releases, 1);
  EXPECT_EQ(fake.shuts, 0);

  VrtFakeApi idle;
  idle.on = false;
  VR.api = &idle;
  if (!D.create()) {
    VR.shut();
    FAIL();
  }
  EXPECT_EQ(idle.inits + idle.resources, 0);
  D.del();
  VR.shut();  // before the fakes go
}

// A fake whose init or createResources fails is shut and replaced by the default, with both
// counters 0; the display is created all the same.
TEST_F(VirtualRealityTest, FailingInterfaceIsDropped) {
  for (Bool init_fails : {true, false}) {
    VrtFakeApi fake;
    fake.initOk = !init_fails;
    fake.resourcesOk = init_fails;
    VR.api = &fake;
    VR.counters[0] = 4, VR.counters[1] = 5;
    if (!D.create()) {
      VR.shut();
      FAIL();
    }
    EXPECT_EQ(fake.shuts, 1) << init_fails;
    EXPECT_EQ(fake.resources, init_fails ? 0 : 1) << init_fails;
    EXPECT_EQ(VR.api, &DefaultVirtualRealityApi()) << init_fails;
    EXPECT_EQ(VR.counters[0], 0) << init_fails;
    EXPECT_EQ(VR.counters[1], 0) << init_fails;
    EXPECT_FALSE(VR.active());
    D.del();
    EXPECT_EQ(fake.releases, 0) << init_fails;
  }
}

// Creating an active interface's resources renews the sizes that follow the window and tells the
// display's users (the GUI applies the mouse cursor's clip again); without a display or an
// active interface nothing is refreshed.
TEST_F(VirtualRealityTest, CreatingResourcesRefreshesTheWindowSizes) {
  DisplayUserCalls &users_were = DisplayUsers.used();
  VrtDisplayUsers users;
  DisplayUsers.use(&users);
  EXPECT_TRUE(VR.createResources());
  EXPECT_EQ(users.refreshes, 0);
  VrtFakeApi fake;
  VR.api = &fake;
  if (!D.create()) {
    VR.shut();
    DisplayUsers.use(&users_were);
    FAIL();
  }
  EXPECT_EQ(users.refreshes, 1);
  const Flt w = D.w, h = D.h;
  D.w = 123, D.h = 45;
  EXPECT_TRUE(VR.createResources());
  EXPECT_EQ(fake.resources, 2);
  EXPECT_EQ(users.refreshes, 2);
  EXPECT_FLOAT_EQ(D.w, w);
  EXPECT_FLOAT_EQ(D.h, h);
  VR.shut();
  EXPECT_TRUE(VR.createResources());
  EXPECT_EQ(users.refreshes, 2);
  D.del();
  DisplayUsers.use(&users_were);
}
