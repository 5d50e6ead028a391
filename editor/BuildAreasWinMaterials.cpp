// The main window's terrain materials: the world editor's "TerrainMat" materials listed, the
// three slots Build paints with filled from them.
#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "application/SystemMessageBox.h"
#include "image/ImageMode.h"
#include "image/LockMode.h"
#include "image/ImageType.h"
#include "math/Vec4.h"
#include "mesh/Material.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

using namespace XN;

namespace Editor {
namespace {
constexpr char16_t TerrainMatText[] = u"TerrainMat";
constexpr Int SwatchSize = 64;

Bool TerrainMaterial(const EditorElement &e) {
  return e.type == EDITOR_ELEMENT_MATERIAL && !e.removedInPath && Contains(static_cast<CChar *>(e.fullName), TerrainMatText);
}

// A 64 x 64 texture of the colour into swatch; false (swatch empty) when it cannot be made.
Bool MakeSwatch(Image &swatch, const Color &c) {
  if (!swatch.createTry(SwatchSize, SwatchSize, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 0) || !swatch.lock(LOCK_WRITE)) {
    swatch.del();
    return false;
  }
  for (Int y = 0; y < SwatchSize; y++)
    for (Int x = 0; x < SwatchSize; x++) swatch.setColor(x, y, c);
  swatch.unlock();
  return true;
}

// The material's picture: its colour texture, else a swatch of its colour made into swatch;
// none without a material or when the swatch cannot be made.
ImagePtr MaterialPicture(const MaterialPtr &material, Image &swatch) {
  swatch.del();
  if (!material) return ImagePtr();
  if (material->color_map) return material->color_map;
  return MakeSwatch(swatch, Color(material->color)) ? ImagePtr(&swatch) : ImagePtr();
}
}  // namespace

void BuildAreasWin::loadMaterials(Bool keep_current) {
  materials.clear();
  Memc<EditorElement> elements;
  const Bool listed = Link.getElements(elements);
  Str path;
  Bool qualified = false;
  Str failed;
  for (Int i = elements.elms() - 1; i >= 0; i--) {
    const EditorElement &e = elements[i];
    if (!TerrainMaterial(e)) continue;
    if (!qualified) Link.dataPath(path);
    qualified = true;
    MaterialPtr material;
    if (e.id.valid()) {
      Char file[UID::FileNameLength + 1];
      material.get(path + e.id.fileName(file));
    }
    if (!material) {
      failed += Str(u"\n") + e.fullName;
      continue;
    }
    MaterialWrap &entry = materials.New();
    entry.material = material;
    entry.name = e.name;
    entry.path = path;
    entry.image = MaterialPicture(material, entry.swatch);
  }
  if (listed && !qualified) askTerrainFolder(elements);
  for (Int k = 0; k < 3 && k < materials.elms(); k++) setSlot(k, materials[k].material);
  material_list.setData(materials, Memp<Bool>(), keep_current);
  if (failed.length())
    SystemMessageBox(u"Materials", Str(u"These materials of the world editor could not be loaded and are left out:") + failed, true);
}

void BuildAreasWin::askTerrainFolder(const Memc<EditorElement> &elements) {
  if (terrain_folder_asked_) return;
  for (Int i = 0; i < elements.elms(); i++)
    if (!Compare(static_cast<CChar *>(elements[i].name), TerrainMatText)) return;
  terrain_folder_asked_ = true;
  UID id;  // not used
  Link.newElement(id, EDITOR_ELEMENT_FOLDER, TerrainMatText, UIDZero);
}

void BuildAreasWin::linkTried(Bool linked, Bool keep_current) {
  build_button.disabledSet(!linked);
  if (!linked) return;
  terrain_folder_asked_ = false;  // a new connection
  loadMaterials(keep_current);
}

void BuildAreasWin::setSlot(Int k, const MaterialPtr &material) {
  slots[k] = material;
  slot_small[k].set(MaterialPicture(material, slot_swatches[k]));
  slot_large[k].image = slot_small[k].image;
}

void BuildAreasWin::LoadMaterials(Ptr win) { static_cast<BuildAreasWin *>(win)->loadMaterials(); }
}  // namespace Editor
