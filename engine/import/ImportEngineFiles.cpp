// Import of the engine's own files: meshes with their materials and skeleton, skeletons,
// animations and materials, loaded as they are and described in the import records.
#include "animation/Skeleton.h"
#include "animation/SkeletonCache.h"
#include "import/Import.h"
#include "import/ImportRows.h"
#include "mesh/Material.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"

namespace XN {
// The file's base name without its extension: the name of the record it becomes.
static Str ImportRecordName(const Str &file) { return PathNoExtension(PathBaseName(file)); }

// The cache name of a material, empty for one outside the cache.
static Str ImportMaterialCacheName(const Material *m) {
  CChar *name = Materials.name(m);
  return name ? Str(name) : Str();
}

Bool ImportEngineMesh(const ImportRequest &r) {
  if (!r.mesh || !r.mesh->load(r.name)) return false;
  Mesh &mesh = *r.mesh;
  // The skeleton the mesh refers to is read again from its file, so the import sees the file's
  // bones rather than a cached copy that may have been edited since.
  if (Skeleton *cached = mesh.skeleton()) {
    if (CChar *file = Skeletons.name(cached)) {
      cached->load(Str(file));
      mesh.skeleton(cached);
    }
  }
  if (r.skeleton && mesh.skeleton()) *r.skeleton = *mesh.skeleton();

  Bool want_materials = ImportWanted(r.materials), want_parts = ImportWanted(r.part_materials);
  if (!want_materials && !want_parts) return true;
  // Distinct materials in the order they first appear: level 0's parts, then each further level.
  Memc<const Material *> found;
  for (Int l = 0; l < mesh.lodCount(); l++)
    for (const MeshPart &part : mesh.lod(l).parts) {
      const Material *m = part.material(0).get();
      Bool known = false;
      for (Int i = 0; i < found.elms() && !known; i++) known = found[i] == m;
      if (m && !known) found.add(m);
    }
  if (want_materials)
    for (Int i = 0; i < found.elms(); i++) {
      ImportMaterial &im = r.materials.New();
      im.create(*found[i]);
      im.texts[IMPORT_NAME] = ImportMaterialCacheName(found[i]);
    }
  if (want_parts) {
    r.part_materials.setNum(mesh.partCount());
    for (Int p = 0; p < mesh.partCount(); p++) {
      const Material *m = mesh.parts[size_t(p)].material(0).get();
      Int index = -1;
      for (Int i = found.elms() - 1; i >= 0 && m; i--)
        if (found[i] == m) {
          index = i;
          break;
        }
      *r.part_materials[p] = index;
    }
  }
  return true;
}

Bool ImportEngineSkeleton(const ImportRequest &r) { return r.skeleton && r.skeleton->load(r.name); }

Bool ImportEngineAnimation(const ImportRequest &r) {
  if (!ImportWanted(r.animations)) return false;
  ImportAnimation &a = r.animations.New();
  if (!a.animation.load(r.name)) return false;
  a.name = ImportRecordName(r.name);
  return true;
}

Bool ImportEngineMaterial(const ImportRequest &r) {
  if (!ImportWanted(r.materials)) return false;
  Material material;
  if (!material.load(r.name)) return false;
  ImportMaterial &im = r.materials.New();
  im.create(material);
  im.texts[IMPORT_NAME] = ImportRecordName(r.name);
  return true;
}
}  // namespace XN
