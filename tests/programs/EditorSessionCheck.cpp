// Checks what a scripted session of kelvor_editor (scripts/editor-session.sh) left in its folder
// against this program's own rendering, over the engine and the noise library only (none of the
// editor's code): the saved graph, the exported height and colour maps, the areas the fake world
// editor was sent, and the screenshots.
//
//   xn_editor_session_check FOLDER ORIGINAL MODULE FREQUENCY
//   xn_editor_session_check --variants FOLDER ORIGINAL
//
// FOLDER holds Session.modules (the saved file), Export/Height/ and Export/Color/ ("x, z.png",
// "x, z.jpg"), transcript/ (the fake world editor's transcript.txt and the images of each
// command) and the screenshots 0-start.png ... 9-saved.png. ORIGINAL is the ".modules" file the
// session loaded, MODULE the module it edited and exported, FREQUENCY the value it typed. The
// session's settings are fixed here: areas "0, 0, 4, 4" (x 0..3, z 0..3), area resolution 65,
// heights "-80,0", three "TerrainMat" materials of the fake world editor, a 1280 x 720 window.
//
// The saved file must read back with MODULE's frequency changed to FREQUENCY and everything
// else (every other module's record, both gradients, the scale) as in ORIGINAL. Each area's
// plane (PlaneBuilder2D over x s .. (x + 1) s and -(z + 1) s .. -z s, s the saved scale, 4n - 3
// samples a side) is rendered through the saved gradients (GradientRenderer): the height map
// must equal 0.114 c0 + 0.587 c1 + 0.299 c2 + 0.299 c3 of the height colours within 1/255, the
// colour map (JPEG) the colours within its loss. The Build arithmetic, done here: the heights
// 0.14 c0 + 0.125 (c1 + c2) + 0.17 c3, sampled at n x n places with the 6 x 6 filter, held to
// 0..1 and scaled into the height range, then stitched in the order the areas are sent (column
// 0 from the left area, the last row from the next area in z); each area of the transcript must
// hold those heights within 1e-4, its edges equal to its neighbours', and material indices that
// name the fake world editor's "TerrainMat" ids only.
//
// With --variants, FOLDER is what the session without a world editor left: Kept.modules (the
// file a save over it answered "No" at the overwrite prompt), After.modules (saved after a
// damaged file's load) and the screenshots 0-start.png ... 8-saved.png. Both files must be
// ORIGINAL byte for byte; "Build" greyed and the status field unchanged in every shot; the module
// list and previews unchanged by the damaged load; the overwrite prompt shown, gone after "No"
// with the dialog still open, the dialog gone after "Cancel".
//
// Exit status 0 when everything holds, 1 when something does not (each failure printed), 2 for
// bad arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GradientList.h"
#include "NoiseBuilders.h"
#include "NoiseFractal.h"
#include "NoiseModuleMap.h"
#include "NoiseReader.h"
#include "file/File.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Color.h"
#include "math/Vec4.h"
#include "support/ModuleRecordBytes.h"
#include "support/StrText.h"

using namespace XN;

namespace {
constexpr Int SessionAreas = 4, SessionResolution = 65, SessionTerrainMaterials = 3;
constexpr Flt SessionLowest = -80, SessionHighest = 0;
constexpr Int ShotWidth = 1280, ShotHeight = 720;

int Failures = 0;

void Fail(const std::string &what) {
  std::printf("editor-session check: %s\n", what.c_str());
  Failures++;
}

std::vector<Byte> FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SessionFile {
  noise::ModuleMap modules;
  Memb<noise::Gradient> color{32}, height{32};
  Flt scale = 0;
};

bool ReadSessionFile(const std::string &path, SessionFile &out) {
  File f;
  Str message;
  if (!f.read(Str(path.c_str()))) return false;
  if (!noise::NoiseReader::check(f, message)) {
    Fail(path + ": " + XNTest::Narrow(message));
    return false;
  }
  noise::NoiseReader(f, out.modules);
  return noise::GradientList::load(out.color, f, true) && noise::GradientList::load(out.height, f, true) && f.get(out.scale);
}

bool SameGradient(const Memb<noise::Gradient> &a, const Memb<noise::Gradient> &b) {
  if (a.elms() != b.elms()) return false;
  for (Int i = 0; i < a.elms(); i++)
    if (a[i].position != b[i].position || a[i].color != b[i].color) return false;
  return true;
}

// The saved file against the loaded one: the typed frequency in the edited module, all else kept.
void CheckSavedFile(SessionFile &saved, SessionFile &original, const std::string &name, Dbl frequency) {
  if (saved.modules.elms() != original.modules.elms()) Fail("the saved file holds another number of modules");
  for (Int i = 0; i < original.modules.elms(); i++) {
    const noise::ModuleOverload &was = *original.modules[i];
    const noise::ModuleOverload *now = saved.modules.find(was.name);
    if (!now || !now->module || XNTest::Narrow(now->typeName) != XNTest::Narrow(was.typeName)) {
      Fail("module " + XNTest::Narrow(was.name) + " is missing from the saved file or of another type");
      continue;
    }
    if (XNTest::Narrow(was.name) == name) {
      auto *edited = dynamic_cast<noise::FractalModuleBase *>(was.module);
      const auto *saved_edit = dynamic_cast<const noise::FractalModuleBase *>(now->module);
      if (!edited || !saved_edit) {
        Fail("module " + name + " has no frequency");
        continue;
      }
      if (std::fabs(saved_edit->getFrequency() - frequency) > 1e-6)
        Fail("module " + name + " was saved with frequency " + std::to_string(saved_edit->getFrequency()) + ", not the typed " +
             std::to_string(frequency));
      edited->setFrequency(saved_edit->getFrequency());  // the one change the session made
    }
    if (XNTest::ModuleRecordBytes(*was.module) != XNTest::ModuleRecordBytes(*now->module)) Fail("module " + XNTest::Narrow(was.name) + " changed in the saved file");
  }
  if (!SameGradient(saved.color, original.color) || !SameGradient(saved.height, original.height)) Fail("the saved gradients changed");
  if (saved.scale != original.scale) Fail("the saved scale changed");
}

// One area's plane values, d x d.
std::vector<Dbl> AreaValues(noise::Module &module, Int x, Int z, Int d, Dbl scale) {
  std::vector<Dbl> values(size_t(d) * d);
  noise::PlaneBuilder2D builder;
  builder.mDest = values.data();
  builder.mSize = VecI(d, d, 1);
  builder.mModule = &module;
  builder.mLowerBound = Vec2(Flt(x * scale), Flt(-(z + 1) * scale));
  builder.mUpperBound = Vec2(Flt((x + 1) * scale), Flt(-z * scale));
  builder.build();
  return values;
}

// The values coloured through the gradient into a d x d R8G8B8A8 software image.
bool Colours(const Memb<noise::Gradient> &gradient, const std::vector<Dbl> &values, Int d, Image &image) {
  if (gradient.elms() < 2 || !image.createEx(d, d, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) return false;
  noise::GradientRenderer renderer;
  for (Int i = 0; i < gradient.elms(); i++) renderer.addGradientPoint(gradient[i].position, gradient[i].color);
  renderer.render(image, values.data());
  return true;
}

// The channels of pixel (x, y) of an R8G8B8A8 image in byte order, 0..1.
Vec4 Channels(const Image &image, Int x, Int y) {
  const Byte *c = image.data() + Long(y) * image.pitch() + x * 4;
  return Color(c[0], c[1], c[2], c[3]).asVec4();
}

std::string AreaName(Int x, Int z) { return std::to_string(x) + ", " + std::to_string(z); }

// The height map and colour map of one area against the rendering.
void CheckExports(const std::string &folder, SessionFile &saved, noise::Module &module, Int x, Int z, Int d) {
  const std::vector<Dbl> values = AreaValues(module, x, z, d, saved.scale);
  Image heights, colours, png, jpg;
  if (!Colours(saved.height, values, d, heights) || !Colours(saved.color, values, d, colours)) {
    Fail("the saved gradients cannot be rendered");
    return;
  }
  const std::string png_name = folder + "/Export/Height/" + AreaName(x, z) + ".png";
  if (!png.ImportPNG(Str(png_name.c_str())) || png.size().x != d || png.size().y != d || !png.lockRead()) {
    Fail(png_name + " is missing or not " + std::to_string(d) + " x " + std::to_string(d));
  } else {
    Int worst = 0;
    for (Int y = 0; y < d; y++)
      for (Int px = 0; px < d; px++) {
        const Vec4 c = Channels(heights, px, y);
        const Int expected = Color(Vec4(0.114f * c.x + 0.587f * c.y + 0.299f * c.z + 0.299f * c.w, 0, 0, 1)).r;
        worst = std::max(worst, std::abs(Int(png.color(px, y).r) - expected));
      }
    png.unlockRead();
    if (worst > 1) Fail(png_name + " differs from the rendering by " + std::to_string(worst) + "/255");
  }
  const std::string jpg_name = folder + "/Export/Color/" + AreaName(x, z) + ".jpg";
  if (!jpg.ImportJPG(Str(jpg_name.c_str())) || jpg.size().x != d || jpg.size().y != d || !jpg.lockRead()) {
    Fail(jpg_name + " is missing or not " + std::to_string(d) + " x " + std::to_string(d));
    return;
  }
  Dbl difference = 0;
  for (Int y = 0; y < d; y++)
    for (Int px = 0; px < d; px++) {
      const Color a = jpg.color(px, y), b = colours.color(px, y);
      difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  jpg.unlockRead();
  difference /= 3.0 * d * d;
  if (difference > 6) Fail(jpg_name + " differs from the rendering by " + std::to_string(difference) + "/255 on average");
}

// The Build heights of one area before stitching: n x n samples, [y][x].
std::vector<Flt> BuildHeights(SessionFile &saved, noise::Module &module, Int x, Int z, Int n) {
  const Int d = 4 * n - 3;
  const std::vector<Dbl> values = AreaValues(module, x, z, d, saved.scale);
  Image colours, heights;
  std::vector<Flt> out(size_t(n) * n, 0);
  if (!Colours(saved.height, values, d, colours) || !heights.createEx(d, d, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) return out;
  for (Int y = 0; y < d; y++)
    for (Int px = 0; px < d; px++) {
      const Vec4 c = Channels(colours, px, y);
      heights.setPixelF(px, y, 0.14f * c.x + 0.125f * (c.y + c.z) + 0.17f * c.w);
    }
  const Flt t = 1.0f / Flt(n - 1);
  for (Int y = 0; y < n; y++)
    for (Int px = 0; px < n; px++) {
      const Flt sample = std::clamp(heights.pixelF6x6(Flt(px) * t * Flt(d), (1 - Flt(y) * t) * Flt(d)), 0.0f, 1.0f);
      out[size_t(y) * n + px] = SessionLowest + (SessionHighest - SessionLowest) * sample;
    }
  return out;
}

// One area the fake world editor was sent: its place, heights and material names and indices
// (the images locked for reading while they live).
struct SentArea {
  Int x = 0, z = 0;
  Image heights, index;
  std::vector<std::string> materials;  // hexadecimal, in index order
};

// The areas of command 33 in the transcript, by (x, z).
std::map<std::pair<Int, Int>, SentArea> SentAreas(const std::string &folder) {
  std::map<std::pair<Int, Int>, SentArea> areas;
  std::ifstream in(folder + "/transcript/transcript.txt");
  std::string line;
  for (Int number = -1; std::getline(in, line);) {  // the commands' images are numbered in order
    std::istringstream words(line);
    std::string command, code, body, word;
    words >> command >> code >> body;
    if (command != "command") continue;
    number++;
    if (code != "33") continue;
    std::vector<Byte> bytes;
    for (size_t i = 0; i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i])); i += 2)
      bytes.push_back(Byte(std::stoi(body.substr(i, 2), nullptr, 16)));
    SentArea area;
    if (bytes.size() < 18) continue;
    File f(bytes.data() + 16, Int(bytes.size() - 16));  // after the world's id
    area.x = f.getVarInt();
    area.z = f.getVarInt();
    words >> word;  // "materials"
    while (words >> word) area.materials.push_back(word);
    const std::string prefix = folder + "/transcript/" + std::to_string(number) + "-33-";
    if (!area.heights.load(Str((prefix + "heights.gfx").c_str())) || !area.index.load(Str((prefix + "index.gfx").c_str())) ||
        !area.heights.lockRead() || !area.index.lockRead())
      Fail("the images of command 33 number " + std::to_string(number) + " do not load");
    areas[{area.x, area.z}] = std::move(area);
  }
  return areas;
}

// The fake world editor's "TerrainMat k" ids in the transcript's form: words k, 0, 0, 0xC0DE.
std::set<std::string> TerrainIds() {
  std::set<std::string> ids;
  for (Int k = 1; k <= SessionTerrainMaterials; k++) {
    UID id;
    id.zero();
    id.i[0] = UInt(k);
    id.i[3] = 0xC0DE;
    char text[33];
    const Byte *b = reinterpret_cast<const Byte *>(id.i);
    for (Int i = 0; i < 16; i++) std::snprintf(text + 2 * i, 3, "%02X", b[i]);
    ids.insert(text);
  }
  return ids;
}

Flt SentHeight(const SentArea &area, Int x, Int y) { return area.heights.pixelF(x, y); }

void CheckBuild(const std::string &folder, SessionFile &saved, noise::Module &module) {
  const Int n = SessionResolution;
  std::map<std::pair<Int, Int>, SentArea> sent = SentAreas(folder);
  if (Int(sent.size()) != SessionAreas * SessionAreas) Fail("the transcript holds " + std::to_string(sent.size()) + " areas of command 33, not 16");
  // The heights in the order the areas are sent (x, then z), each stitched as it is sent.
  std::map<std::pair<Int, Int>, std::vector<Flt>> built;
  for (Int x = 0; x < SessionAreas; x++)
    for (Int z = 0; z < SessionAreas; z++) built[{x, z}] = BuildHeights(saved, module, x, z, n);
  for (Int x = 0; x < SessionAreas; x++)
    for (Int z = 0; z < SessionAreas; z++) {
      std::vector<Flt> &h = built[{x, z}];
      if (x > 0)
        for (Int y = 0; y < n; y++) h[size_t(y) * n] = built[{x - 1, z}][size_t(y) * n + n - 1];
      if (z + 1 < SessionAreas)
        for (Int px = 0; px < n; px++) h[size_t(n - 1) * n + px] = built[{x, z + 1}][size_t(px)];
    }
  const std::set<std::string> terrain = TerrainIds();
  const std::string zero(32, '0');
  for (auto &[place, area] : sent) {
    const std::string name = "area " + AreaName(place.first, place.second);
    if (area.heights.size().x != n || area.heights.size().y != n) {
      Fail(name + ": the heights are not " + std::to_string(n) + " x " + std::to_string(n));
      continue;
    }
    const std::vector<Flt> &h = built[place];
    Flt worst = 0;
    for (Int y = 0; y < n; y++)
      for (Int px = 0; px < n; px++) worst = std::max(worst, std::fabs(SentHeight(area, px, y) - h[size_t(y) * n + px]));
    if (worst > 1e-4f) Fail(name + ": the heights differ from the Build arithmetic by " + std::to_string(worst));
    // Stitched: column 0 is the left area's last column, the last row the next area's first
    // row (the corner they share taken as the next area had it before its own stitching).
    const auto left = sent.find({place.first - 1, place.second}), next = sent.find({place.first, place.second + 1});
    if (left != sent.end())
      for (Int y = 0; y + 1 < n; y++)
        if (SentHeight(area, 0, y) != SentHeight(left->second, n - 1, y)) {
          Fail(name + ": column 0 is not stitched to its left area");
          break;
        }
    if (next != sent.end())
      for (Int px = 1; px < n; px++)
        if (SentHeight(area, px, n - 1) != SentHeight(next->second, px, 0)) {
          Fail(name + ": the last row is not stitched to the next area");
          break;
        }
    // The materials list: the empty material first, then only the peer's terrain materials.
    if (area.materials.empty() || area.materials[0] != zero) Fail(name + ": the materials list does not start with the empty material");
    for (size_t i = 1; i < area.materials.size(); i++)
      if (!terrain.count(area.materials[i])) Fail(name + ": material " + area.materials[i] + " is none of the world editor's TerrainMat");
    if (area.materials.size() != terrain.size() + 1) Fail(name + ": " + std::to_string(area.materials.size() - 1) + " materials, not 3");
    Int highest = 0;
    for (Int y = 0; y < area.index.size().y; y++)
      for (Int px = 0; px < area.index.size().x; px++) {
        const Color c = area.index.color(px, y);
        highest = std::max({highest, Int(c.r), Int(c.g), Int(c.b)});
      }
    if (highest >= Int(area.materials.size())) Fail(name + ": a material index beyond the materials list");
  }
}

// The screenshots: pixels of the 1280 x 720 window in places of the main window's layout.
struct Shot {
  Image image;
  bool load(const std::string &folder, const char *name) {
    const std::string path = folder + "/" + name + ".png";
    if (!image.ImportPNG(Str(path.c_str())) || image.size().x != ShotWidth || image.size().y != ShotHeight || !image.lockRead()) {
      Fail(path + " is missing or not " + std::to_string(ShotWidth) + " x " + std::to_string(ShotHeight));
      return false;
    }
    return true;
  }
  // The distinct colours of the rectangle [x0, x1) x [y0, y1).
  size_t colours(Int x0, Int y0, Int x1, Int y1) const {
    std::set<UInt> seen;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++) {
        const Color c = image.color(x, y);
        seen.insert(UInt(c.r) << 16 | UInt(c.g) << 8 | c.b);
      }
    return seen.size();
  }
  // The pixels of the rectangle more than BY darker than its lightest one (in green): the glyphs
  // of text on a light field, whatever the field's shade.
  std::set<std::pair<Int, Int>> darkPixels(Int x0, Int y0, Int x1, Int y1, Int by) const {
    Int lightest = 0;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++) lightest = std::max(lightest, Int(image.color(x, y).g));
    std::set<std::pair<Int, Int>> dark;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++)
        if (Int(image.color(x, y).g) < lightest - by) dark.insert({x, y});
    return dark;
  }
  Int glyphPixels(Int x0, Int y0, Int x1, Int y1) const { return Int(darkPixels(x0, y0, x1, y1, 100).size()); }
  // The pixels where one picture's text in the rectangle has a glyph and the other's has none.
  Int textDiffering(const Shot &other, Int x0, Int y0, Int x1, Int y1) const {
    const std::set<std::pair<Int, Int>> mine = darkPixels(x0, y0, x1, y1, 40), theirs = other.darkPixels(x0, y0, x1, y1, 40);
    Int count = 0;
    for (const auto &p : mine) count += !theirs.count(p);
    for (const auto &p : theirs) count += !mine.count(p);
    return count;
  }
  // The darkest green of the rectangle.
  Int darkest(Int x0, Int y0, Int x1, Int y1) const {
    Int least = 255;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++) least = std::min(least, Int(image.color(x, y).g));
    return least;
  }
  // Pixels of the rectangle that differ from the other picture's.
  Int differing(const Shot &other, Int x0, Int y0, Int x1, Int y1) const {
    Int count = 0;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++) count += image.color(x, y) != other.image.color(x, y);
    return count;
  }
};

void CheckShots(const std::string &folder) {
  Shot start, load, choose, panel, exported, built, dialog;
  if (!start.load(folder, "0-start") || !load.load(folder, "1-load") || !choose.load(folder, "2-choose") || !panel.load(folder, "3-panel") ||
      !exported.load(folder, "6-2d") || !built.load(folder, "7-build") || !dialog.load(folder, "8-save-dialog"))
    return;
  // After loading: the seven names in the module list's rows, the gradient points in both lists.
  if (load.glyphPixels(10, 30, 330, 160) < 300) Fail("1-load: no names in the module list's rows");
  if (load.glyphPixels(432, 30, 700, 64) < 100) Fail("1-load: no height gradient points listed");
  if (load.glyphPixels(712, 30, 985, 120) < 200) Fail("1-load: no colour gradient points listed");
  // After choosing "Test1": both small previews under the module list show the noise.
  if (choose.colours(120, 610, 222, 706) <= 16) Fail("2-choose: the height preview shows 16 colours or fewer");
  if (choose.colours(228, 610, 330, 706) <= 16) Fail("2-choose: the colour preview shows 16 colours or fewer");
  // The module panel: the labels of the Perlin rows.
  if (panel.glyphPixels(10, 30, 145, 180) < 300) Fail("3-panel: no row labels in the module panel");
  // The status field, "Build" at the start, shows another text after "2D" and after "Build".
  if (exported.differing(start, 990, 682, 1240, 706) < 50) Fail("6-2d: the status field still shows its starting text");
  if (built.differing(start, 990, 682, 1240, 706) < 50) Fail("7-build: the status field still shows its starting text");
  // The save dialog covers a good part of the window.
  if (dialog.differing(built, 0, 0, ShotWidth, ShotHeight) < ShotWidth * ShotHeight / 10) Fail("8-save-dialog: no dialog shown");
}

// The shots of the case variants (no world editor at all), with the files it saved.
void CheckVariants(const std::string &folder, const std::string &original) {
  const std::vector<Byte> loaded = FileBytes(original);
  if (loaded.empty()) Fail(original + " does not read");
  // "No" at the overwrite prompt kept the file; the work saved after the damaged load is the
  // loaded file's, byte for byte (a loaded file saves back unchanged).
  for (const char *name : {"Kept.modules", "After.modules"})
    if (FileBytes(folder + "/" + name) != loaded) Fail(std::string(name) + " is not " + original + " byte for byte");
  const char *const names[] = {"0-start", "1-load", "2-choose", "3-build", "4-damaged", "5-overwrite", "6-no", "7-cancelled", "8-saved"};
  Shot shots[std::size(names)];
  for (size_t i = 0; i < std::size(names); i++)
    if (!shots[i].load(folder, names[i])) return;
  const Shot &start = shots[0], &built = shots[3], &damaged = shots[4], &asked = shots[5], &answered = shots[6], &cancelled = shots[7];
  for (size_t i = 0; i < std::size(names); i++) {
    // "Build" greyed (its text grey, not black as that of "2D"); the status field showing its
    // starting "Build" throughout (the field's shade changes with the window's activity).
    const std::string name = names[i];
    const Int build_text = shots[i].darkest(770, 684, 910, 704), text_2d = shots[i].darkest(645, 682, 690, 706);
    if (build_text < 25 || text_2d > 10)
      Fail(name + ": the \"Build\" button is not greyed (its text's darkest green " + std::to_string(build_text) + ", that of \"2D\" " +
           std::to_string(text_2d) + ")");
    if (shots[i].textDiffering(start, 990, 682, 1240, 706) > 40) Fail(name + ": the status field's text changed from its starting \"Build\"");
  }
  // The damaged file's load left the module list (its seven names) and the previews as they were.
  if (damaged.glyphPixels(10, 30, 330, 160) < 300) Fail("4-damaged: no names in the module list's rows");
  if (const Int changed = damaged.differing(built, 10, 30, 425, 565) + damaged.differing(built, 118, 608, 332, 708))
    Fail("4-damaged: " + std::to_string(changed) + " pixels of the module list and previews changed");
  // The overwrite prompt in the middle, gone after "No" with the dialog still open, which "Cancel" closed.
  const Int prompt = 340 * 120, dialog = 460 * 410;
  if (asked.differing(answered, 470, 300, 810, 420) < prompt / 10) Fail("5-overwrite: no overwrite prompt shown");
  if (answered.differing(damaged, 410, 130, 870, 540) < dialog / 10) Fail("6-no: the save dialog is not open after \"No\"");
  if (cancelled.differing(damaged, 410, 130, 870, 540) > dialog / 50) Fail("7-cancelled: the save dialog is still open after \"Cancel\"");
}
}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--variants") {
    CheckVariants(argv[2], argv[3]);
    if (Failures) return 1;
    std::printf("editor-session check: the files kept and saved, and the screenshots of the variants hold\n");
    return 0;
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: xn_editor_session_check FOLDER ORIGINAL MODULE FREQUENCY\n       xn_editor_session_check --variants FOLDER ORIGINAL\n");
    return 2;
  }
  const std::string folder = argv[1], module_name = argv[3];
  const Dbl frequency = std::atof(argv[4]);
  SessionFile saved, original;
  if (!ReadSessionFile(folder + "/Session.modules", saved)) Fail("Session.modules does not read back");
  if (!ReadSessionFile(argv[2], original)) Fail(std::string(argv[2]) + " does not read");
  if (!Failures) CheckSavedFile(saved, original, module_name, frequency);
  noise::ModuleOverload *chosen = saved.modules.find(Str(module_name.c_str()));
  if (!chosen || !chosen->module) {
    Fail("no module " + module_name + " in the saved file");
  } else {
    for (Int x = 0; x < SessionAreas; x++)
      for (Int z = 0; z < SessionAreas; z++) CheckExports(folder, saved, *chosen->module, x, z, 4 * SessionResolution - 3);
    CheckBuild(folder, saved, *chosen->module);
  }
  CheckShots(folder);
  if (Failures) return 1;
  std::printf("editor-session check: the saved file, 16 height and colour maps, 16 areas sent and the screenshots hold\n");
  return 0;
}
