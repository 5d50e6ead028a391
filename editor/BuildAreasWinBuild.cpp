// The main window's "Build": every area of the area range computed into a heightmap and a
// material map on the worker threads, then stitched to its neighbours and sent to the world
// editor on this thread.
#include <algorithm>
#include <utility>

#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "PlaneRender.h"
#include "calc/TextValue.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Color.h"
#include "math/Vec4.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;

namespace Editor {
namespace {
// One Build under way: what its jobs read.
struct BuildRun {
  const BuildAreasWin &win;
  Int n, d, threads_per_area;
  UID slots[3];  // the material slots' ids
};

// One area's job: the plane sampled once, its images, then its record filled.
void BuildAreaJob(Ptr elm, Ptr user, Int) {
  AreaRecord &record = *static_cast<AreaRecord *>(elm);
  const BuildRun &run = *static_cast<const BuildRun *>(user);
  Memc<Dbl> values;
  values.setNum(run.d * run.d);
  SampleArea(*run.win.selected->module, values.data(), record.area, run.d, run.win.scale, run.threads_per_area);
  record.computed = run.win.computeAreaHeights(record, values.data(), run.d, run.threads_per_area) &&
                    (!run.win.colors || run.win.computeAreaColors(record, values.data(), run.d, run.threads_per_area));
  if (record.computed) BuildAreasWin::FillAreaRecord(record, run.n, run.slots);
  // Only the heightmap and the material map are sent: the images' memory goes at once.
  record.heights.del();
  record.colors.del();
}

// The record of the area (x, 0, z) among records made from the range's areas (x-major), or null.
AreaRecord *RecordAt(Memb<AreaRecord> &records, const VecI4 &range, Int x, Int z) {
  if (x < range.x || x >= range.z || z < range.y || z >= range.w) return nullptr;
  const Long i = Long(x - range.x) * (range.w - range.y) + (z - range.y);
  if (i >= records.elms()) return nullptr;
  AreaRecord &r = records[Int(i)];
  return r.area.x == x && r.area.z == z ? &r : nullptr;
}

// Column 0 of the record's heights takes its left neighbour's last column, then its last row
// the next area's first row.
void Stitch(AreaRecord &record, const AreaRecord *left, const AreaRecord *next) {
  Heightmap &h = record.heightmap;
  if (left && left->computed) {
    const Int r = left->heightmap.resolution();
    for (Int y = 0; y < r; y++) h.height(0, y, left->heightmap.height(r - 1, y));
  }
  if (next && next->computed) {
    const Int r = next->heightmap.resolution();
    for (Int x = 0; x < r; x++) h.height(x, r - 1, next->heightmap.height(x, 0));
  }
}
}  // namespace

void BuildAreasWin::CreateAreaRecord(AreaRecord &record, const VecI &area, Int n, const Vec2 &height_range) {
  record.area = area;
  record.lowest = height_range.x;
  record.highest = height_range.y;
  record.material_map.create(n);
  record.heightmap.create(n, 1024.0f, MaterialPtr(), false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

Bool BuildAreasWin::computeAreaHeights(AreaRecord &record, const Dbl *values, Int d, Int threads) const {
  Image colors;
  if (!RenderGradient(height_gradient, colors, values, VecI2(d, d), threads) ||
      !record.heights.createEx(d, d, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE))
    return false;
  for (Int y = 0; y < d; y++) {
    const Byte *c = colors.data() + Long(y) * colors.pitch();
    Flt *h = reinterpret_cast<Flt *>(record.heights.data() + Long(y) * record.heights.pitch());
    for (Int x = 0; x < d; x++, c += 4) {
      const Vec4 v = Color(c[0], c[1], c[2], c[3]).asVec4();
      h[x] = 0.14f * v.x + 0.125f * (v.y + v.z) + 0.17f * v.w;
    }
  }
  return true;
}

Bool BuildAreasWin::computeAreaColors(AreaRecord &record, const Dbl *values, Int d, Int threads) const {
  return RenderGradient(color_gradient, record.colors, values, VecI2(d, d), threads);
}

void BuildAreasWin::FillAreaRecord(AreaRecord &record, Int n, const UID (&slots)[3]) {
  const Flt W = Flt(record.heights.size().x), H = Flt(record.heights.size().y), span = record.highest - record.lowest;
  Flt t = 1.0f / Flt(n - 1);
  // The filter's negative lobes overshoot at steep steps of the heights: the sample is kept to
  // 0..1, so every height stays inside the range the user set.
  for (Int y = n - 1; y >= 0; y--)
    for (Int x = n - 1; x >= 0; x--)
      record.heightmap.height(x, y, record.lowest + span * std::clamp(record.heights.pixelF6x6(Flt(x) * t * W, (1 - Flt(y) * t) * H), 0.0f, 1.0f));
  if (record.colors.type() == IMAGE_NONE) return;
  const Flt CW = Flt(record.colors.size().x), CH = Flt(record.colors.size().y);
  t = 1.0f / Flt(n);
  for (Int y = n - 1; y >= 0; y--)
    for (Int x = n - 1; x >= 0; x--) {
      const Vec4 f = record.colors.colorF6x6(Flt(x) * t * CW, (1 - Flt(y) * t) * CH);
      Flt c[4] = {f.x, f.y, f.z, f.w};
      // The smallest component gives its place to alpha: a dark colour's opacity weighs its slot.
      const Int least = (c[0] <= c[1] && c[0] <= c[2] && c[0] <= c[3]) ? 0 : (c[1] <= c[2] && c[1] <= c[3]) ? 1 : c[2] <= c[3] ? 2 : 3;
      std::swap(c[least], c[3]);
      if (c[0] != 0 || c[1] != 0 || c[2] != 0) record.material_map.set(x, y, slots[0], slots[1], slots[2], Vec(c[0], c[1], c[2]));
    }
}

Bool BuildAreasWin::sendArea(const AreaRecord &record) {
  if (!record.computed) return false;
  const VecI2 area(record.area.x, record.area.z);
  const Image &heights = record.heightmap.heightImage();
  if (colors) return Link.setAreaHeight(world, area, heights, record.material_map);
  return Link.setAreaData(world, area, heights, slots[0].id());
}

void BuildAreasWin::build() {
  if (!Link.connected() || !world.valid()) {
    build_button.disabledSet(!Link.connected());
    status.set(STATUS_FAILED);
    return;
  }
  Memc<VecI> areas;
  if (!exportStart(areas) || !gradientsUsable(colors, true)) return;
  const VecI4 range = areaRange();
  const Vec2 heights = TextVec2(static_cast<CChar *>(height_range.text));
  BuildRun run{*this, area_resolution, 4 * area_resolution - 3, ThreadsPerArea(areas.elms()), {slots[0].id(), slots[1].id(), slots[2].id()}};
  Memb<AreaRecord> records(32);
  for (Int i = 0; i < areas.elms(); i++) CreateAreaRecord(records.New(), areas[i], area_resolution, heights);
  ParallelCall(records, BuildAreaJob, &run, Int(Cpu.threads));

  Bool all_sent = true;
  for (Int i = 0; i < records.elms(); i++) {
    AreaRecord &record = records[i];
    Stitch(record, RecordAt(records, range, record.area.x - 1, record.area.z), RecordAt(records, range, record.area.x, record.area.z + 1));
    if (!sendArea(record)) all_sent = false;
  }
  build_button.disabledSet(!Link.connected());
  status.set(all_sent ? STATUS_SUCCESS : STATUS_FAILED);
}

void BuildAreasWin::Build(Ptr win) { static_cast<BuildAreasWin *>(win)->build(); }
}  // namespace Editor
