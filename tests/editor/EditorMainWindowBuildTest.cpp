// The main window's "Build" against the fake world editor serving a project of three terrain
// materials: the areas it receives (order, heights, stitched edges, material maps resolving to
// the project's materials), the heights against the noise library's own builder and renderer,
// the colour option off, the failures, and a record's heights and colours on their own. The
// tests with the peer listen on the world editor's ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorMainWindowFixture.h"
#include "engine/file/FileTestSupport.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/RecordedBoxes.h"
#include "support/StrText.h"

using namespace XN;
using Editor::AreaRecord;
using Editor::BuildAreasWin;
using XNTest::FakeCommand;
using XNTest::FakeWorldEditorSettings;
using XNTest::Narrow;
namespace fs = std::filesystem;

namespace {
constexpr Int BuildResolution = 65;

UID BuildId(UInt low) {
  UID id{};
  id.i[0] = low;
  id.i[3] = 0xB17D;
  return id;
}

// The heights Build is to send for an area that no neighbour changes: the plane of the library's
// own builder, coloured by its renderer through the height gradient, weighted, filtered (the
// filter's overshoot kept to 0..1) and scaled into the range; n x n, row y at [y * n].
std::vector<Flt> BuildReferenceHeights(const BuildAreasWin &win, const VecI &area, Int n, const Vec2 &range) {
  const Int d = 4 * n - 3;
  Image weighted;
  XNTest::ReferenceAreaHeights(win, area.x, area.z, d, [](Flt r, Flt g, Flt b, Flt a) { return 0.14f * r + 0.125f * (g + b) + 0.17f * a; }, weighted);
  std::vector<Flt> heights(size_t(n) * n);
  const Flt t = 1.0f / Flt(n - 1);
  for (Int y = 0; y < n; y++)
    for (Int x = 0; x < n; x++)
      heights[size_t(y) * n + x] = range.x + (range.y - range.x) * std::clamp(weighted.pixelF6x6(Flt(x) * t * Flt(d), (1 - Flt(y) * t) * Flt(d)), 0.0f, 1.0f);
  return heights;
}

class EditorBuild : public XNTest::EditorLinkedWindow {
 protected:
  EditorBuild() : EditorLinkedWindow(true) {}
  void SetUp() override {
    EditorLinkedWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    a_ = project_.addMaterial("TerrainMat A", Color(0, 200, 0, 255), true);
    b_ = project_.addMaterial("TerrainMat B", Color(200, 0, 0, 255), false);
    c_ = project_.addMaterial("TerrainMat C", Color(0, 0, 200, 255), false);
    noise::ModuleOverload &hills = addModule("Hills");
    static_cast<noise::PerlinModule *>(hills.module)->setFrequency(3);
    win.selected = &hills;
  }
  // Linked to a peer with a world open at resolution; the window's poll has run once.
  void start(FakeWorldEditorSettings settings = {}, Int resolution = BuildResolution) {
    settings.world = BuildId(77);
    settings.areaResolution = resolution;
    settings.transcriptFolder = transcript_.path;
    ASSERT_NO_FATAL_FAILURE(link(project_, settings));
    frame();
    ASSERT_EQ(win.world, BuildId(77));
    ASSERT_EQ(win.area_resolution, resolution);
  }
  // The sent heights of a command as a vector, row y at [y * n].
  static std::vector<Flt> Heights(const FakeCommand &c) {
    std::vector<Flt> h;
    for (Int y = 0; y < c.heights->size().y; y++)
      for (Int x = 0; x < c.heights->size().x; x++) h.push_back(c.heights->pixelF(x, y));
    return h;
  }
  static void ExpectHeightsNear(const std::vector<Flt> &got, const std::vector<Flt> &expected) {
    ASSERT_EQ(got.size(), expected.size());
    Int wrong = 0;
    for (size_t i = 0; i < got.size(); i++)
      if (std::fabs(got[i] - expected[i]) > 1e-5f * std::max(1.0f, std::fabs(expected[i]))) wrong++;
    EXPECT_EQ(wrong, 0) << "of " << got.size() << " heights";
  }
  std::string status() const { return Narrow(win.status.text); }

  XNTest::TerrainProject project_;
  XNTest::TempFolder transcript_;
  UID a_, b_, c_;
};

// The order, the stitching and the material maps hold at any resolution: the smallest one Build
// takes as it is (33) keeps the 16 areas' sampling cheap.
TEST_F(EditorBuild, TheDefaultRangeArrivesInOrderStitchedWithMaterialMaps) {
  const Int n = 33;
  ASSERT_NO_FATAL_FAILURE(start({}, n));
  const fs::path stale = run_.run() / "Data/Export/Height/9, 9.png";
  fs::create_directories(stale.parent_path());
  XNTest::WriteBytes(stale.string(), {1, 2, 3});
  const UID slots[3] = {c_, b_, a_};  // the last material first
  for (Int k = 0; k < 3; k++) ASSERT_EQ(win.slots[k].id(), slots[k]);

  win.build();
  EXPECT_EQ(status(), "Success");
  EXPECT_TRUE(fs::exists(stale)) << "Build writes no files, so it deletes none";
  EXPECT_FALSE(win.build_button.disabled);
  const std::vector<FakeCommand> sent = received(33);
  ASSERT_EQ(sent.size(), 16u);
  EXPECT_EQ(count(27), 0u);
  std::vector<std::vector<Flt>> heights;
  for (size_t i = 0; i < sent.size(); i++) {
    SCOPED_TRACE(i);
    const FakeCommand &c = sent[i];
    ASSERT_TRUE(c.complete);
    EXPECT_EQ(c.x, Int(i / 4));
    EXPECT_EQ(c.y, Int(i % 4));
    EXPECT_EQ(c.world, BuildId(77));
    EXPECT_FALSE(c.hasColours);
    EXPECT_EQ(c.colours, nullptr);
    ASSERT_NE(c.heights, nullptr);
    ASSERT_EQ(c.heights->type(), IMAGE_F32);
    ASSERT_EQ(c.heights->size().x, n);
    ASSERT_EQ(c.heights->size().y, n);
    heights.push_back(Heights(c));
    for (const Flt h : heights.back()) ASSERT_TRUE(h >= -80 && h <= 0) << h;

    // Every index names an entry of the sent list: the empty material or a slot's, each slot's
    // in its own byte where the sample has weights; the weights then sum to 255 within rounding.
    ASSERT_NE(c.index, nullptr);
    ASSERT_NE(c.weights, nullptr);
    ASSERT_EQ(c.index->size().x, n);
    ASSERT_EQ(c.weights->size().x, n);
    ASSERT_GE(c.materials.size(), 1u);
    EXPECT_EQ(c.materials[0], UID{});
    Int weighted = 0;
    for (Int y = 0; y < n; y++)
      for (Int x = 0; x < n; x++) {
        const Color index = c.index->color(x, y), weight = c.weights->color(x, y);
        const Int bytes[3] = {index.r, index.g, index.b};
        for (Int k = 0; k < 3; k++) ASSERT_LT(size_t(bytes[k]), c.materials.size());
        const Int sum = weight.r + weight.g + weight.b;
        if (!sum) continue;
        weighted++;
        ASSERT_GE(sum, 254);
        ASSERT_LE(sum, 256);
        for (Int k = 0; k < 3; k++) ASSERT_EQ(c.materials[size_t(bytes[k])], slots[k]) << x << ", " << y;
      }
    EXPECT_EQ(weighted, n * n) << "the default colour gradient has no black";
  }
  // Column 0 is the left neighbour's last column and the last row the next area's first row (the
  // corner (0, n - 1) follows the next area, whose own column 0 changes after this one is sent).
  for (Int x = 0; x < 4; x++)
    for (Int z = 0; z < 4; z++) {
      const std::vector<Flt> &h = heights[size_t(x * 4 + z)];
      if (x > 0) {
        const std::vector<Flt> &left = heights[size_t((x - 1) * 4 + z)];
        for (Int y = 0; y < (z < 3 ? n - 1 : n); y++) ASSERT_EQ(h[size_t(y * n)], left[size_t(y * n + n - 1)]) << x << ", " << z << " row " << y;
      }
      if (z < 3) {
        const std::vector<Flt> &next = heights[size_t(x * 4 + z + 1)];
        for (Int col = x > 0 ? 1 : 0; col < n; col++) ASSERT_EQ(h[size_t((n - 1) * n + col)], next[size_t(col)]) << x << ", " << z << " column " << col;
      }
    }
  // The area (0, 3) has neither a left nor a next neighbour: its heights are the arithmetic done
  // directly on the library's output.
  ExpectHeightsNear(heights[3], BuildReferenceHeights(win, VecI(0, 0, 3), n, Vec2(-80, 0)));

  // The transcript holds the same: 16 lines of command 33 naming the sent list, and the images.
  const XNTest::Bytes bytes = XNTest::ReadBytes(transcript_ / "transcript.txt");
  const std::string text(bytes.begin(), bytes.end());
  size_t lines = 0;
  for (size_t at = text.find("command 33 "); at != std::string::npos; at = text.find("command 33 ", at + 1)) lines++;
  EXPECT_EQ(lines, 16u);
  EXPECT_NE(text.find(" materials 00000000000000000000000000000000 "), std::string::npos);
  Int images = 0;
  for (const auto &file : fs::directory_iterator(transcript_.path)) {
    const std::string name = file.path().filename().string();
    if (name.find("-33-heights.gfx") == std::string::npos) continue;
    images++;
    Image back;
    ASSERT_TRUE(back.load(XNTest::Name(file.path().string())));
    EXPECT_EQ(back.size().x, n);
  }
  EXPECT_EQ(images, 16);
}

TEST_F(EditorBuild, OneAreaIsSentUnchangedAndWithoutColoursWithSlotZerosMaterial) {
  ASSERT_NO_FATAL_FAILURE(start());
  win.area_range.set(u"2, 1, 3, 2", true);
  win.height_range.set(u"-10,30", true);
  win.build();
  EXPECT_EQ(status(), "Success");
  std::vector<FakeCommand> sent = received(33);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].x, 2);
  EXPECT_EQ(sent[0].y, 1);
  ExpectHeightsNear(Heights(sent[0]), BuildReferenceHeights(win, VecI(2, 0, 1), BuildResolution, Vec2(-10, 30)));

  win.colors = false;
  win.area_range.set(u"0, 0, 2, 2", true);
  win.build();
  EXPECT_EQ(status(), "Success");
  EXPECT_EQ(received(33).size(), 1u);
  sent = received(27);
  ASSERT_EQ(sent.size(), 4u);
  for (const FakeCommand &c : sent) {
    EXPECT_TRUE(c.complete);
    EXPECT_EQ(c.material, c_) << "slot 0's material";
    ASSERT_NE(c.heights, nullptr);
    EXPECT_EQ(c.heights->size().x, BuildResolution);
  }
}

TEST_F(EditorBuild, FailuresComputeAndSendNothing) {
  ASSERT_NO_FATAL_FAILURE(start());
  XNTest::RecordedBoxes boxes;
  struct FailureCase {
    const char *what;
    void (*arrange)(BuildAreasWin &win);
    const char16_t *title;  // of the one message, or none
  } cases[] = {
      {"no world open", [](BuildAreasWin &w) { w.world = UID{}; }, nullptr},
      {"no module", [](BuildAreasWin &w) { w.selected = nullptr; }, u"Select module!"},
      {"a height gradient of one point", [](BuildAreasWin &w) { w.height_gradient.setNum(1); }, u"Build failed"},
      {"no colour points", [](BuildAreasWin &w) { w.color_gradient.clear(); }, u"Build failed"},
      {"the link down", [](BuildAreasWin &) { Editor::Link.connection.del(); }, nullptr},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.what);
    const Memb<noise::Gradient> height = win.height_gradient, color = win.color_gradient;
    noise::ModuleOverload *selected = win.selected;
    const UID world = win.world;
    const size_t before = peer.commands().size();
    boxes.clear();
    c.arrange(win);
    win.build();
    EXPECT_EQ(status(), "Failed");
    if (c.title) {
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].title, c.title);
    } else {
      EXPECT_TRUE(boxes.shown().empty());
    }
    EXPECT_EQ(peer.commands().size(), before) << "nothing sent";
    win.height_gradient = height;
    win.color_gradient = color;
    win.selected = selected;
    win.world = world;
  }
  EXPECT_TRUE(win.build_button.disabled) << "Build is offered only while the link is up";
}

// The link's end does not depend on the resolution: 33 keeps the five areas' sampling cheap.
TEST_F(EditorBuild, APeerClosingAfterTheFifthAreaFailsTheBuild) {
  FakeWorldEditorSettings settings;
  settings.closeAfterAreas = 5;
  ASSERT_NO_FATAL_FAILURE(start(settings, 33));
  win.build();
  EXPECT_EQ(status(), "Failed");
  EXPECT_EQ(received(33).size(), 5u);
  EXPECT_FALSE(Editor::Link.connected());
  EXPECT_TRUE(win.build_button.disabled);
}

// A record on its own: heights scaled into the range from a uniform height image, the fallback
// resolution's last row and column left at 1024, and the colour cases of the material map.
TEST(EditorBuildRecord, HeightsAndColoursOfUniformImages) {
  const UID slots[3] = {BuildId(1), BuildId(2), BuildId(3)};
  struct HeightCase {
    Int n;
    Flt pixel, height;
  } heights[] = {{65, 1, 0}, {65, 0, -80}, {64, 0.5f, -40}};
  for (const HeightCase &c : heights) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.pixel);
    AreaRecord record;
    BuildAreasWin::CreateAreaRecord(record, VecI(0, 0, 0), c.n, Vec2(-80, 0));
    ASSERT_EQ(record.heightmap.resolution(), 65);
    record.heights.create(20, 20, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 20; y++)
      for (Int x = 0; x < 20; x++) record.heights.setPixelF(x, y, c.pixel);
    BuildAreasWin::FillAreaRecord(record, c.n, slots);
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++) ASSERT_FLOAT_EQ(record.heightmap.height(x, y), x < c.n && y < c.n ? c.height : 1024) << x << ", " << y;
  }

  struct ColorCase {
    Color pixel;
    Color weights;  // bytes expected at every sample
    bool set;
  } colors[] = {
      {Color(0, 0, 0, 0), Color(0, 0, 0, 255), false},       // untouched
      {Color(0, 0, 0, 255), Color(255, 0, 0, 255), true},     // the alpha moves into slot 0
      {Color(51, 153, 51, 0), Color(51, 153, 51, 255), true}, // keeps its order
  };
  for (const ColorCase &c : colors) {
    SCOPED_TRACE(testing::Message() << Int(c.pixel.r) << " " << Int(c.pixel.g) << " " << Int(c.pixel.b) << " " << Int(c.pixel.a));
    AreaRecord record;
    BuildAreasWin::CreateAreaRecord(record, VecI(0, 0, 0), BuildResolution, Vec2(-80, 0));
    record.heights.create(8, 8, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    record.colors.create(8, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 8; y++)
      for (Int x = 0; x < 8; x++) record.colors.setColor(x, y, c.pixel);
    BuildAreasWin::FillAreaRecord(record, BuildResolution, slots);
    const AreaMaterialMap &map = record.material_map;
    EXPECT_EQ(map.materials.elms(), c.set ? 4 : 0);
    for (Int i = 1; i < map.materials.elms(); i++) EXPECT_EQ(map.materials[i], slots[3 - i]) << "looked up slot 2 first";
    for (Int y = 0; y < BuildResolution; y++)
      for (Int x = 0; x < BuildResolution; x++) {
        ASSERT_EQ(map.weight.color(x, y), c.weights) << x << ", " << y;
        const Color index = map.index.color(x, y);
        ASSERT_EQ(index, c.set ? Color(3, 2, 1, 255) : Color(0, 0, 0, 255)) << x << ", " << y;
      }
  }
}
}  // namespace
