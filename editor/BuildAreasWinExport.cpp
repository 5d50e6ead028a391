// The main window's "2D" and "3D" exports: per area of the area range a height map (PNG) and a
// colour map (JPEG), or a volume image, computed on as many threads as the process may use.
#include <algorithm>
#include <cmath>
#include <memory>

#include "BuildAreasWin.h"
#include "ExportFiles.h"
#include "NoisePipeline.h"
#include "PlaneRender.h"
#include "application/SystemMessageBox.h"
#include "file/File.h"
#include "file/FileChange.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"
#include "thread/SyncLock.h"

using namespace XN;

namespace Editor {
namespace {
constexpr Color VolumeGreen(0, 255, 0, 255), VolumeRed(255, 0, 0, 255), VolumeBlue(0, 0, 255, 255), VolumeWhite(255, 255, 255, 255);

// One export under way: what its jobs read, and the files they could not write.
struct ExportRun {
  BuildAreasWin &win;
  Int threads_per_area;  // the builder's and renderer's own workers
  Memc<Str> failed;
  SyncLock lock;

  ExportRun(BuildAreasWin &w, Int areas) : win(w), threads_per_area(ThreadsPerArea(areas)) {}
  void fail(const Str &name) {
    SyncLocker locked(lock);
    failed.New() = name;
  }
  // Runs job over the areas on every thread the process may use.
  void run(Memc<VecI> &areas, ElmFunc job) { ParallelCall(areas.data(), areas.elms(), Int(sizeof(VecI)), job, this, Int(Cpu.threads)); }
};

// Writes an export file in place. Its folder was cleared of earlier exports just before, so
// there is no previous file to keep through a sibling and a flush to the disk (which would cost
// more than computing the area); a link of that name is replaced, never written through, and a
// write that fails deletes what it left.
template <typename Write> Bool WriteExportFile(const Str &name, Write &&write) {
  FileDelete(name);
  File f;
  if (f.write(name) && write(f) && f.flushOK()) return true;
  f.del();
  FileDelete(name);
  return false;
}

Str AreaFile(const char16_t *folder, const VecI &area, CChar8 *ext, Bool with_y) {
  Str coordinates;
  if (with_y)
    coordinates = area;
  else
    coordinates = VecI2(area.x, area.z);
  return Str(folder) + coordinates + ext;
}

// The grey height of every pixel of the rendered colours, 0.114 of the first channel, 0.587 of
// the second, 0.299 of the third and of alpha (the renderer stores blue first), turned in place
// into the pixel the height map's PNG holds: the PNG writer stores a floating-point height as
// the 8-bit colour of its value (the height in red, opaque), made here in the same pass.
void HeightsFromColors(Image &colors) {
  for (Int y = 0; y < colors.size().y; y++) {
    Byte *c = colors.data() + Long(y) * colors.pitch();
    for (Int x = 0; x < colors.size().x; x++, c += 4) {
      const Vec4 v = Color(c[0], c[1], c[2], c[3]).asVec4();
      const Color height(Vec4(0.114f * v.x + 0.587f * v.y + 0.299f * v.z + 0.299f * v.w, 0, 0, 1));
      c[0] = height.r, c[1] = height.g, c[2] = height.b, c[3] = height.a;
    }
  }
}

// The height map of the plane's values through the height gradient (colors: scratch).
Bool WriteHeightMap(const BuildAreasWin &win, Image &colors, const Dbl *values, Int d, Int threads, const Str &name) {
  if (!RenderGradient(win.height_gradient, colors, values, VecI2(d, d), threads)) return false;
  HeightsFromColors(colors);
  return WriteExportFile(name, [&](File &f) { return colors.ExportPNG(f, -1); });
}

// "2D" of one area: the plane sampled once, then the height map and, with colours, the colour map.
void Export2DArea(Ptr elm, Ptr user, Int) {
  const VecI &area = *static_cast<const VecI *>(elm);
  ExportRun &run = *static_cast<ExportRun *>(user);
  BuildAreasWin &win = run.win;
  const Int d = 4 * win.area_resolution - 3;
  Memc<Dbl> values;
  values.setNum(d * d);
  SampleArea(*win.selected->module, values.data(), area, d, win.scale, run.threads_per_area);

  Image colors;
  const Str height_name = AreaFile(ExportHeightFolder, area, ".png", false);
  if (!WriteHeightMap(win, colors, values.data(), d, run.threads_per_area, height_name)) run.fail(height_name);
  if (!win.colors) return;
  const Str color_name = AreaFile(ExportColorFolder, area, ".jpg", false);
  if (!RenderGradient(win.color_gradient, colors, values.data(), VecI2(d, d), run.threads_per_area) ||
      !WriteExportFile(color_name, [&](File &f) { return colors.ExportJPG(f, -1); }))
    run.fail(color_name);
}

// "3D" of one area: an n x n x n volume sampled in area units: per column its surface, the top
// five voxels green over three blue over red, then white wherever the noise is above 0.8.
void Export3DArea(Ptr elm, Ptr user, Int) {
  const VecI &area = *static_cast<const VecI *>(elm);
  ExportRun &run = *static_cast<ExportRun *>(user);
  const Int n = run.win.area_resolution;
  const Str name = AreaFile(ExportVolumeFolder, area, ".gfx", true);
  Image volume;
  if (!volume.createEx(n, n, n, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, 1, IMAGE_NONE)) return run.fail(name);
  volume.clear();  // voxels no step sets are transparent black, not what the memory held
  const std::unique_ptr<noise::Pipeline3D> pipe = noise::Pipeline3D::create();
  const ULong id = run.win.selected->module->createElement3D(*pipe);
  const noise::PipelineElement3D *element = pipe->getElement(id);
  const noise::CacheHolder cache(pipe->createCache());
  const Dbl q = n / 12, r = Flt(n * 0.8333333333333334);
  const Dbl surface_y = area.y + Dbl(n - 1) / n + 1;
  for (Int i = 0; i < n; i++) {
    const Dbl x = area.x + Dbl(i) / n;
    for (Int k = 0; k < n; k++) {
      const Dbl z = area.z + Dbl(k) / n;
      const Dbl surface[3] = {x, surface_y, z};
      const Dbl c = std::trunc(q * noise::getElementValue3D(element, id, surface, cache.get()) + r);
      for (Int j = 0; j < std::min(c, Dbl(n)); j++) volume.setColor3D(i, j, k, j > c - 6 ? VolumeGreen : j < c - 8 ? VolumeRed : VolumeBlue);
      for (Int j = 0; j < n; j++) {
        const Dbl p[3] = {x, area.y + Dbl(j) / n, z};
        if (noise::getElementValue3D(element, id, p, cache.get()) > 0.8 && volume.color3D(i, j, k) != VolumeWhite) volume.setColor3D(i, j, k, VolumeWhite);
      }
    }
  }
  if (!WriteExportFile(name, [&](File &f) { return volume.save(f); })) run.fail(name);
}
}  // namespace

Memc<VecI> BuildAreasWin::exportAreas() const {
  const VecI4 r = areaRange();
  Memc<VecI> areas;
  for (Int x = r.x; x < r.z; x++)
    for (Int z = r.y; z < r.w; z++) areas.New() = VecI(x, 0, z);
  if (!areas.elms()) areas.New() = VecI(r.x, 0, r.y);  // the range's first area, not (0, 0, 0)
  return areas;
}

Bool BuildAreasWin::exportStart(Memc<VecI> &areas) {
  if (area_resolution < 32) area_resolution = 64;
  for (Int i = properties.elms() - 1; i >= 0; i--) properties[i].fromGui(this);
  areas = exportAreas();
  if (selected && selected->module) return true;
  SystemMessageBox(u"Select module!", u"Select a module from the list to build!", false);
  status.set(STATUS_FAILED);
  return false;
}

Bool BuildAreasWin::gradientsUsable(Bool with_colors, Bool build) {
  const Bool height_short = height_gradient.elms() < 2, color_short = with_colors && color_gradient.elms() < 2;
  if (!height_short && !color_short) return true;
  SystemMessageBox(build ? u"Build failed" : u"Export failed",
                   Str(height_short ? u"The height gradient" : u"The colour gradient") + u" needs at least two points. " +
                       (build ? u"Nothing was built." : u"Nothing was exported."),
                   true);
  status.set(STATUS_FAILED);
  return false;
}

void BuildAreasWin::exportFinish(const Memc<Str> &failed) {
  if (!failed.elms()) {
    status.set(STATUS_SUCCESS);
    return;
  }
  Str text(u"These files could not be written:");
  for (Int i = 0; i < failed.elms(); i++) text += Str(u"\n") + failed[i];
  SystemMessageBox(u"Export failed", text, true);
  status.set(STATUS_FAILED);
}

void BuildAreasWin::export2D() {
  Memc<VecI> areas;
  if (!exportStart(areas) || !gradientsUsable(colors, false)) return;
  ClearExportSubfolder(ExportHeightFolder);
  CreateFolders(ExportHeightFolder);
  if (colors) {
    ClearExportSubfolder(ExportColorFolder);
    CreateFolders(ExportColorFolder);
  }
  ExportRun run(*this, areas.elms());
  run.run(areas, Export2DArea);
  exportFinish(run.failed);
}

void BuildAreasWin::export3D() {
  Memc<VecI> areas;
  if (!exportStart(areas)) return;
  ClearExportSubfolder(ExportVolumeFolder);
  CreateFolders(ExportVolumeFolder);
  ExportRun run(*this, areas.elms());
  run.run(areas, Export3DArea);
  exportFinish(run.failed);
}

void BuildAreasWin::Export2D(Ptr win) { static_cast<BuildAreasWin *>(win)->export2D(); }
void BuildAreasWin::Export3D(Ptr win) { static_cast<BuildAreasWin *>(win)->export3D(); }
}  // namespace Editor
