/*
 * Turns a COLLADA file into whichever of mesh, skeleton, animation and materials the caller asks
 * for. Outputs are emptied before loading, so an early false return leaves them empty. Joints are
 * marked, numbered and mapped to skins before anything is built, and a local skeleton is built
 * even when the caller wants none, because the mesh and animation steps use it. Unit scale and
 * axis conversion come last, on the outputs alone.
 */
#include "import/ImportCOLLADA.h"

#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "import/Import.h"
#include "import/RemoveNubBones.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"

namespace XN {
static void ColladaClearOutputs(Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials,
                                Memp<Int> part_materials) {
  if (mesh) mesh->del();
  if (skeleton) skeleton->del();
  if (animation) {
    animation->fps = 0;
    animation->name.clear();
    animation->animation.del();
  }
  materials.clear();
  part_materials.clear();
}

static void ColladaMaterials(const ColladaDocument &document, const Str &name, Memp<ImportMaterial> materials) {
  Str folder = PathParent(name);
  for (const ColladaMaterial &m : document.materials) {
    ImportMaterial &out = materials.New();
    const ColladaEffect *e = m.effect;
    // A material without an effect keeps its default entry, so output indices still match
    // document.materials.
    if (!e) continue;
    out.texts[IMPORT_NAME] = m.name;
    out.color = Vec4(e->diffuse.x, e->diffuse.y, e->diffuse.z, 1);
    // A level of 0 or more wins over the colour and becomes a grey: 0.5 gives (0.5, 0.5, 0.5).
    out.specular = e->specular_level >= 0 ? Vec(e->specular_level, e->specular_level, e->specular_level) : e->specular;
    out.cull = !e->double_sided;
    const struct {
      const Str &image;
      Int text;
    } maps[] = {{e->diffuse_map, IMPORT_COLOR_MAP}, {e->transparent_map, IMPORT_ALPHA_MAP}, {e->specular_map, IMPORT_SPECULAR_MAP}, {e->bump_map, IMPORT_NORMAL_MAP}};
    for (const auto &map : maps)
      if (const ColladaImage *image = document.findImage(map.image)) out.texts[map.text] = image->file;
    out.fixPaths(folder);
  }
}

Bool ImportCOLLADA(const Str &name, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials,
                   Memp<Int> part_materials) {
  ColladaClearOutputs(mesh, skeleton, animation, materials, part_materials);
  ColladaDocument document;
  if (!document.load(name)) return false;
  ColladaMarkJoints(document);
  if (!ColladaNumberJoints(document)) return false;
  ColladaMapSkinJoints(document);
  ColladaWorldMatrices(document);

  Skeleton local;
  ColladaBuildSkeleton(document, local, animation);
  Memc<Byte> old_to_new;
  local.sortBones(old_to_new);
  local.setBoneTypes();
  if (mesh) {
    ColladaBuildMesh(document, *mesh, part_materials, local);
    // The mesh is built with the bone numbers from before sortBones, so they are remapped here,
    // before RemoveNubBones works on mesh, skeleton and tracks together.
    mesh->boneRemap(old_to_new);
    mesh->excludeWhiteVtxColor();
  }
  Memc<Animation *> tracks;
  if (animation) tracks.New() = &animation->animation;
  RemoveNubBones(mesh, local, tracks);
  if (ImportWanted(materials)) ColladaMaterials(document, name, materials);
  if (mesh) {
    mesh->skeleton(&local);
    // Detached again because local ends with this function and the mesh must not keep a pointer to
    // it.
    mesh->skeleton(nullptr);
  }
  if (skeleton) {
    *skeleton = local;
    skeleton->setBoneShapes();
  }
  if (animation) animation->animation.setBoneTypes(local, false);

  Flt unit = document.unit;
  // A unit of 0.01 turns a coordinate of 180 into 1.8; units below 0.001 leave the sizes as read.
  if (unit >= 0.001f && unit != 1) {
    if (mesh) mesh->scale(Vec(unit, unit, unit));
    if (skeleton) skeleton->scale(Vec(unit, unit, unit));
    if (animation) animation->animation.scale(unit);
  }
  // A negative up_axis is handled like 2, while 0 leaves the axes unconverted.
  if (document.up_axis < 0 || document.up_axis == 2) {
    if (mesh) mesh->mirrorXSwapYZ();
    if (skeleton) skeleton->rightToLeft();
    if (animation) animation->animation.convertAxes(local);
  } else if (document.up_axis == 1) {
    if (mesh) mesh->mirrorX();
    if (skeleton) skeleton->mirrorX();
    if (animation) animation->animation.mirrorX();
  }
  return true;
}
}  // namespace XN
