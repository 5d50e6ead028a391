#pragma once
// BuildAreasWin: the editor's only top-level window, over the whole screen. It holds the noise
// modules being edited (their list on the left), the height and colour gradients (two lists in
// the middle with their previews), the terrain materials the world editor gives (a list of
// picture tiles on the right, three slots Build paints with), the area range ("x0, y0, x1, y1",
// inclusive) and the height range ("min,max"), the "Scale" row (the extent of one area in the
// noise plane), and the buttons of the commands.
//
// create may run again (after a display-mode change): the controls are made anew, while the
// modules, the gradient points and the materials stay; the default gradient points are added
// only by the first creation. Every frame update keeps the area range ordered, follows the
// "Scale" row, asks the world editor (when linked) for its open world and that world's area
// resolution, shows the large previews and slot images while the pointer rests on the small
// ones, and handles the list clicks: a push on the module list selects a module (and renders
// the previews), Shift + left push or a left double click opens it in the module panel (a
// gradient point in its gradient window; on a small slot image, the slot takes the material
// list's current material), Shift + right push or a right double click removes the module or
// gradient point under it.
//
// Previews: the selected module sampled over the area range (31.5 samples per area) and coloured
// by each gradient, kept as an F32 height texture and an R8G8B8A8 colour texture. A gradient of
// fewer than two points has no preview (its views are emptied; the renderer is never called).
// Main thread only.
#include "AreaRecord.h"
#include "EditorElement.h"
#include "MaterialWrap.h"
#include "geometry/Rect.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiImage.h"
#include "gui/List.h"
#include "gui/Property.h"
#include "gui/Region.h"
#include "gui/TextLine.h"
#include "gui/Window.h"
#include "gui/WindowIO.h"
#include "image/Image.h"
#include "math/Vec.h"
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "memory/Memx.h"
#include "NoiseGradientRender.h"
#include "NoiseModuleMap.h"
#include "platform/UID.h"

namespace Editor {
class GradientWindow;

// The status field's rows.
enum BUILD_STATUS : XN::Int { STATUS_BUILD, STATUS_FAILED, STATUS_SUCCESS };

class BuildAreasWin : public XN::Window {
 public:
  static constexpr XN::Flt ScaleStart = 0.125f, ScaleMin = 0.051f;
  static constexpr XN::Flt SamplesPerArea = 0.5f * 63;

  XN::UID world{};  // the world open in the world editor: the last non-zero answer
  XN::Image height_preview, color_preview;
  XN::GuiImage height_small, height_large, color_small, color_large;
  noise::ModuleOverload *selected = nullptr;  // an entry of modules
  XN::Bool colors = true;      // exports and Build also make colour images
  XN::Int area_resolution = 0;  // of the open world
  XN::Region module_region;
  XN::Button module_new, module_save, module_load, about_button;
  XN::List<noise::ModuleOverload> module_list;
  XN::Memc<noise::ModuleOverload> module_rows;  // names and type names shown (no modules)
  noise::ModuleMap modules;  // names ignoring case; "None" gets no entry (tryGet gives null)
  XN::Region height_region, color_region, material_region;
  XN::Button height_new, color_new;
  XN::List<noise::Gradient> height_list, color_list;
  XN::Memb<noise::Gradient> height_gradient{32}, color_gradient{32};
  noise::Gradient *edited = nullptr;  // the point open in a gradient window
  XN::List<MaterialWrap> material_list;
  XN::Memb<MaterialWrap> materials{32};
  XN::MaterialPtr slots[3];
  XN::Image slot_swatches[3];  // the swatches slots of colour-only materials show
  XN::GuiImage slot_small[3], slot_large[3];
  XN::Button refresh, export_2d, export_3d, build_button;
  XN::ComboBox status;
  XN::TextLine area_range, height_range;
  XN::Memx<XN::Property> properties;
  XN::Flt scale = ScaleStart;
  XN::WindowIO file_dialog;  // of "Save" and "Load"

  BuildAreasWin();
  ~BuildAreasWin() override;
  BuildAreasWin(const BuildAreasWin &) = delete;
  BuildAreasWin &operator=(const BuildAreasWin &) = delete;

  // The window over rect with every control; tries the world editor once (Build enabled when it
  // answers, and its materials loaded).
  BuildAreasWin &create(const XN::Rect &rect, const XN::Str &title = XN::Str());
  void update(const XN::GuiPC &gpc) override;

  // The area range as "x0, y0, x1, y1" (text that does not parse reads as 0).
  XN::VecI4 areaRange() const;
  static XN::Str AreaText(const XN::VecI4 &range) {
    XN::Str text;
    return text = range;
  }
  // False for "None" in any letter case, the name that stands for no module: modules has no
  // entry for it.
  static XN::Bool ModuleNameAllowed(const XN::Str &name);
  // A preview was rendered into the image.
  static XN::Bool Rendered(const XN::Image &preview) { return preview.type() != XN::IMAGE_NONE; }
  // The previews of the selected module; nothing without one.
  void refreshPreviews();
  // The module sampled over the area range (SamplesPerArea values per area and one more each
  // way): the values' width and height, 0 without a module or for a range that is not ordered.
  XN::VecI2 sample(noise::Module *module, XN::Memc<XN::Dbl> &values) const;
  // The gradient's picture of values (w x h) into image; emptied with fewer than two points.
  static void RenderPreview(const XN::Memb<noise::Gradient> &gradient, XN::Image &image, const XN::Dbl *values, XN::Int w, XN::Int h);
  // A rendered preview turned into a texture of type (kept size and levels) and shown in the
  // views; an empty one empties them.
  static void ShowPreview(XN::Image &preview, XN::Int type, XN::GuiImage &view, XN::GuiImage *second = nullptr);
  // A preview view at r in parent, drawn without blending (gradient colours may be transparent).
  static void PlaceView(XN::GuiObj &parent, XN::GuiImage &view, const XN::Rect &r);
  void renderHeightPreview();
  void renderColorPreview();
  // Takes the module list's rows from the map again (name and type name, in map order).
  void listModules();
  // Where the gradient windows open.
  static inline const XN::Rect GradientWindowRect{XN::Vec2(0.8f, 0), XN::Vec2(1.6f, 0.8f)};
  // The point becomes the edited one, open in the window (created for editing).
  void editPoint(noise::Gradient &point, GradientWindow &window);
  // Opens the module panel on the entry's module.
  void editModule(const noise::ModuleOverload &entry);
  // Removes the module of that name (its module deleted); when it was the selected one, none is.
  void removeModule(const XN::Str &name);

  // Module files (BuildAreasWinModules.cpp): "Save" and "Load" open the file dialog on
  // "Data/Modules/" (".modules"), whose choice, in either of its modes, saves or loads. A save
  // writes the modules (each named after its entry), the colour and height gradients and the
  // scale through a sibling renamed over the file; an empty module map is not saved. A load
  // reads the whole file first and only then replaces the modules (none selected), the points
  // and the scale (shown by its row). Every failure shows a message naming the file and leaves
  // the window's work and the file on the disk as they were; the result tells.
  void saveModules();
  void loadModules();
  XN::Bool saveModulesTo(const XN::Str &name);
  XN::Bool loadModulesFrom(const XN::Str &name);
  static void SaveModulesTo(const XN::Str &name, XN::Ptr win);
  static void LoadModulesFrom(const XN::Str &name, XN::Ptr win);

  // Exports (BuildAreasWinExport.cpp) of the selected module, one file per area of the area
  // range (ExportFiles.h names the folders) named by the area's coordinates: "2D" writes the
  // height map "Data/Export/Height/x, z.png" ((4n - 3) squared grey heights of the height
  // gradient's colours, n the area resolution, 64 while it is below 32) and, with colours, the
  // colour map "Data/Export/Color/x, z.jpg"; "3D" the n x n x n volume "Data/Export/3D/x, 0, z.gfx".
  // Each first clears only the folders it writes. Without a selected module, with a gradient it
  // renders through of fewer than two points, or when a file could not be written, a message and
  // the status "Failed"; else "Success". The areas run on every thread the process may use.
  void export2D();
  void export3D();
  // The areas (x, 0, z) for x from x0 to x1 - 1 and z from y0 to y1 - 1 of the area range; an
  // empty range gives its first area (x0, 0, y0).
  XN::Memc<XN::VecI> exportAreas() const;

  // Terrain materials (BuildAreasWinMaterials.cpp). loadMaterials ("Refresh") asks the world
  // editor for its project's elements and lists, last element first, every material (kind 10,
  // not removed) whose full name holds "TerrainMat" in any letter case, loaded through the
  // "Material" cache from the project's data path and the 24-character file name of its id; a
  // material without a colour texture is shown by a 64 x 64 swatch of its colour. The first
  // three fill the material slots (slots without a new material keep theirs). One that does not
  // load is left out and named in a message. When the project has none, the world editor is
  // asked once per connection to make a folder "TerrainMat" under its root, and not at all when
  // it already has an element of that name. keep_current: the material list keeps its current
  // entry.
  void loadMaterials(XN::Bool keep_current = true);
  // After a try of the link: "Build" follows it, and a new connection loads the materials.
  void linkTried(XN::Bool linked, XN::Bool keep_current = true);
  // Material slot k takes material; its small and large images show the material's picture as
  // the list does (its colour texture, else a swatch of its colour).
  void setSlot(XN::Int k, const XN::MaterialPtr &material);

  // Build (BuildAreasWinBuild.cpp): the selected module written into the world open in the
  // world editor, one area of the area range at a time (the areas of the exports). Each area's
  // plane is sampled once (d = 4n - 3 squared, n the area resolution, 64 while it is below 32)
  // and coloured through the height gradient, whose colours weigh into heights (0.14 red +
  // 0.125 (green + blue) + 0.17 alpha), and with the colour option through the colour gradient;
  // the areas run on every thread the process may use. Each record's heightmap takes the
  // heights scaled into "Min/Max Height" and its material map the colours as weights of the
  // three slots. Then, on this thread and in order, each area's column 0 takes its left
  // neighbour's last column and its last row the next area's (z + 1) first row, and the area is
  // sent: with the colour option its heights and material map (command 33, no colours), without
  // it its heights and slot 0's material (command 27). Build writes and deletes no files.
  // "Failed" at once, nothing computed, while the link is down or no world is open; "Failed"
  // after a message without a selected module or with a gradient of fewer than two points;
  // "Success" only when every area was sent and acknowledged. A send that fails drops the link
  // (the other areas then fail at once) and disables "Build".
  void build();
  // A record of the area for a build at area resolution n: its heightmap at n's resolution
  // rule, every height 1024 and no material; its material map n x n, empty.
  static void CreateAreaRecord(AreaRecord &record, const XN::VecI &area, XN::Int n, const XN::Vec2 &height_range);
  // The record's height image (and colour image) from the area's d x d plane values; false when
  // an image could not be made. Worker threads: only the record is written.
  XN::Bool computeAreaHeights(AreaRecord &record, const XN::Dbl *values, XN::Int d, XN::Int threads) const;
  XN::Bool computeAreaColors(AreaRecord &record, const XN::Dbl *values, XN::Int d, XN::Int threads) const;
  // The record's heightmap from its height image, sample (x, y) of n x n filtered (6 x 6) at
  // (x / (n - 1) W, (1 - y / (n - 1)) H), kept to 0..1 and scaled into the height range (so
  // the filter's overshoot at steep steps stays inside the range); with a colour image,
  // its material map: the colour filtered at (x / n W, (1 - y / n) H), its smallest component
  // swapped with alpha, gives the weights of materials slots[0..2] where it is not black.
  static void FillAreaRecord(AreaRecord &record, XN::Int n, const XN::UID (&slots)[3]);

  // The commands; those the editor does not have yet do nothing.
  static void NewModule(XN::Ptr win);
  static void SaveModules(XN::Ptr win);
  static void LoadModules(XN::Ptr win);
  static void About(XN::Ptr win);
  static void NewHeightGradient(XN::Ptr win);
  static void NewColorGradient(XN::Ptr win);
  static void LoadMaterials(XN::Ptr win);
  static void Export2D(XN::Ptr win);
  static void Export3D(XN::Ptr win);
  static void Build(XN::Ptr win);
  static void RefreshPreviews(XN::Ptr win);

 private:
  XN::Bool created_ = false;  // the default gradient points were added
  XN::Bool terrain_folder_asked_ = false;  // on this connection

  // The world editor asked for the folder "TerrainMat", unless it was this connection or
  // elements holds an element of that name.
  void askTerrainFolder(const XN::Memc<XN::EditorElement> &elements);

  void createControls();
  void openModuleDialog(XN::WindowIO::Callback chosen, XN::Bool saving);
  // The common start of the exports: the resolution's fall-back, the rows read, the areas; false
  // after the message when no module is selected.
  XN::Bool exportStart(XN::Memc<XN::VecI> &areas);
  // False after the message ("Build failed" or "Export failed") and the status "Failed" when a
  // gradient the command renders through has fewer than two points.
  XN::Bool gradientsUsable(XN::Bool with_colors, XN::Bool build);
  void exportFinish(const XN::Memc<XN::Str> &failed);
  // The record sent to the world editor; false when it was not acknowledged.
  XN::Bool sendArea(const AreaRecord &record);
  void addDefaultGradients();
  void setLists();
  void guardAreaRange();
  void pollWorld();
  void hoverViews();
  void clicks();
};
}  // namespace Editor
