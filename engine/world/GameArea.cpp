/*
 * Serves one square cell of a world: it answers height and material queries from maps, appends
 * saved objects to a memory stream, and turns placed objects into render lists and physics actors.
 * groupPlacements has to run before createActors, which walks the lists it fills. The area deletes
 * its data but merely points at its live objects.
 */
#include "world/GameArea.h"

#include <algorithm>

#include "file/ChunkWriter.h"
#include "game/AreaPath.h"
#include "game/PathMesh.h"
#include "math/Rounding.h"
#include "world/World.h"

namespace XN::Game {
Area::Area(const VecI2 &cell, Ptr owner) : xy(cell), world(static_cast<WorldClass *>(owner)) { obj_stream.writeMem(1024); }

Area::~Area() {
  // The objects outlive the area, so their back pointers are cleared rather than left dangling.
  for (Obj *o : objs) o->area = nullptr;
  delete data;
  data = nullptr;
}

void Area::clearStream() {
  obj_stream.del();
  obj_stream.writeMem(1024);
}

// Appends the object as one chunk named by its type's identifier, all or nothing: on failure the
// stream is cut back to its former end. An object without a valid type writes nothing.
Bool Area::saveObj(Obj &obj) {
  const UID &type = ObjType.elmID(obj.typeIndex());
  if (!type.valid()) return false;
  const Long end = obj_stream.size();
  Bool saved = false;
  if (obj_stream.pos(end)) {
    // The inner block ends the writer's life before the stream is cut back below.
    ChunkWriter w;
    w.init(obj_stream);
    File *chunk = w.beginChunk(type.asHex(), 1);
    saved = chunk && obj.save(*chunk) && w.endChunk() && obj_stream.ok();
  }
  if (saved) return true;
  obj_stream.pos(end);  // the stream keeps the chunks before this one
  obj_stream.truncate();
  return false;
}

Flt Area::areaSize() const { return world ? world->areaSize() : 32; }

Vec2 Area::local(const Vec2 &pos, const Image &image) const {
  const Flt size = areaSize();
  // Maps the cell's span to pixel 0 up to the last pixel. With size 32, xy.x 2 and an image 65
  // wide, pos.x 80 gives (2.5 - 2) * 64 = 32. Positions outside the cell give values outside the
  // image.
  return Vec2((pos.x / size - xy.x) * (image.size().x - 1), (pos.y / size - xy.y) * (image.size().y - 1));
}

Flt Area::height(const Vec2 &pos, Bool smooth) const {
  if (!data || data->height.size().x <= 0 || data->height.size().y <= 0) return 0;
  const Image &image = data->height;
  const Vec2 uv = local(pos, image);
  if (smooth) return image.pixelFLinear(uv.x, uv.y);
  // Clamping makes a position beyond the cell's border read the nearest edge pixel.
  const Int x = std::clamp(RoundInt(uv.x), 0, image.size().x - 1), y = std::clamp(RoundInt(uv.y), 0, image.size().y - 1);
  return image.pixelF(x, y);
}

const MaterialPtr *Area::material(const Vec2 &pos) const {
  if (!data || data->material_map.size().x <= 0 || data->material_map.size().y <= 0) return nullptr;
  const Image &image = data->material_map;
  const Vec2 uv = local(pos, image);
  const Int x = std::clamp(RoundInt(uv.x), 0, image.size().x - 1), y = std::clamp(RoundInt(uv.y), 0, image.size().y - 1);
  const Long index = image.pixel(x, y);
  // The map's pixel is an index into materials; one past the list gives null. The pointer refers
  // to the list's own element, so it must not be kept once the list changes.
  return index >= 0 && index < data->materials.elms() ? &data->materials[index] : nullptr;
}

void Area::refreshDisplay() {
  if (data) data->refreshDisplay();  // mesh buffers keep their CPU copies and need no rebuild here
}

Area::Data::Data(Area &owner) : area(&owner) {}

Area::Data::~Data() {
  // The actors go first, while the bodies they were created from still exist.
  deleteActors();
  delete path_mesh;
  delete area_path;
}

// Rebuilds both lists and their bounds from the placements. Access 1 with a base becomes a single
// static object, access 2 joins a group of equal mesh, body and variation, and the rest are left
// out. New entries have no actors until createActors runs.
void Area::Data::groupPlacements() {
  static_objs.del();
  mesh_groups.del();
  static_box = mesh_box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  Bool static_set = false, mesh_set = false;
  const auto extend = [](Box &box, Bool &set, const MeshPtr &mesh, const Matrix &matrix) {
    if (!mesh) return;
    Box b = mesh->box;
    b *= matrix;
    // The first box replaces the initial zero box, which would otherwise pull the origin in: one
    // mesh spanning 100 to 110 gives 100 to 110, not 0 to 110.
    if (set) box.include(b);
    else box = b, set = true;
  };
  for (Int i = 0; i < objs.elms(); i++) {
    const Object &o = objs[i].obj;
    if (o.access() == 1 && o.base()) {
      AreaStaticObj &s = static_objs.New();
      s.base = o.base();
      s.matrix = o.alignedMatrix();
      s.variation = o.meshVariationIndex();
      extend(static_box, static_set, o.mesh(), s.matrix);
    } else if (o.access() == 2) {
      const Int variation = o.meshVariationIndex();
      AreaMeshGroup *group = nullptr;
      // Searches from the newest group back, so runs of equal placements match on the first try.
      // Placements A, A, B make two groups, with two instances and one.
      for (Int g = mesh_groups.elms() - 1; g >= 0 && !group; g--) {
        AreaMeshGroup &candidate = mesh_groups[g];
        if (candidate.mesh == o.mesh() && candidate.phys == o.physBody() && candidate.variation == variation) group = &candidate;
      }
      if (!group) {
        group = &mesh_groups.New();
        group->mesh = o.mesh();
        group->phys = o.physBody();
        group->variation = variation;
      }
      AreaMeshInstance &instance = group->instances.New();
      instance.matrix = o.alignedMatrix();
      extend(mesh_box, mesh_set, o.mesh(), instance.matrix);
    }
  }
}

namespace {
constexpr Byte AreaActorGroup = 31;

// The length of each axis is its scale; a mirrored axis also comes out positive.
Vec AreaMatrixScale(const Matrix &m) { return Vec(m.x.length(), m.y.length(), m.z.length()); }

void AreaPlaceActor(Actor &actor, const PhysBody &phys, const Matrix &matrix) {
  actor.create(phys, 0, AreaMatrixScale(matrix), false);
  actor.matrix(matrix).group(AreaActorGroup);
}
}  // namespace

void Area::Data::createActors() {
  // The area's own body is placed unscaled, with no matrix set; the placed objects' actors below
  // share its group.
  actor.create(phys, 0, Vec(1, 1, 1), false).group(AreaActorGroup);
  for (Int i = 0; i < static_objs.elms(); i++) {
    AreaStaticObj &s = static_objs[i];
    if (s.base && s.base->physBody()) AreaPlaceActor(s.actor, *s.base->physBody(), s.matrix);
  }
  for (Int g = 0; g < mesh_groups.elms(); g++) {
    AreaMeshGroup &group = mesh_groups[g];
    if (!group.phys) continue;
    for (Int i = 0; i < group.instances.elms(); i++) AreaPlaceActor(group.instances[i].actor, *group.phys, group.instances[i].matrix);
  }
}

// Removes the actors but keeps the lists, so createActors can build them again without regrouping.
void Area::Data::deleteActors() {
  actor.del();
  for (Int i = 0; i < static_objs.elms(); i++) static_objs[i].actor.del();
  for (Int g = 0; g < mesh_groups.elms(); g++)
    for (Int i = 0; i < mesh_groups[g].instances.elms(); i++) mesh_groups[g].instances[i].actor.del();
}
}  // namespace XN::Game
