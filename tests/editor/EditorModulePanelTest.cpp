// The module panel (ModulePanel) in process on the null display: the editor's main window and
// its panel, input pushed as SDL events, frames on a hand-moved clock (the panel's handlers run
// from the GUI's queue in the frame after the change), message boxes recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "GradientWindows.h"
#include "ModulePanel.h"
#include "NoiseBuilders.h"
#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCreate.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoiseGradientRender.h"
#include "NoisePerlin.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "gui/Gui.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "memory/Memory.h"
#include "support/GuiFrames.h"
#include "support/ModuleRecordBytes.h"
#include "support/RecordedBoxes.h"
#include "support/StrText.h"

using namespace XN;
using Editor::ModulePanel;
using XNTest::Narrow;

namespace {
// The names, type names and records of a module map, in key order.
std::vector<std::vector<Byte>> PanelMapState(const noise::ModuleMap &modules) {
  std::vector<std::vector<Byte>> state;
  for (Int i = 0; i < modules.elms(); i++) {
    const noise::ModuleOverload &entry = *modules[i];
    state.push_back(XNTest::ModuleRecordBytes(*entry.module));
    const std::string names = Narrow(entry.name) + "|" + Narrow(entry.typeName);
    state.push_back(std::vector<Byte>(names.begin(), names.end()));
  }
  return state;
}

// A module of the type with non-default parameter values (all inside the rows' limits and
// exact in the rows' text forms), its sources linked from the map's "SrcA", "SrcB" and "SrcC".
void PanelCustomise(noise::Module &m, const noise::ModuleMap &modules) {
  if (auto *f = dynamic_cast<noise::FractalModuleBase *>(&m)) {
    f->setSeed(77), f->setFrequency(1.5), f->setLacunarity(2.5), f->setQuality(2), f->setScale(1.75), f->setOctaveCount(9);
  }
  if (auto *p = dynamic_cast<noise::PerlinModuleBase *>(&m)) p->setPersistence(0.25);
  if (auto *r = dynamic_cast<noise::RidgedMultiModuleBase *>(&m)) r->setExponent(0.75), r->setGain(1.5), r->setOffset(0.5);
  if (auto *c = dynamic_cast<noise::ClampModule *>(&m)) c->setBounds(-0.5, 0.75);
  if (auto *c = dynamic_cast<noise::ConstantModule *>(&m)) c->setValue(0.5);
  if (auto *c = dynamic_cast<noise::CurveModule *>(&m)) {
    for (Dbl x : {-1.0, -0.25, 0.5, 1.0}) c->addControlPoint(x, x * 0.5);
  }
  if (auto *e = dynamic_cast<noise::ExponentModule *>(&m)) e->setExponent(2);
  if (auto *s = dynamic_cast<noise::ScaleBiasModule *>(&m)) s->setBias(0.25), s->setScale(3);
  if (auto *s = dynamic_cast<noise::SelectModule *>(&m)) s->setBounds(-0.5, 0.5), s->setEdgeFalloff(0.25);
  if (auto *s = dynamic_cast<noise::ScalePointModule *>(&m)) s->setScale(2, 0.5, 1);
  if (auto *t = dynamic_cast<noise::TurbulenceModule *>(&m)) {
    t->setSeed(5), t->setFrequency(2), t->setPower(0.5), t->setRoughness(3), t->setQuality(0);
  }
  if (auto *t = dynamic_cast<noise::TerraceModule *>(&m)) {
    for (Dbl x : {0.5, -0.5, 0.0, 1.0}) t->addControlPoint(x);
    t->invertTerraces(true);
  }
  if (auto *t = dynamic_cast<noise::TranslatePointModule *>(&m)) t->setTranslation(0.5, -1, 2);
  if (auto *v = dynamic_cast<noise::VoronoiModule *>(&m)) v->setSeed(9), v->setFrequency(2.5), v->setDisplacement(0.5), v->enableDistance(true);
  const char *names[] = {"SrcA", "SrcB"};
  for (UInt slot = 0; slot < m.getSourceCount() && slot < 2; slot++) {
    m.mSourceNames.add(Str(names[slot]));
    m.setSourceModule(slot, modules.find(Str(names[slot]))->module);
  }
  if (auto *t = dynamic_cast<noise::TripleSourceModuleBase *>(&m)) {
    t->mControlModuleName = u"SrcC";
    m.setSourceModule(2, modules.find(Str(u"SrcC"))->module);
  }
}

// The editor's main window and its module panel (the program's globals) over the whole screen.
class EditorModulePanel : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    if (HasFatalFailure()) return;
    GUI.window_fade = false;
    Editor::Link.connection.del();
    main.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
    *GUI.desktop += main;
    for (Int i = 0; i < main.height_gradient.elms(); i++) height_points_.push_back(main.height_gradient[i]);
    for (Int i = 0; i < main.color_gradient.elms(); i++) color_points_.push_back(main.color_gradient[i]);
  }
  void TearDown() override {
    ModulePanel::Cancel(&panel);
    panel.rows.del();
    panel.del();
    Editor::HeightGradientWin.del();
    Editor::ColorGradientWin.del();
    main.selected = nullptr;
    main.edited = nullptr;
    // The program's main window outlives the test: its gradients are given back.
    main.height_gradient.clear();
    main.color_gradient.clear();
    for (const noise::Gradient &p : height_points_) main.height_gradient.New() = p;
    for (const noise::Gradient &p : color_points_) main.color_gradient.New() = p;
    main.modules.deleteModules();
    main.del();
    // Materials a world editor gave the window (one listening on the link's ports, another
    // program's) hold pictures of this test's image device: released while it lives.
    main.materials.del();
    for (Image &swatch : main.slot_swatches) swatch.del();
    for (Image *image : {&main.height_preview, &main.color_preview, &panel.height_preview, &panel.color_preview}) image->del();
    GUI.window_fade = true;
    GuiFrames::TearDown();
  }
  // A module of the type in the map under name, as the library makes it.
  noise::ModuleOverload &addModule(const char *name, UInt type = noise::MODULE_PERLIN) {
    noise::ModuleOverload &entry = *main.modules.get(Str(name));
    entry.module = noise::CreateModule(type);
    entry.module->mName = name;
    entry.name = name;
    entry.typeName = noise::TypeNames[type - 1];
    main.listModules();
    return entry;
  }
  // "New" pressed: the panel opens with the Perlin rows (the queued type change runs).
  void openNew() {
    Editor::BuildAreasWin::NewModule(&main);
    frame();
  }
  void chooseType(UInt type) {
    panel.type.set(Int(type - 1));
    frame();
  }
  void typeName(const char *name) {
    panel.name.set(Str(name));
    frame();
  }
  Property &row(const char *label) {
    for (Int i = 0; i < panel.rows.elms(); i++)
      if (Narrow(panel.rows[i].name.text) == label) return panel.rows[i];
    ADD_FAILURE() << "no row " << label;
    return panel.rows[0];
  }
  // Text typed into a row: an ordinary change, whose preview cycle runs in the next frame.
  void typeRow(const char *label, const char *text) {
    row(label).line.set(Str(text));
    frame();
  }
  static Vec2 centre(const GuiObj &o) {
    const Rect r = o.screenRect();
    return (r.min + r.max) / 2;
  }
  void click(const GuiObj &o, Uint8 b = SDL_BUTTON_LEFT) {
    moveTo(centre(o));
    frame();
    press(b, true, centre(o));
    frame();
    press(b, false, centre(o));
    frames(2);
  }
  void apply() { click(panel.apply_button); }
  // Shift held and the button clicked on row vis of a list.
  void shiftClick(const _List &list, Int vis, Uint8 b) {
    const Rect r = list.screenRect();
    const Vec2 at(r.min.x + 0.05f, r.max.y - list.headerHeight() - list.elm_height * (Flt(vis) + 0.5f));
    moveTo(at);
    frame();
    key(SDL_SCANCODE_LSHIFT, true);
    press(b, true, at);
    frame();
    press(b, false, at);
    key(SDL_SCANCODE_LSHIFT, false);
    frames(2);
  }
  // The source rows of any type pointed at the three Perlin modules "SrcA", "SrcB", "SrcC".
  void pointSources() {
    for (Int i = 0; i < panel.rows.elms(); i++) {
      const std::string label = Narrow(panel.rows[i].name.text);
      if (label == "1x module") typeRow("1x module", "SrcA");
      if (label == "2x module") typeRow("2x module", "SrcA,SrcB");
      if (label == "Control") typeRow("Control", "SrcC");
    }
  }
  void addSources() {
    for (const char *name : {"SrcA", "SrcB", "SrcC"}) addModule(name);
  }

  std::vector<noise::Gradient> height_points_, color_points_;
  XNTest::MemoryDeviceScope images;  // the previews' textures in memory
  Editor::BuildAreasWin &main = Editor::MainWindow;
  ModulePanel &panel = Editor::ModulePanelWin;
};

// The library's module of the type with the rows' defaults set through its setters.
noise::Module *PanelDefaultModule(UInt type, const noise::ModuleMap &modules) {
  noise::Module *m = noise::CreateModule(type);
  if (auto *f = dynamic_cast<noise::FractalModuleBase *>(m)) {
    f->setSeed(0), f->setFrequency(1), f->setLacunarity(2), f->setQuality(1), f->setScale(2.12), f->setOctaveCount(14);
  }
  if (auto *p = dynamic_cast<noise::PerlinModuleBase *>(m)) p->setPersistence(0.05);
  if (auto *r = dynamic_cast<noise::RidgedMultiModuleBase *>(m)) r->setExponent(1), r->setGain(2), r->setOffset(1);
  if (auto *c = dynamic_cast<noise::ClampModule *>(m)) c->setBounds(-1, 1);
  if (auto *c = dynamic_cast<noise::ConstantModule *>(m)) c->setValue(0);
  if (auto *c = dynamic_cast<noise::CurveModule *>(m)) {
    for (Int i = 0; i < 2; i++) c->addControlPoint(0.3, 0.4), c->addControlPoint(-0.4, 0.2);
  }
  if (auto *e = dynamic_cast<noise::ExponentModule *>(m)) e->setExponent(1);
  if (auto *s = dynamic_cast<noise::ScaleBiasModule *>(m)) s->setBias(0), s->setScale(1);
  if (auto *s = dynamic_cast<noise::SelectModule *>(m)) s->setBounds(-1, 1), s->setEdgeFalloff(0.125);
  if (auto *s = dynamic_cast<noise::ScalePointModule *>(m)) s->setScale(0, 0, 0);
  if (auto *t = dynamic_cast<noise::TurbulenceModule *>(m)) t->setSeed(0), t->setFrequency(1), t->setPower(1), t->setRoughness(1), t->setQuality(1);
  if (auto *t = dynamic_cast<noise::TerraceModule *>(m)) t->addControlPoint(0.3), t->addControlPoint(0.4);
  if (auto *t = dynamic_cast<noise::TranslatePointModule *>(m)) t->setTranslation(1, 1, 1);
  if (auto *v = dynamic_cast<noise::VoronoiModule *>(m)) v->setSeed(0), v->setFrequency(1), v->setDisplacement(1), v->enableDistance(false);
  if (m->getSourceCount() == 1) m->mSourceNames.add(Str(u"SrcA"));
  if (m->getSourceCount() >= 2) {
    m->mSourceNames.add(Str(u"SrcA"));
    m->mSourceNames.add(Str(u"SrcB"));
  }
  for (Int slot = 0; slot < m->mSourceNames.elms(); slot++) m->setSourceModule(UInt(slot), modules.find(m->mSourceNames[slot])->module);
  if (auto *t = dynamic_cast<noise::TripleSourceModuleBase *>(m)) {
    t->mControlModuleName = u"SrcC";
    m->setSourceModule(2, modules.find(Str(u"SrcC"))->module);
  }
  return m;
}

// Every type: the default rows (sources pointed at existing modules) make the module the
// library's setters make with the same values; the same module edited and applied without a
// change stays equal, value by value, and so does one with other values.
TEST_F(EditorModulePanel, EachTypesRowsBuildAndKeepTheModule) {
  XNTest::RecordedBoxes boxes;
  // Every change still builds the previews, of one area (32 x 32 samples) instead of the
  // default range's 25: what is checked here is the module the rows make.
  main.area_range.set(u"0, 0, 0, 0", true);
  addSources();
  for (UInt type = 1; type <= noise::ModuleTypes; type++) {
    SCOPED_TRACE(noise::TypeNames[type - 1]);
    boxes.clear();
    const std::string name = std::string("Made") + noise::TypeNames[type - 1];
    openNew();
    chooseType(type);
    typeName(name.c_str());
    pointSources();
    apply();
    EXPECT_TRUE(boxes.shown().empty());
    noise::ModuleOverload *entry = main.modules.find(Str(name.c_str()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Narrow(entry->typeName), noise::TypeNames[type - 1]);
    EXPECT_EQ(Narrow(entry->module->mName), name);
    noise::Module *expected = PanelDefaultModule(type, main.modules);
    expected->mName = entry->module->mName;
    EXPECT_EQ(XNTest::ModuleRecordBytes(*entry->module), XNTest::ModuleRecordBytes(*expected));
    for (UInt slot = 0; slot < expected->getSourceCount(); slot++) EXPECT_EQ(entry->module->getSourceModule(slot), expected->getSourceModule(slot));
    delete expected;

    // Edited and applied without changes, with the defaults and with other values.
    for (Int pass = 0; pass < 2; pass++) {
      if (pass) {
        noise::Module *other = noise::CreateModule(type);
        other->mName = entry->module->mName;
        PanelCustomise(*other, main.modules);
        delete entry->module;
        entry->module = other;
      }
      const std::vector<Byte> before = XNTest::ModuleRecordBytes(*entry->module);
      main.editModule(*entry);
      frame();
      EXPECT_TRUE(panel.editing);
      EXPECT_EQ(panel.typeId(), type);
      apply();
      EXPECT_TRUE(boxes.shown().empty());
      EXPECT_FALSE(panel.visible) << "pass " << pass;
      EXPECT_EQ(XNTest::ModuleRecordBytes(*entry->module), before) << "pass " << pass;
    }
  }
}

// The edit fill's text forms: points with 9 decimals joined by ",", vectors joined by ", ",
// Select's bounds with 3; values outside a row's limits show the limit (and "Apply" then sets
// it), while a typed value reaches the module as typed.
TEST_F(EditorModulePanel, EditFillShowsTheModulesValues) {
  XNTest::RecordedBoxes boxes;
  addModule("SrcA");
  struct FillCase {
    UInt type;
    const char *label, *text;
  };
  const FillCase cases[] = {
      {noise::MODULE_CURVE, "Control Points", "-1.000000000,-0.500000000,-0.250000000,-0.125000000,0.500000000,0.250000000,1.000000000,0.500000000"},
      {noise::MODULE_TERRACE, "Control Points", "-0.500000000,0.000000000,0.500000000,1.000000000"},
      {noise::MODULE_CLAMP, "Value", "-0.500000000, 0.750000000"},
      {noise::MODULE_SCALE_POINT, "Vec Scale", "2.000000000, 0.500000000, 1.000000000"},
      {noise::MODULE_TRANSLATE_POINT, "Translation", "0.500000000, -1.000000000, 2.000000000"},
      {noise::MODULE_SELECT, "Bounds", "-0.500, 0.500"},
      {noise::MODULE_SELECT, "Control", "SrcC"},
      {noise::MODULE_CONSTANT, "Constant", "0.500"},
      {noise::MODULE_ABSOLUTE, "1x module", "SrcA"},
      {noise::MODULE_ADDITION, "2x module", "SrcA,SrcB"},
  };
  addModule("SrcB");
  addModule("SrcC");
  for (const FillCase &c : cases) {
    SCOPED_TRACE(c.label);
    noise::ModuleOverload &entry = addModule("Filled", c.type);
    PanelCustomise(*entry.module, main.modules);
    main.editModule(entry);
    frame();
    EXPECT_EQ(Narrow(row(c.label).asText()), c.text);
    ModulePanel::Cancel(&panel);
    main.removeModule(Str(u"Filled"));
  }

  // A Ridgedmulti module whose offset and octave count are beyond the rows' limits.
  noise::ModuleOverload &ridged = addModule("Ridges", noise::MODULE_RIDGED_MULTI);
  auto &module = static_cast<noise::RidgedMultiModule &>(*ridged.module);
  module.setOffset(-0.5);
  module.setOctaveCount(25);
  main.editModule(ridged);
  frame();
  EXPECT_EQ(row("Offset").asDbl(), 0.0);
  EXPECT_EQ(Narrow(row("Octaves").asText()), "20");
  EXPECT_TRUE(panel.type.disabled);
  EXPECT_TRUE(panel.name.disabled);
  apply();
  EXPECT_EQ(module.getOffset(), 0.0);
  EXPECT_EQ(module.getOctaveCount(), 20);
  main.editModule(ridged);
  frame();
  typeRow("Octaves", "25");
  apply();
  EXPECT_EQ(module.getOctaveCount(), 25);
  EXPECT_TRUE(boxes.shown().empty());
}

// A Constant of 0.5 made in the panel is 0.5 everywhere.
TEST_F(EditorModulePanel, AConstantIsFlat) {
  openNew();
  chooseType(noise::MODULE_CONSTANT);
  typeName("Flat");
  typeRow("Constant", "0.5");
  apply();
  const noise::ModuleOverload *entry = main.modules.find(Str(u"Flat"));
  ASSERT_NE(entry, nullptr);
  Dbl values[16 * 16];
  noise::PlaneBuilder2D builder;
  builder.mDest = values;
  builder.mSize = VecI(16, 16, 1);
  builder.mModule = entry->module;
  builder.mLowerBound = Vec2(-37.5f, -4);
  builder.mUpperBound = Vec2(12, 90.25f);
  builder.build();
  for (Dbl v : values) EXPECT_EQ(v, 0.5);
}

// The name checks of a new module, each told by its message box; the map gains an entry only
// when the name passes.
TEST_F(EditorModulePanel, NameChecks) {
  XNTest::RecordedBoxes boxes;
  struct NameCase {
    const char *name, *title, *text;
  };
  const NameCase cases[] = {
      {"ab", "Name too short", "Name is too short, Min: 3 letters!"},
      {"abc", nullptr, nullptr},
      {"None", "Unable to Create", "None: for some unknown reason!"},
      {"nOnE", "Unable to Create", "nOnE: for some unknown reason!"},
      {"ABC", "Name already in use", "ABC: module name is already in use!"},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    const Int before = main.modules.elms();
    openNew();
    typeName(c.name);
    apply();
    if (!c.title) {
      EXPECT_TRUE(boxes.shown().empty());
      EXPECT_EQ(main.modules.elms(), before + 1);
      EXPECT_FALSE(panel.visible);
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Narrow(boxes.shown()[0].title.c_str()), c.title);
    EXPECT_EQ(Narrow(boxes.shown()[0].text.c_str()), c.text);
    EXPECT_EQ(main.modules.elms(), before);
    EXPECT_EQ(main.modules.find(Str(u"None")), nullptr);
    EXPECT_TRUE(panel.visible);
  }
}

// A row that cannot be applied to a new module: its message, the panel open, and the map as
// before (names, types and every module's values).
TEST_F(EditorModulePanel, AFailingRowLeavesTheMapAsItWas) {
  XNTest::RecordedBoxes boxes;
  addSources();
  struct RowCase {
    UInt type;
    const char *label, *text, *title, *message;
  };
  const RowCase cases[] = {
      {noise::MODULE_CURVE, "Control Points", "0.3,0.4", "No control pairs", ": Needs to have quads!"},
      {noise::MODULE_CURVE, "Control Points", "0.3,0.4,-0.4,0.2", "No control pairs", ": Needs at least 4 control points!"},
      {noise::MODULE_TERRACE, "Control Points", "0.3", "No control pairs", ": Needs at least 2 control points!"},
      {noise::MODULE_BLEND, "Control", "Nowhere", "Module not found", "Nowhere: Control Module not found!"},
      {noise::MODULE_ADDITION, "2x module", "FILL THIS,FILL THIS", "Module not found", "FILL THIS: Input Module not found!"},
      {noise::MODULE_ADDITION, "2x module", "SrcA,SrcB,SrcC", "Lacking Modules", "Need 2 Modules"},
      {noise::MODULE_ADDITION, "2x module", "srca,SrcA", "Module id collision", ": Modules have to be unique!"},
      {noise::MODULE_ADDITION, "2x module", "Fresh,SrcA", "Module id collision", ": Modules have to be unique!"},
      {noise::MODULE_ADDITION, "2x module", "SrcA,Fresh", "Module id collision", ": Modules have to be unique!"},
      {noise::MODULE_BLEND, "Control", "Fresh", "Module id collision", ": Modules have to be unique!"},
      {noise::MODULE_ABSOLUTE, "1x module", "", "Module not found", ": Input Module not found!"},
      {noise::MODULE_ABSOLUTE, "1x module", "Nowhere", "Module not found", "Nowhere: Input Module not found!"},
  };
  for (const RowCase &c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.text);
    boxes.clear();
    const auto before = PanelMapState(main.modules);
    openNew();
    chooseType(c.type);
    typeName("Fresh");
    pointSources();
    typeRow(c.label, c.text);
    EXPECT_TRUE(boxes.shown().empty()) << "the preview cycle tells nothing";
    apply();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(Narrow(boxes.shown()[0].title.c_str()), c.title);
    EXPECT_EQ(Narrow(boxes.shown()[0].text.c_str()), c.message);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(PanelMapState(main.modules), before);
    ModulePanel::Cancel(&panel);
  }

  // A Terrace of three numbers is told about its odd count but made, with three points.
  boxes.clear();
  openNew();
  chooseType(noise::MODULE_TERRACE);
  typeName("Steps");
  pointSources();
  typeRow("Control Points", "0.1,0.2,0.3");
  apply();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(Narrow(boxes.shown()[0].text.c_str()), ": Needs to have pairs!");
  const noise::ModuleOverload *steps = main.modules.find(Str(u"Steps"));
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(static_cast<const noise::TerraceModule &>(*steps->module).getControlPoints().elms(), 3);
}

// Editing: a failing row leaves the module exactly as it was (rows before it included); links
// that would make a module its own source, directly or through others, fail; a module removed
// meanwhile is told at the type change and on "Apply".
TEST_F(EditorModulePanel, AFailingEditLeavesTheModuleAsItWas) {
  XNTest::RecordedBoxes boxes;
  addSources();
  noise::ModuleOverload &select = addModule("Chooser", noise::MODULE_SELECT);
  PanelCustomise(*select.module, main.modules);
  noise::ModuleOverload &inner = addModule("Inner", noise::MODULE_ABSOLUTE);
  PanelCustomise(*inner.module, main.modules);
  noise::ModuleOverload &outer = addModule("Outer", noise::MODULE_ABSOLUTE);
  outer.module->mSourceNames.add(Str(u"Inner"));
  outer.module->setSourceModule(0, inner.module);
  struct EditCase {
    noise::ModuleOverload *entry;
    const char *label, *text, *title;
  };
  const EditCase cases[] = {
      {&select, "Control", "Nowhere", "Module not found"},
      {&select, "2x module", "SrcA,Chooser", "Module id collision"},
      {&select, "Control", "chooser", "Module id collision"},
      {&inner, "1x module", "Outer", "Module loop"},
      {&inner, "1x module", "Inner", nullptr},
  };
  for (const EditCase &c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.text);
    boxes.clear();
    const auto before = PanelMapState(main.modules);
    main.editModule(*c.entry);
    frame();
    if (c.entry == &select) typeRow("Bounds", "0.1, 0.9");  // a row before the failing one
    typeRow(c.label, c.text);
    apply();
    if (c.title) {
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(Narrow(boxes.shown()[0].title.c_str()), c.title);
    } else {
      EXPECT_TRUE(boxes.shown().empty()) << "a module naming itself fails without a message";
    }
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(PanelMapState(main.modules), before);
    for (UInt slot = 0; slot < c.entry->module->getSourceCount(); slot++) EXPECT_NE(c.entry->module->getSourceModule(slot), nullptr);
    ModulePanel::Cancel(&panel);
  }

  // The module removed between the opening and the type change, then "Apply".
  boxes.clear();
  main.editModule(outer);
  main.removeModule(Str(u"Outer"));
  frame();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(Narrow(boxes.shown()[0].title.c_str()), "Couldn't find module");
  EXPECT_EQ(Narrow(boxes.shown()[0].text.c_str()), "Outer: for some unknown reason");
  apply();
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_EQ(Narrow(boxes.shown()[1].title.c_str()), "Module not found");
  EXPECT_EQ(Narrow(boxes.shown()[1].text.c_str()), "Outer: Can't Edit module!");
}

// "Cancel" after several changes leaves no preview module: the live blocks are those of an
// earlier opening with the same changes.
TEST_F(EditorModulePanel, CancelLeavesNoPreview) {
  const auto changes = [this] {
    openNew();
    typeName("Hills");
    typeRow("Seed", "5");
    typeRow("Frequency", "2");
    typeRow("Octaves", "3");
    ASSERT_NE(panel.preview, nullptr);
    ASSERT_NE(panel.preview->module, nullptr);
    click(panel.cancel_button);
  };
  changes();
  const Int before = LiveAllocs;
  changes();
  EXPECT_EQ(panel.preview, nullptr);
  EXPECT_FALSE(panel.visible);
  EXPECT_EQ(main.modules.elms(), 0);
  EXPECT_EQ(LiveAllocs, before);
}

// A right click on the Seed row's field draws a new seed and builds a new preview with it; on
// another row nothing changes. A check box alone builds no preview; the next text change does.
TEST_F(EditorModulePanel, SeedClickAndCheckBoxes) {
  openNew();
  typeName("Hills");
  const noise::Module *first = panel.preview->module;
  click(row("Frequency").line, SDL_BUTTON_RIGHT);
  EXPECT_EQ(panel.preview->module, first);
  EXPECT_EQ(Narrow(row("Seed").asText()), "0");
  Int seeds[2];
  for (Int &seed : seeds) {
    click(row("Seed").line, SDL_BUTTON_RIGHT);
    seed = row("Seed").asInt();
    EXPECT_GE(seed, -2147483647);
    EXPECT_LE(seed, 2147483646);
    EXPECT_EQ(panel.seed, seed);
    EXPECT_EQ(static_cast<const noise::PerlinModule &>(*panel.preview->module).getSeed(), seed);
  }
  EXPECT_NE(seeds[0], seeds[1]);

  addModule("SrcA");
  chooseType(noise::MODULE_TERRACE);
  typeRow("1x module", "SrcA");
  const auto inverted = [this] { return static_cast<const noise::TerraceModule &>(*panel.preview->module).isTerracesInverted(); };
  const noise::Module *before = panel.preview->module;
  EXPECT_FALSE(inverted());
  click(row("Invert").check);
  EXPECT_TRUE(row("Invert").asBool());
  EXPECT_TRUE(panel.invert);
  EXPECT_EQ(panel.preview->module, before);
  EXPECT_FALSE(inverted());
  typeRow("Control Points", "0.1,0.5");
  EXPECT_TRUE(inverted());
}

// The main window's "New" opens the panel with the Perlin rows; "Apply" lists the new module
// and selects it; Shift + click on its row opens it for editing.
TEST_F(EditorModulePanel, TheMainWindowOpensThePanel) {
  XNTest::RecordedBoxes boxes;
  click(main.module_new);
  ASSERT_TRUE(panel.visible);
  EXPECT_EQ(panel.parent, GUI.desktop);
  EXPECT_FALSE(panel.editing);
  EXPECT_EQ(Narrow(panel.title), "Module");
  std::vector<std::string> labels;
  for (Int i = 0; i < panel.rows.elms(); i++) labels.push_back(Narrow(panel.rows[i].name.text));
  EXPECT_EQ(labels, (std::vector<std::string>{"Seed", "Frequency", "Persistence", "Lacunarity", "Quality", "Scale", "Octaves"}));
  EXPECT_EQ(Narrow(row("Quality").combo.text), "MEDIUM");
  EXPECT_EQ(Narrow(row("Persistence").asText()), "0.050");
  ASSERT_NE(panel.preview, nullptr);

  chooseType(noise::MODULE_BILLOW);
  typeName("Dunes");
  apply();
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_FALSE(panel.visible);
  EXPECT_EQ(panel.preview, nullptr);
  ASSERT_EQ(main.module_list.visible_elms, 1);
  EXPECT_EQ(Narrow(main.module_rows[0].name), "Dunes");
  EXPECT_EQ(Narrow(main.module_rows[0].typeName), "Billow");
  EXPECT_EQ(main.selected, main.modules.find(Str(u"Dunes")));
  EXPECT_EQ(main.height_preview.type(), IMAGE_F32);

  shiftClick(main.module_list, 0, SDL_BUTTON_LEFT);
  ASSERT_TRUE(panel.visible);
  EXPECT_TRUE(panel.editing);
  EXPECT_EQ(panel.typeId(), UInt(noise::MODULE_BILLOW));
  EXPECT_EQ(Narrow(panel.name.text), "Dunes");
  EXPECT_EQ(Narrow(row("Octaves").asText()), "14");
}

// A module of the selector's first type (Perlin) opened from the list: the opening leaves the
// selector on that type, and the rows are built for the module all the same, once.
TEST_F(EditorModulePanel, AModuleOfTheFirstTypeOpensWithItsRows) {
  noise::ModuleOverload &entry = addModule("Hills");
  static_cast<noise::PerlinModule &>(*entry.module).setFrequency(3.5);
  shiftClick(main.module_list, 0, SDL_BUTTON_LEFT);
  ASSERT_TRUE(panel.visible);
  EXPECT_TRUE(panel.editing);
  EXPECT_EQ(panel.typeId(), UInt(noise::MODULE_PERLIN));
  ASSERT_EQ(panel.rows.elms(), 7);
  EXPECT_EQ(Narrow(row("Frequency").asText()), "3.500");
  typeRow("Frequency", "0.25");
  apply();
  EXPECT_FALSE(panel.visible);
  EXPECT_EQ(static_cast<noise::PerlinModule &>(*entry.module).getFrequency(), 0.25);
}

// The candidate list: the modules of the map except the one being defined (as its name is
// typed), the modules named in its source rows, and the modules using one of those directly.
TEST_F(EditorModulePanel, CandidatesLeaveOutTheModuleItsSourcesAndTheirUsers) {
  addSources();
  addModule("Other");
  noise::ModuleOverload &user = addModule("UserOfA", noise::MODULE_ABSOLUTE);
  user.module->mSourceNames.add(Str(u"SrcA"));
  user.module->setSourceModule(0, main.modules.find(Str(u"SrcA"))->module);
  const auto candidates = [this] {
    std::vector<std::string> names;
    for (Int i = 0; i < panel.candidates.elms(); i++) names.push_back(Narrow(panel.candidates[i].name));
    EXPECT_EQ(panel.candidate_list.visible_elms, panel.candidates.elms());
    return names;
  };
  openNew();
  chooseType(noise::MODULE_ADDITION);
  EXPECT_EQ(candidates(), (std::vector<std::string>{"Other", "SrcA", "SrcB", "SrcC", "UserOfA"}));
  typeRow("2x module", "SrcA,srcb");
  EXPECT_EQ(candidates(), (std::vector<std::string>{"Other", "SrcC"}));
  typeName("other");
  EXPECT_EQ(candidates(), (std::vector<std::string>{"SrcC"}));
  ModulePanel::Cancel(&panel);

  main.editModule(user);
  frame();
  EXPECT_EQ(candidates(), (std::vector<std::string>{"Other", "SrcB", "SrcC"}));
}

// The panel's previews: 31.5 samples per area of the main window's range at its scale, through
// the height and the colour gradient, equal pixel for pixel to the plane builder and the
// gradient renderer called directly; a failing build shows no box and leaves the pictures; a
// gradient of fewer than two points gives an empty picture.
TEST_F(EditorModulePanel, PreviewsSampleTheAreaRange) {
  XNTest::RecordedBoxes boxes;
  main.properties[0].line.set(u"1", true);
  main.area_range.set(u"0, 0, 0, 0", true);
  frame();
  ASSERT_EQ(main.scale, 1.0f);
  openNew();
  ASSERT_NE(panel.preview, nullptr);
  for (const Image *image : {&panel.height_preview, &panel.color_preview}) {
    EXPECT_EQ(image->size().x, 32);
    EXPECT_EQ(image->size().y, 32);
    EXPECT_EQ(image->mode(), IMAGE_MODE_TEXTURE);
  }
  EXPECT_EQ(panel.height_preview.type(), IMAGE_F32);
  EXPECT_EQ(panel.color_view.image.get(), &panel.color_preview);
  EXPECT_EQ(panel.height_view.image.get(), &panel.height_preview);

  // The same square, (0, -1) to (1, 0), sampled and coloured directly.
  Dbl values[32 * 32];
  noise::PlaneBuilder2D builder;
  builder.mDest = values;
  builder.mSize = VecI(32, 32, 1);
  builder.mModule = panel.preview->module;
  builder.mLowerBound = Vec2(0, -1);
  builder.mUpperBound = Vec2(1, 0);
  builder.build();
  noise::GradientRenderer renderer;
  for (Int i = 0; i < main.color_gradient.elms(); i++) renderer.addGradientPoint(main.color_gradient[i].position, main.color_gradient[i].color);
  Image direct;
  direct.create(32, 32, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  renderer.render(direct, values);
  ASSERT_TRUE(panel.color_preview.lockRead());
  Int differing = 0;
  for (Int y = 0; y < 32; y++)
    for (Int x = 0; x < 32; x++) differing += panel.color_preview.color(x, y) != direct.color(x, y);
  panel.color_preview.unlockRead();
  EXPECT_EQ(differing, 0);
  direct.del();

  struct RangeCase {
    const char *range, *seed;
    Int w, h;
  };
  for (const RangeCase &c : {RangeCase{"0, 0, 1, 1", "3", 64, 64}, RangeCase{"0, 0, 2, 0", "4", 95, 32}}) {
    main.area_range.set(Str(c.range), true);
    typeRow("Seed", c.seed);  // a change: a preview cycle
    EXPECT_EQ(panel.color_preview.size().x, c.w) << c.range;
    EXPECT_EQ(panel.color_preview.size().y, c.h) << c.range;
  }

  // A failing build (a link that would close a loop) tells nothing and renders nothing.
  ModulePanel::Cancel(&panel);
  addModule("SrcA");
  noise::ModuleOverload &inner = addModule("Inner", noise::MODULE_ABSOLUTE);
  inner.module->mSourceNames.add(Str(u"SrcA"));
  inner.module->setSourceModule(0, main.modules.find(Str(u"SrcA"))->module);
  noise::ModuleOverload &outer = addModule("Outer", noise::MODULE_ABSOLUTE);
  outer.module->mSourceNames.add(Str(u"Inner"));
  outer.module->setSourceModule(0, inner.module);
  main.editModule(inner);
  frame();
  EXPECT_EQ(panel.color_preview.size().x, 95);
  main.area_range.set(u"0, 0, 0, 0", true);
  typeRow("1x module", "Outer");
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(panel.color_preview.size().x, 95) << "the earlier picture stays";

  // A height gradient of one point: no height picture, the colour one rendered.
  while (main.height_gradient.elms() > 1) main.height_gradient.removeLast();
  typeRow("1x module", "SrcA");
  EXPECT_EQ(panel.height_preview.type(), IMAGE_NONE);
  EXPECT_EQ(panel.height_view.image.get(), nullptr);
  EXPECT_EQ(panel.color_preview.size().x, 32);
  EXPECT_TRUE(boxes.shown().empty());
}

// The gradient windows: "New" adds the point of its fields to its gradient (colours rounded and
// kept to 8 bits, missing numbers 0) and closes; a Shift click on a point opens it for editing,
// and "Apply" writes it and renders the previews; an edit of a point removed meanwhile changes
// nothing.
TEST_F(EditorModulePanel, GradientWindowsAddAndEditPoints) {
  struct PointCase {
    bool height;
    const char *position, *color;
    Dbl expected_position;
    Byte r, g, b, a;
  };
  const PointCase cases[] = {
      {true, "", "255, 0, 0, 255", 0, 255, 0, 0, 255},
      {false, "0.25", "0", 0.25, 0, 0, 0, 0},
      {false, "-0.5", "1.5, 300", -0.5, 2, 44, 0, 0},
      {true, "abc", "-1, 2.5, x", 0, 255, 3, 0, 0},
  };
  for (const PointCase &c : cases) {
    SCOPED_TRACE(c.color);
    Memb<noise::Gradient> &gradient = c.height ? main.height_gradient : main.color_gradient;
    Editor::GradientWindow &window = c.height ? static_cast<Editor::GradientWindow &>(Editor::HeightGradientWin)
                                              : static_cast<Editor::GradientWindow &>(Editor::ColorGradientWin);
    const Int before = gradient.elms();
    click(c.height ? main.height_new : main.color_new);
    ASSERT_EQ(window.parent, GUI.desktop);
    EXPECT_EQ(Narrow(window.position.text), c.height ? "" : "0");
    EXPECT_EQ(Narrow(window.color.text), "0");
    window.position.set(Str(c.position));
    window.color.set(Str(c.color));
    click(window.apply_button);
    EXPECT_EQ(window.parent, nullptr);
    ASSERT_EQ(gradient.elms(), before + 1);
    const noise::Gradient &p = gradient[before];
    EXPECT_EQ(p.position, c.expected_position);
    EXPECT_EQ(int(p.color.r), c.r);
    EXPECT_EQ(int(p.color.g), c.g);
    EXPECT_EQ(int(p.color.b), c.b);
    EXPECT_EQ(int(p.color.a), c.a);
  }

  // Editing the height gradient's first point.
  addModule("Hills");
  main.selected = main.modules.find(Str(u"Hills"));
  main.height_preview.del();
  shiftClick(main.height_list, 0, SDL_BUTTON_LEFT);
  Editor::GradientWindow &height = Editor::HeightGradientWin;
  ASSERT_EQ(height.parent, GUI.desktop);
  EXPECT_EQ(main.edited, &main.height_gradient[0]);
  EXPECT_EQ(Narrow(height.position.text), "-1.000000000");
  EXPECT_EQ(Narrow(height.color.text), "0, 0, 0, 0");
  EXPECT_EQ(height.level, 1);
  height.position.set(u"0.5");
  height.color.set(u"1, 2, 3, 4");
  click(height.apply_button);
  EXPECT_EQ(height.parent, nullptr);
  EXPECT_EQ(main.height_gradient[0].position, 0.5);
  EXPECT_EQ(main.height_gradient[0].color, Color(1, 2, 3, 4));
  EXPECT_EQ(main.height_preview.type(), IMAGE_F32) << "the previews rendered again";

  // The point moved past the others renders as the sorted list does.
  Memb<noise::Gradient> sorted;
  for (Int i = 1; i < main.height_gradient.elms(); i++) sorted.New() = main.height_gradient[i];
  sorted.New() = main.height_gradient[0];
  sorted[sorted.elms() - 1].position = 2;
  main.height_gradient[0].position = 2;
  Memc<Dbl> values;
  const VecI2 size = main.sample(main.selected->module, values);
  Image in_order, moved;
  Editor::BuildAreasWin::RenderPreview(sorted, in_order, values.data(), size.x, size.y);
  Editor::BuildAreasWin::RenderPreview(main.height_gradient, moved, values.data(), size.x, size.y);
  Int differing = 0;
  for (Int y = 0; y < size.y; y++)
    for (Int x = 0; x < size.x; x++) differing += in_order.color(x, y) != moved.color(x, y);
  EXPECT_EQ(differing, 0);
  in_order.del();
  moved.del();

  // The point open in the window removed in the main window: "Apply" changes no point.
  shiftClick(main.height_list, 1, SDL_BUTTON_LEFT);
  ASSERT_EQ(height.parent, GUI.desktop);
  shiftClick(main.height_list, 1, SDL_BUTTON_RIGHT);
  EXPECT_EQ(main.edited, nullptr);
  std::vector<Dbl> positions;
  for (Int i = 0; i < main.height_gradient.elms(); i++) positions.push_back(main.height_gradient[i].position);
  height.position.set(u"0.125");
  click(height.apply_button);
  std::vector<Dbl> after;
  for (Int i = 0; i < main.height_gradient.elms(); i++) after.push_back(main.height_gradient[i].position);
  EXPECT_EQ(after, positions);
}
}  // namespace

// A new value typed into a row faster than the busy panel's frames come (each change runs the
// preview cycle): End, Backspaces and the digits, all queued before one frame, reach the row.
TEST_F(EditorModulePanel, ABurstTypedIntoARowReachesIt) {
  noise::ModuleOverload &entry = addModule("Hills");
  static_cast<noise::PerlinModule &>(*entry.module).setFrequency(3.5);
  shiftClick(main.module_list, 0, SDL_BUTTON_LEFT);
  ASSERT_TRUE(panel.visible);
  click(row("Frequency").line);
  ASSERT_EQ(GUI.kb, &row("Frequency").line);
  tap(SDL_SCANCODE_END);
  for (int i = 0; i < 6; i++) tap(SDL_SCANCODE_BACKSPACE);
  typeText("0.75");
  frames(12);
  EXPECT_EQ(Narrow(row("Frequency").asText()), "0.75");
  apply();
  EXPECT_DOUBLE_EQ(static_cast<noise::PerlinModule &>(*entry.module).getFrequency(), 0.75);
}
