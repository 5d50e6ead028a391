// Font creation across threads: its workers (one FreeType face each), several creations at once
// sharing the face matches and the faces kept open between creations, and a creator holding the
// display lock while workers make textures under it.
#include <gtest/gtest.h>

#include <thread>

#include "engine/image/MemoryDeviceScope.h"
#include "graphics/Display.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/FontCreate.h"
#include "platform/CPU.h"
#include "support/FontBytes.h"
#include "thread/SyncLock.h"

using namespace XN;

TEST(FontCreateThreaded, WorkersAndSimultaneousCreationsGiveTheSameBytes) {
  XNTest::MemoryDeviceScope scope;
  const UInt all = Cpu.threads;
  FontCreateParams p = EngineFontParams();  // soft shadow, pages with mip maps
  p.glyph_chars = u"Kelvor 0123456789 \u0105\u0142\u017C";
  p.max_page_size = 64;  // several pages, finished in parallel
  Font one;
  Cpu.threads = 1;
  ASSERT_TRUE(one.create(p));
  ASSERT_GT(one.images.elms(), 1);
  const XNTest::Bytes bytes = XNTest::FontFileBytes(one);

  constexpr Int Creators = 3;
  Font fonts[Creators];
  Bool made[Creators] = {};
  Cpu.threads = 8;
  {
    std::thread creators[Creators];
    for (Int i = 0; i < Creators; i++)
      creators[i] = std::thread([&, i] {
        if (i) return void(made[i] = fonts[i].create(p));
        SyncLocker display(D.lock);  // released for the creation, held again after it
        made[i] = fonts[i].create(p);
      });
    for (std::thread &t : creators) t.join();
  }
  Cpu.threads = all;
  for (Int i = 0; i < Creators; i++) {
    ASSERT_TRUE(made[i]) << i;
    EXPECT_EQ(XNTest::FontFileBytes(fonts[i]), bytes) << i;
  }
}
