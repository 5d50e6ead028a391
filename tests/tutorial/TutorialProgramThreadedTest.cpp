// The tutorial program run in this process as the application runs it: its hooks and state
// record on SDL's offscreen window, the GL display on llvmpipe (through an EGL surfaceless
// context: SDL's own GL context leaves blocks of Mesa's that the leak checker reports; each test
// has its own, and the main shader's programs linked by the first test are kept for the next
// ones: support/KeepingGlDisplay.h), input
// pushed onto SDL's queue, the frame clock moved by hand (1/60 s a frame) and every DrawText
// line recorded. The run folder is made here: an archive "Bin/Engine.pak", a green
// "Data/Grass.gfx" and the module file of each case (none: flat terrain); the shaders and the
// default GUI skin come from the build's data. The frame with the world is kept as
// "tutorial_frame.png" beside the test executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TerrainWorld.h"
#include "TutorialNoise.h"
#include "TutorialProgram.h"
#include "VolumeWorld.h"
#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/Pak.h"
#include "file/Compress.h"
#include "file/PakCreate.h"
#include "file/PakSet.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlCounter.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "renderer/Light.h"
#include "renderer/Lights.h"
#include "graphics/Renderer.h"
#include "renderer/Sky.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "math/Interpolation.h"
#include "mesh/DrawLists.h"
#include "physics/Physics.h"
#include "support/BuiltData.h"
#include "support/InputFrames.h"
#include "support/KeepingGlDisplay.h"
#include "support/LogCapture.h"
#include "support/StrText.h"
#include "support/TestPaths.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;

namespace {
using WorldProgram = Tutorial::Program<true, true>;
using ModulesProgram = Tutorial::Program<false, true>;
using VolumeProgram = Tutorial::Program<true, false>;

struct TutorialLine {
  Flt x, y;
  std::u16string text;
};
std::vector<TutorialLine> TutorialLines;
void TutorialLineSeen(Flt x, Flt y, const Str &text) { TutorialLines.push_back({x, y, XNTest::Chars(text)}); }

constexpr Int ShotW = 320, ShotH = 240;

// A 4 x 4 texture of one colour.
void TutorialSolidTexture(const std::string &path, const Color &c) {
  XNTest::MemoryDeviceScope device;
  Image image;
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(image.lock(LOCK_WRITE));
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) image.setColor(x, y, c);
  image.unlock();
  ASSERT_TRUE(image.save(XNTest::Name(path)));
}

class TutorialProgramThreaded : public XNTest::InputFrames {
 protected:
  void SetUp() override {
    InputFrames::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(folder_.path.empty());
    std::filesystem::create_directories(folder_ / "Bin");
    std::filesystem::create_directories(folder_ / "Data/Modules");
    Memb<PakFileData> records;
    PakFileData &r = records.New();
    r.name = u"Readme";
    r.data.writeMem();
    r.data.put("run folder", 10);
    Pak pak;
    ASSERT_TRUE(pak.create(Memp<PakFileData>(records), XNTest::Name(folder_ / "Bin/Engine.pak"), 0, nullptr, COMPRESS_NONE, 0, nullptr, nullptr));
    TutorialSolidTexture(folder_ / "Data/Grass.gfx", Color(40, 160, 30, 255));
    shots_ = std::filesystem::current_path();
    in_ = std::make_unique<XNTest::InFolder>(folder_.path);
    range_ = D.view.range;
    watch_ = DrawTextWatchSet(TutorialLineSeen);
    TutorialLines.clear();
    if (!gl_.contextCreate(egl_)) GTEST_SKIP() << "no GL context can be created: " << egl_.error();
    D.use(&gl_);
    D.resW = ShotW, D.resH = ShotH;
  }
  void TearDown() override {
    if (shut_) shut_();
    Physics.del();
    DrawListsClear();
    D.del();
    D.use(nullptr);
    egl_.del();
    Paks.del();
    Renderer.wire = false;
    Tutorial::PhysicsDebugDraw = false;
    Tutorial::TerrainShown = false;
    Tutorial::ModuleNames.del();
    ActiveCamera = Camera();
    Sky.clear();
    D.viewRange(range_);
    DrawTextWatchSet(watch_);
    in_.reset();
    InputFrames::TearDown();
  }

  // What the application's create step does around the hooks, then P's state record runs.
  template <typename P> void start() {
    shut_ = P::Shut;
    P::InitPre();
    App.windowCreate();
    ASSERT_TRUE(InputDevices.create());
    ASSERT_TRUE(D.create());
    ASSERT_NE(GUI.skin.get(), nullptr);  // the build's default skin
    ASSERT_TRUE(P::Init());
    state_ = P::StateRecord;
    StateActive = StateNext = &state_;
  }
  void modules(const XNTest::Bytes &bytes) { XNTest::WriteBytes(folder_ / "Data/Modules/Test.modules", bytes); }
  // A module file without modules or gradient points: the graph's version 1 and count 0, two
  // empty gradient lists, the scale 0.125.
  void noModules() { modules({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3E}); }

  // The frame last presented, top row first; with keep also saved (opaque) as the picture.
  std::vector<Color> shot(Bool keep = false) {
    Image image;
    EXPECT_TRUE(image.capture(Renderer.mainColor));
    std::vector<Color> pixels;
    if (!image.lock(LOCK_READ_WRITE)) return pixels;
    for (Int y = 0; y < ShotH; y++)
      for (Int x = 0; x < ShotW; x++) {
        Color c = image.color(x, y);
        pixels.push_back(c);
        c.a = 255;
        image.setColor(x, y, c);
      }
    image.unlock();
    if (keep) {
      const std::string path = shots_ + "/tutorial_frame.png";
      EXPECT_TRUE(image.ExportPNG(XNTest::Name(path)));
      std::cout << "tutorial frame: " << path << "\n";
    }
    return pixels;
  }
  const TutorialLine *line(const std::u16string &text) const {
    for (const TutorialLine &l : TutorialLines)
      if (l.text == text) return &l;
    return nullptr;
  }
  static Int Records() {
    Int n = 0;
    Terrain.areas.func([](_Cell &cell, Ptr count) { *static_cast<Int *>(count) += cell.data != nullptr; }, &n);
    return n;
  }

  XNTest::TempFolder folder_;
  std::string shots_;
  std::unique_ptr<XNTest::InFolder> in_;
  XNTest::BuiltData data_;
  XNTest::TutorialNoiseScope noise_;
  XNTest::KeepingGlDisplay gl_;
  EglSurfacelessContext egl_;
  State state_{};
  void (*shut_)() = nullptr;
  DrawTextWatch watch_ = nullptr;
  Flt range_ = 0;
};
}  // namespace

TEST(TutorialProgram, SettingsAndTexts) {
  EXPECT_TRUE(Tutorial::ShowWorld);
  EXPECT_TRUE(Tutorial::HeightmapWorld);
  EXPECT_EQ(Tutorial::AppFlags, 0x108Cu);
  EXPECT_EQ(Lerp(2, 12, 0.25f), 4.5f);
  EXPECT_EQ(XNTest::Chars(Tutorial::FpsText(59.9f)), u"FPS: 59");
  EXPECT_EQ(XNTest::Chars(Tutorial::FpsText(0)), u"FPS: 0");
  EXPECT_EQ(XNTest::Chars(Tutorial::TerrainShownText(37, 7.64)), u"Terrain on screen: 37 areas, 7.6 s after start");
}

// The light of the prepare mode: along the view, (1, 1, 1) minus the ambient colour, the
// further values 0, 1 and 0.5, casting shadows; no light in the other modes.
TEST(TutorialProgram, RenderAddsTheViewLightInThePrepareMode) {
  ActiveCamera.setAngle(Vec(0, 5, 0), 0.3f, -0.4f, 0).set();
  Lights.clear();
  Renderer.mode = RM_SOLID;
  ModulesProgram::Render();
  EXPECT_EQ(Lights.elms(), 0);
  Renderer.mode = RM_PREPARE;
  ModulesProgram::Render();
  Renderer.mode = RM_NONE;
  ASSERT_EQ(Lights.elms(), 1);
  const LightRecord &l = Lights[0];
  EXPECT_EQ(l.type, LIGHT_DIR);
  EXPECT_TRUE(l.shadow);
  EXPECT_EQ(l.dir.dir, ActiveCamera.matrix.z);
  EXPECT_EQ(l.dir.color, Vec(1, 1, 1) - D.ambColor());
  EXPECT_EQ(Vec(l.dir.vol, l.dir.volExponent, l.dir.volMix), Vec(0, 1, 0.5f));
  Lights.clear();
  ActiveCamera = Camera();
}

TEST_F(TutorialProgramThreaded, InitPreSetsTheProgramUp) {
  noModules();
  start<ModulesProgram>();
  EXPECT_EQ(XNTest::Chars(App.name()), u"kelvor_tutorial");
  EXPECT_EQ(App.flag, 0x108Cu);
  EXPECT_EQ(D.view.range, 400);
  EXPECT_EQ(ActiveCamera.at, Vec(0, -100, 0));
  EXPECT_EQ(ActiveCamera.dist, 10);
  EXPECT_TRUE(Sky.isVisible());
  EXPECT_FALSE(D.sync);
  EXPECT_TRUE(Physics.created());
  EXPECT_EQ(GUI.skin.id(), GUI.skin_id);  // the display brought the default skin
  EXPECT_NE(GUI.skin->text_style.get(), nullptr);
}

// Without the world and with an empty module file the frame is the background colour alone.
TEST_F(TutorialProgramThreaded, EmptyModuleFileOnlyClears) {
  noModules();
  start<ModulesProgram>();
  frame();
  EXPECT_TRUE(TutorialLines.empty());
  std::vector<Color> pixels = shot();
  ASSERT_EQ(pixels.size(), size_t(ShotW * ShotH));
  Int other = 0;
  for (const Color &c : pixels) other += !(c.r == 0 && c.g == 0 && c.b == 0 && c.a == 255);
  EXPECT_EQ(other, 0);
}

// The whole GUI from the run folder's real "Bin/Engine.pak" alone (the data folder holds only the
// module file): after Display::create the default skin holds all sixteen widget records, the
// nine GUI images are loaded and one desktop is current; the program's text is drawn in the
// skin's style (its colour made red, the module names show red on the black frame).
TEST_F(TutorialProgramThreaded, WholeGuiComesFromTheEnginePak) {
  std::filesystem::copy_file(XNTest::EnginePak, folder_ / "Bin/Engine.pak", std::filesystem::copy_options::overwrite_existing);
  const XNTest::BuiltData run_data(folder_ / "Data");
  ASSERT_FALSE(std::filesystem::exists(folder_ / "Data/Gui"));
  modules(XNTest::ReadBytes(std::string(XNTest::TestSources) + "/tutorial/Test.modules"));
  start<ModulesProgram>();
  ASSERT_NE(Paks.find(GUI.skin_id), nullptr);
  const GuiSkin &s = *GUI.skin;
  const struct {
    const char *name;
    Bool filled;
  } records[] = {{"button", !(s.button == GuiSkin::Button())},
                 {"checkbox", !(s.checkbox == GuiSkin::CheckBox())},
                 {"combobox", !(s.combobox == GuiSkin::ComboBox())},
                 {"desc", !(s.desc == GuiSkin::Desc())},
                 {"imm", !(s.imm == GuiSkin::Desc())},
                 {"list", !(s.list == GuiSkin::List())},
                 {"menu", !(s.menu == GuiSkin::Menu())},
                 {"menubar", !(s.menubar == GuiSkin::MenuBar())},
                 {"progress", !(s.progress == GuiSkin::Progress())},
                 {"region", !(s.region == GuiSkin::Region())},
                 {"slidebar", !(s.slidebar == GuiSkin::SlideBar())},
                 {"slider", !(s.slider == GuiSkin::Slider())},
                 {"tabs", !(s.tabs == GuiSkin::Tabs())},
                 {"text", !(s.text == GuiSkin::Text())},
                 {"textline", !(s.textline == GuiSkin::TextLine())},
                 {"window", !(s.window == GuiSkin::Window())}};
  for (const auto &r : records) EXPECT_TRUE(r.filled) << r.name;
  const ImagePtr *images[] = {&GUI.image_shadow, &GUI.image_drag, &GUI.image_resize_x, &GUI.image_resize_y, &GUI.image_resize_lb,
                              &GUI.image_resize_lt, &GUI.image_resize_rt, &GUI.image_resize_rb, &GUI.image_resize_column};
  for (const ImagePtr *image : images) {
    ASSERT_NE(image->get(), nullptr) << image - images[0];
    EXPECT_GT((*image)->size().x, 0);
  }
  ASSERT_EQ(GUI.desktops.elms(), 1);
  EXPECT_EQ(GUI.desktop, &GUI.desktops[0]);

  auto red = [&] {
    frame();
    Int n = 0;
    for (const Color &c : shot()) n += c.r > 150 && c.g < 60 && c.b < 60;
    return n;
  };
  TextStyle &style = *s.text_style;
  const Color white = style.color;
  EXPECT_EQ(red(), 0);
  style.color = Color(255, 0, 0, 255);
  const Int shown = red();
  style.color = white;
  EXPECT_GT(shown, 100);
}

// Without the world the module names are listed from (0, 0.8) down in steps of 0.1.
TEST_F(TutorialProgramThreaded, ModuleNamesAreListed) {
  modules(XNTest::ReadBytes(std::string(XNTest::TestSources) + "/tutorial/Test.modules"));
  start<ModulesProgram>();
  ASSERT_GT(Tutorial::ModuleNames.elms(), 1);
  frame();
  ASSERT_EQ(TutorialLines.size(), size_t(Tutorial::ModuleNames.elms()));
  Flt y = 0.8f;
  for (Int i = 0; i < Tutorial::ModuleNames.elms(); i++) {
    EXPECT_EQ(TutorialLines[i].text, u"Module Name: " + XNTest::Chars(Tutorial::ModuleNames[i]));
    EXPECT_EQ(TutorialLines[i].x, 0);
    EXPECT_EQ(TutorialLines[i].y, y);
    y = Flt(Dbl(y) - 0.1);
  }
}

// The camera target by the keys over the frame clock: Space 10 units a second up, Left Control
// as much down, W along the view (down when the camera looks down), A and D sideways on the
// ground plane.
TEST_F(TutorialProgramThreaded, KeysMoveTheCameraTarget) {
  noModules();
  start<ModulesProgram>();
  frame();
  const Flt y0 = ActiveCamera.at.y;
  key(SDL_SCANCODE_SPACE, true);
  frames(60);
  EXPECT_NEAR(ActiveCamera.at.y, y0 + 10, 1e-3);
  key(SDL_SCANCODE_LCTRL, true);
  frames(60);
  EXPECT_NEAR(ActiveCamera.at.y, y0 + 10, 1e-3);
  key(SDL_SCANCODE_SPACE, false);
  key(SDL_SCANCODE_LCTRL, false);
  frame();

  ActiveCamera.pitch = -0.6f;  // looking down
  frame();
  ASSERT_LT(ActiveCamera.matrix.z.y, -0.5f);
  for (SDL_Scancode side : {SDL_SCANCODE_A, SDL_SCANCODE_D}) {
    const Vec before = ActiveCamera.at;
    key(side, true);
    frames(6);
    key(side, false);
    frame();
    EXPECT_EQ(ActiveCamera.at.y, before.y);
    EXPECT_GT(Dist(ActiveCamera.at, before), 4);
  }
  const Flt before = ActiveCamera.at.y;
  key(SDL_SCANCODE_W, true);
  frames(6);
  key(SDL_SCANCODE_W, false);
  frame();
  EXPECT_LT(ActiveCamera.at.y, before - 2);
}

// The frame Init shows before any area is built (the sky and the texts), the world's first
// frame, the texts, the log line of the terrain on screen, the toggles, the picture, and Escape.
TEST_F(TutorialProgramThreaded, WorldFrames) {
  XNTest::LogCapture log;
  start<WorldProgram>();
  EXPECT_EQ(Records(), 0);
  for (const std::u16string &text : {std::u16string(u"Active Areas: 0"), std::u16string(u"Cached Areas: 0"),
                                     std::u16string(u"Unloading Areas: 0"), XNTest::Chars(Tutorial::FpsText(Time.fps))})
    EXPECT_NE(line(text), nullptr) << XNTest::Narrow(text.c_str());
  // The sky everywhere below the texts: nothing black (the frame is not cleared).
  const std::vector<Color> first = shot();
  ASSERT_EQ(first.size(), size_t(ShotW * ShotH));
  EXPECT_EQ(std::count_if(first.begin() + ShotW * ShotH / 2, first.end(), [](const Color &c) { return c.r == 0 && c.g == 0 && c.b == 0; }), 0);
  EXPECT_EQ(log.text().find("Terrain on screen"), std::string::npos) << log.text();
  TutorialLines.clear();

  frame();
  EXPECT_EQ(Terrain.active.elms(), 37);
  EXPECT_EQ(Terrain.cached.elms(), 8);
  EXPECT_EQ(Terrain.unloading.elms(), 0);
  EXPECT_EQ(Records(), 81);
  // The active areas are finished on the world's workers: the terrain shows from the first frame
  // after their work is done, here all 37 at once.
  if (Terrain.workers.threads()) {
    EXPECT_EQ(log.text().find("Terrain on screen"), std::string::npos) << log.text();
  }
  Terrain.waitFinished();
  frame();
  const std::string shown = XNTest::Narrow(static_cast<CChar *>(Tutorial::TerrainShownText(37, Time.curTime())));
  EXPECT_NE(log.text().find(shown), std::string::npos) << log.text();
  const struct {
    std::u16string text;
    Flt y;
  } texts[] = {{u"Active Areas: 37", 0.8f}, {u"Cached Areas: 8", 0.7f}, {u"Unloading Areas: 0", 0.6f},
               {XNTest::Chars(Tutorial::FpsText(Time.fps)), 0.9f}};
  for (const auto &t : texts) {
    const TutorialLine *l = line(t.text);
    ASSERT_NE(l, nullptr) << std::string(t.text.begin(), t.text.end());
    EXPECT_EQ(Vec2(l->x, l->y), Vec2(0, t.y));
  }
  EXPECT_EQ(TutorialLines.back().text.rfind(u"FPS: ", 0), 0u);  // drawn after the frame

  // Lifted above the flat ground, looking along it.
  ActiveCamera.at = Vec(0, 30, 0);
  ActiveCamera.pitch = -0.1f;
  frame();
  const std::string logged = log.text();
  EXPECT_EQ(logged.find("Terrain on screen"), logged.rfind("Terrain on screen")) << logged;  // once only

  // Key 1 toggles once per push, however long it is held, and the physics shapes add their
  // draws while on; key 2 the wireframe.
  auto draws = [](auto &&step) {
    GlCounter counter;
    step();
    return counter.draws();
  };
  const Long without = draws([] { frame(); });
  for (Bool expected : {true, false}) {
    key(SDL_SCANCODE_1, true);
    const Long pushed = draws([] { frame(); });
    EXPECT_EQ(Tutorial::PhysicsDebugDraw, expected);
    // (a frame's own draws vary by one or two; the shapes of 37 areas add dozens)
    EXPECT_EQ(pushed > without + 10, expected) << pushed << " draws, " << without << " without the shapes";
    key(SDL_SCANCODE_1, true, true);
    frames(2);
    key(SDL_SCANCODE_1, false);
    frame();
    EXPECT_EQ(Tutorial::PhysicsDebugDraw, expected);
  }
  tap(SDL_SCANCODE_2);
  frame();
  EXPECT_TRUE(Renderer.wire);
  tap(SDL_SCANCODE_2);
  frame();
  EXPECT_FALSE(Renderer.wire);

  // Terrain below, sky above.
  const GuiSkinPtr skin = GUI.skin;
  GUI.skin = nullptr;
  frame();
  const std::vector<Color> plain = shot();
  GUI.skin = skin;
  frame();
  const std::vector<Color> pixels = shot(true);
  ASSERT_EQ(pixels.size(), size_t(ShotW * ShotH));
  ASSERT_EQ(plain.size(), pixels.size());
  Int clear = 0, grass = 0, bluish = 0;
  for (const Color &c : plain) clear += c.r == 0 && c.g == 0 && c.b == 0;
  EXPECT_EQ(clear, 0);
  for (Int y = ShotH - 40; y < ShotH; y++)
    for (Int x = 0; x < ShotW; x++) {
      const Color &c = pixels[y * ShotW + x];
      grass += c.g > c.r && c.g > c.b;
    }
  EXPECT_GT(grass, 40 * ShotW * 9 / 10);
  for (Int y = 30; y < 60; y++)
    for (Int x = 0; x < ShotW; x++) {
      const Color &c = pixels[y * ShotW + x];
      bluish += c.b > c.r && !(c.g > c.r && c.g > c.b);
    }
  EXPECT_GT(bluish, 30 * ShotW * 9 / 10);
  // "FPS:" in the band of its line that no other line reaches, centred.
  const Flt half = skin->text_style->size.y / 2;
  Int glyphs = 0, beside = 0;
  for (Int y = 0; y < ShotH; y++) {
    const Flt sy = 1 - 2 * (y + 0.5f) / ShotH;
    if (sy <= 0.8f + half || sy >= 0.9f + half) continue;
    for (Int x = 0; x < ShotW; x++) {
      const Color &a = plain[y * ShotW + x], &b = pixels[y * ShotW + x];
      const Bool differs = a.r != b.r || a.g != b.g || a.b != b.b;
      (x > ShotW / 4 && x < ShotW * 3 / 4 ? glyphs : beside) += differs;
    }
  }
  EXPECT_GT(glyphs, 20);
  EXPECT_EQ(beside, 0);

  // Escape: the world follows the target into the next cell, then nothing else moves.
  ActiveCamera.at = Vec(70, 30, 0);
  const Camera before = ActiveCamera;
  key(SDL_SCANCODE_W, true);
  wheel(3);
  key(SDL_SCANCODE_ESCAPE, true);
  frame();
  EXPECT_EQ(std::make_pair(Terrain.cell.x, Terrain.cell.y), std::make_pair(1, 0));
  EXPECT_EQ(Records(), 83);
  EXPECT_EQ(ActiveCamera.at, before.at);
  EXPECT_EQ(ActiveCamera.dist, before.dist);
  EXPECT_TRUE(App.exit);

  // Shut lets go of the world's textures before the display goes.
  ASSERT_NE(Terrain.grass_image.type(), IMAGE_NONE);
  shut_ = nullptr;
  WorldProgram::Shut();
  EXPECT_EQ(Terrain.active.elms(), 0);
  for (const Image *image : {&Terrain.grass_image, &Terrain.grass_normal_image, &Terrain.dirt_image, &Terrain.dirt_normal_image})
    EXPECT_EQ(image->type(), IMAGE_NONE);
}

// Each anti-aliasing mode over the world seen from above the ground, the texts left out: FXAA,
// MLAA and SMAA change the picture at edges only (never in the smooth sky), each a few pixels.
// Without bloom, which would spread the changed edges over the sky.
TEST_F(TutorialProgramThreaded, AntiAliasingModesChangeOnlyEdgePixels) {
  start<WorldProgram>();
  // The nine areas of radius 1 already end against the sky: the 37 of the view range's radius 3
  // (their meshes simplified on the workers) took most of the test's time.
  ASSERT_EQ(Terrain.radius, 3);
  Terrain.radius = 1;
  ActiveCamera.at = Vec(0, 30, 0);
  ActiveCamera.pitch = -0.1f;
  const GuiSkinPtr skin = GUI.skin;
  const Byte glow = D.glowAllow;
  GUI.skin = nullptr;
  D.glowAllow = 0;
  frame();
  Terrain.waitFinished();  // the terrain in view: its edges against the sky
  frames(2);
  const std::vector<Color> off = shot();
  frame();
  ASSERT_EQ(shot(), off);  // a still view draws the same frame again
  // Whether the pixel differs by 8 levels or more in a channel from one of its 8 neighbours in
  // the frame without anti-aliasing: where no method finds an edge (the smooth sky).
  auto near_step = [&](Int x, Int y) {
    const Color &c = off[size_t(y * ShotW + x)];
    for (Int v = std::max(0, y - 1); v <= std::min(ShotH - 1, y + 1); v++)
      for (Int u = std::max(0, x - 1); u <= std::min(ShotW - 1, x + 1); u++) {
        const Color &n = off[size_t(v * ShotW + u)];
        if (std::max({std::abs(c.r - n.r), std::abs(c.g - n.g), std::abs(c.b - n.b)}) >= 8) return true;
      }
    return false;
  };
  auto changed = [&](const std::vector<Color> &got) {
    Int n = 0;
    for (Int y = 0; y < ShotH; y++)
      for (Int x = 0; x < ShotW; x++) {
        const Color &a = got[size_t(y * ShotW + x)], &b = off[size_t(y * ShotW + x)];
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        n++;
        EXPECT_TRUE(near_step(x, y)) << x << " " << y;
      }
    return n;
  };
  for (Int mode : {1, 2, 3}) {
    D.antiAlias(mode);
    frame();
    const std::vector<Color> got = shot();
    ASSERT_EQ(got.size(), off.size());
    const Int n = changed(got);
    EXPECT_GT(n, ShotW / 4) << mode;
    EXPECT_LT(n, Int(off.size()) / 10) << mode;
  }
  D.antiAlias(0);
  D.glowAllow = glow;
  GUI.skin = skin;
}

// With HeightmapWorld false the volume world is made, follows the camera and is shut; the
// heightmap world stays untouched.
TEST_F(TutorialProgramThreaded, VolumeChoiceRunsTheVolumeWorld) {
  start<VolumeProgram>();
  EXPECT_EQ(Volume.radius, 3);
  ActiveCamera.at = Vec(-70, 30, 10);
  frame();
  const VecI2 cell = Volume.cell.load();
  EXPECT_EQ(std::make_pair(cell.x, cell.y), std::make_pair(-2, 0));
  EXPECT_EQ(Terrain.active.elms(), 0);
  EXPECT_NE(line(XNTest::Chars(Tutorial::FpsText(Time.fps))), nullptr);
  shut_ = nullptr;
  VolumeProgram::Shut();
  EXPECT_EQ(Volume.active.elms() + Volume.cached.elms(), 0);
  EXPECT_EQ(Volume.grass_image.type(), IMAGE_NONE);
}
