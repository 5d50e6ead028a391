// The main window's terrain materials against the fake world editor serving a project of
// material files the engine saved: which elements qualify, their order, the slots, the swatch
// of a material without a colour texture, a material that does not load, and the "TerrainMat"
// folder asked for at most once per connection. These tests listen on the world editor's ports.
#include <gtest/gtest.h>

#include <string>

#include "EditorMainWindowFixture.h"
#include "image/LockMode.h"
#include "mesh/Material.h"
#include "support/RecordedBoxes.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::FakeCommand;
using XNTest::Narrow;
using XNTest::TerrainProject;
using Editor::MaterialWrap;

namespace {
constexpr uint8_t MaterialsFolderType = 1, MaterialsMaterialType = 10;

class EditorMaterials : public XNTest::EditorLinkedWindow {
 protected:
  std::string entryName(Int i) { return Narrow(win.materials[i].name); }
};

TEST_F(EditorMaterials, QualifyingMaterialsFillTheListLastFirstAndTheFirstThreeTheSlots) {
  TerrainProject project;
  const UID terrain = project.add(MaterialsFolderType, "Terrain");
  const UID grass = project.addMaterial("TerrainMat Grass", Color(0, 255, 0, 255), true, terrain);
  const UID folder = project.add(MaterialsFolderType, "TerrainMat", terrain);
  const UID rock = project.addMaterial("Rock", Color(200, 100, 50, 255), false, folder);  // through its folder's name
  const UID sand = project.addMaterial("terrainmat sand", Color(240, 220, 130, 255), false);  // another letter case
  project.addMaterial("Stone", Color(90, 90, 90, 255), false, terrain);
  project.add(3, "TerrainMat model");  // not a material
  project.add(MaterialsMaterialType, "TerrainMat Old", {}, 1);  // removed
  const UID snow = project.addMaterial("TerrainMat Snow", Color(255, 255, 255, 255), true, {}, Color(250, 251, 252, 255));
  ASSERT_NO_FATAL_FAILURE(link(project));

  ASSERT_EQ(win.materials.elms(), 4);
  EXPECT_EQ(entryName(0), "TerrainMat Snow");
  EXPECT_EQ(entryName(1), "terrainmat sand");
  EXPECT_EQ(entryName(2), "Rock");
  EXPECT_EQ(entryName(3), "TerrainMat Grass");
  const UID ids[] = {snow, sand, rock, grass};
  for (Int i = 0; i < 4; i++) {
    EXPECT_EQ(win.materials[i].material.id(), ids[i]) << i;
    EXPECT_EQ(Narrow(win.materials[i].path), project.dataPath());
  }
  for (Int k = 0; k < 3; k++) EXPECT_EQ(win.slots[k].id(), ids[k]) << "slot " << k;
  EXPECT_EQ(win.material_list.elms, 4);

  // A textured material shows its colour texture, in the list and in its slot.
  const MaterialWrap &textured = win.materials[0];
  ASSERT_TRUE(textured.image);
  EXPECT_EQ(textured.image.get(), textured.material->color_map.get());
  EXPECT_EQ(textured.image->size().x, 4);
  EXPECT_EQ(win.slot_small[0].image.get(), textured.image.get());
  EXPECT_EQ(win.slot_large[0].image.get(), textured.image.get());
  // One of a colour only shows a 64 x 64 swatch of it.
  MaterialWrap &plain = win.materials[2];
  ASSERT_EQ(plain.image.get(), &plain.swatch);
  EXPECT_EQ(plain.swatch.size().x, 64);
  EXPECT_EQ(plain.swatch.size().y, 64);
  ASSERT_TRUE(plain.swatch.lockRead());
  for (const VecI2 p : {VecI2(0, 0), VecI2(63, 63), VecI2(17, 40)}) EXPECT_EQ(plain.swatch.color(p.x, p.y), Color(200, 100, 50, 255));
  plain.swatch.unlock();
  // Its slot shows a swatch of its colour too, its own (the list's entries go with a refresh).
  const Image *slotted = win.slot_small[1].image.get();
  ASSERT_NE(slotted, nullptr) << "the slot of a colour-only material is empty";
  EXPECT_EQ(slotted, &win.slot_swatches[1]);
  EXPECT_EQ(win.slot_large[1].image.get(), slotted);
  EXPECT_EQ(slotted->size().x, 64);
  ASSERT_TRUE(win.slot_swatches[1].lockRead());
  EXPECT_EQ(win.slot_swatches[1].color(5, 60), Color(240, 220, 130, 255));
  win.slot_swatches[1].unlock();

  EXPECT_EQ(count(12), 0u) << "the project has terrain materials";
  EXPECT_EQ(count(4), 1u);

  // Shift + click on a small slot image gives the slot the list's current material.
  win.material_list.cur = 3;
  const Vec2 at = win.slot_small[1].screenPos() + Vec2(0.05f, -0.05f);
  moveTo(at);
  frame();
  key(SDL_SCANCODE_LSHIFT, true);
  press(SDL_BUTTON_LEFT, true, at);
  frame();
  press(SDL_BUTTON_LEFT, false, at);
  key(SDL_SCANCODE_LSHIFT, false);
  frame();
  EXPECT_EQ(win.slots[1].id(), grass);
  EXPECT_EQ(win.slot_small[1].image.get(), win.materials[3].material->color_map.get());

  // "Refresh" keeps the list's current entry; with fewer materials the other slots stay.
  win.material_list.cur = 2;
  Editor::BuildAreasWin::LoadMaterials(&win);
  EXPECT_EQ(win.material_list.cur, 2);
  EXPECT_EQ(win.slots[1].id(), sand);
}

TEST_F(EditorMaterials, AMaterialThatDoesNotLoadIsLeftOutWithAMessage) {
  TerrainProject project;
  const UID good = project.addMaterial("TerrainMat Good", Color(1, 2, 3, 255), false);
  const UID broken = project.add(MaterialsMaterialType, "TerrainMat Broken");
  XNTest::WriteBytes(project.fileOf(broken), {'M', 'T', 'R', 'L', 9, 9});
  project.add(MaterialsMaterialType, "TerrainMat Missing");  // no file
  XNTest::RecordedBoxes boxes;
  ASSERT_NO_FATAL_FAILURE(link(project));

  for (const char *run : {"refresh", "creation"}) {
    SCOPED_TRACE(run);
    ASSERT_EQ(win.materials.elms(), 1);
    EXPECT_EQ(win.materials[0].material.id(), good);
    EXPECT_EQ(win.slots[0].id(), good);
    ASSERT_EQ(boxes.shown().size(), 1u);
    const std::string text = Narrow(boxes.shown()[0].text.c_str());
    EXPECT_NE(text.find("TerrainMat Broken"), std::string::npos) << text;
    EXPECT_NE(text.find("TerrainMat Missing"), std::string::npos) << text;
    EXPECT_EQ(text.find("TerrainMat Good"), std::string::npos) << text;
    EXPECT_EQ(count(12), 0u) << "materials qualified, though two did not load";
    // The window made again (as after a display-mode change) links and loads the same way.
    boxes.clear();
    win.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
    frame();
  }
}

TEST_F(EditorMaterials, WithoutTerrainMaterialsTheFolderIsAskedOncePerConnection) {
  {
    TerrainProject project;
    project.addMaterial("Stone", Color(90, 90, 90, 255), false);
    ASSERT_NO_FATAL_FAILURE(link(project));
    for (int i = 0; i < 3; i++) Editor::BuildAreasWin::LoadMaterials(&win);
    EXPECT_EQ(win.materials.elms(), 0);
    ASSERT_EQ(count(12), 1u) << "four loads (the reconnection's and three refreshes)";
    for (const FakeCommand &c : peer.commands())
      if (c.command == 12) {
        EXPECT_EQ(c.type, MaterialsFolderType);
        EXPECT_EQ(c.name, "TerrainMat");
        EXPECT_EQ(c.parent, UID{});
      }
    ASSERT_NO_FATAL_FAILURE(reconnect());
    Editor::BuildAreasWin::LoadMaterials(&win);
    EXPECT_EQ(count(12), 2u) << "once more on the new connection";
    Editor::Link.connection.del();
    peer.stop();
  }
  // The project already has an element of that name: nothing is asked for.
  TerrainProject project;
  project.add(MaterialsFolderType, "TerrainMat");
  const size_t before = count(12);
  ASSERT_NO_FATAL_FAILURE(link(project));
  Editor::BuildAreasWin::LoadMaterials(&win);
  EXPECT_EQ(count(12), before);

  // The link down: nothing sent, no entry, the editor keeps running.
  Editor::Link.connection.del();
  Editor::BuildAreasWin::LoadMaterials(&win);
  EXPECT_EQ(win.materials.elms(), 0);
  frame();
}
}  // namespace
