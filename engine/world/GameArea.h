#pragma once
// Game::Area: one cell of the world manager's grid (world/World.h): its cell, its state (0
// nothing loaded, 1 data loaded, 2 loaded and inactive, 3 active), the stream that keeps its
// objects' saved state while it is not loaded, and its data (null when the area has no file).
//
// Game::Area::Data: what an area file holds: terrain and object meshes, the physics body, the
// object placements, the height and material images with their materials, water bodies, decals,
// mesh overlays, the path mesh and the 2-D path grid. Games derive from it and add their own
// chunks through the hooks (loadUser, saveUser); the world's data_create makes the derived object.
//
// Area file (GameAreaFile.cpp): a chunk file (file/ChunkWriter.h) of these chunks, in this order
// when written, every one of version 0 except "Object" (1):
//   "Heightmap"     the height image, the material-map image (engine image form), u32 material
//                   count, then the materials' names (32-bit-length strings), last material first
//                   (it is not the tutorial's terrain area chunk of that name: another reader)
//   "Mesh"          the mesh group (also read as "HeightmapMesh" and "ObjectMesh")
//   "Phys"          the physics body (also read as "HeightmapPhys" and "ObjectPhys")
//   "Object"        version 1: records to the chunk's end, each var-uint 0, 16-byte UID, the
//                   object's body; version 0 (read only): object bodies alone, each given a new
//                   random UID
//   "Decal", "Mesh Overlay", "Water"   u32 count, then the records
//   "PathMesh", "AreaPath"             the path mesh and the 2-D path grid records
// then what saveUser adds, then the end mark. Names compare without case; a later mesh or body
// chunk replaces an earlier one; a known chunk of another version is skipped; any other chunk
// goes to loadUser with its name and version. A chunk that fails to read keeps what it read
// (an object record that fails ends the list without it; a failed counted list is emptied) and
// never reads past its own end; a count is checked against the chunk's bytes left before
// anything is allocated. Materials named by a file are required from the "Material" cache.
//
// The area's live objects (objs) are kept and removed by the world; an area deleted with objects
// still in its list leaves them without an area.
//
// Threads: the world loads data on its loader thread and everything else on the main thread,
// always under the world lock; the classes have no lock of their own.
#include "file/File.h"
#include "game/Decal.h"
#include "game/MeshOverlay.h"
#include "game/Object.h"
#include "geometry/Box.h"
#include "image/Image.h"
#include "memory/Memc.h"
#include "memory/Memx.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshGroup.h"
#include "physics/Actor.h"
#include "physics/PhysBody.h"
#include "renderer/WaterMesh.h"

namespace XN {
class AreaPath;
class ChunkWriter;
class PathMesh;
class WorldClass;

namespace Game {
class Obj;

class Area {
 public:
  class Data;

  Bool loaded_once = false;  // reached state 2 or 3 once (saved with the game state)
  Bool kept = false;         // mark of the world's areaSetState with unload_others
  Bool unsaved = false;      // a save of its changed data failed: the next unload saves again
  VecI2 xy;
  Int state = 0;
  Memc<Obj *> objs;           // the live objects in the area (world/GameObj.h)
  File obj_stream;            // the objects' saved state while the area is not loaded
  Data *data = nullptr;       // owned
  WorldClass *world = nullptr;  // the grid's owner, for the area size

  // The grid's cell-created callback: state 0, no data, an empty stream (1024-byte blocks).
  Area(const VecI2 &xy, Ptr world);
  virtual ~Area();
  Area(const Area &) = delete;
  Area &operator=(const Area &) = delete;

  // The height at the world position (x, z): 0 without data or height image; else the image at
  // u = (pos.x / area size - xy.x) x (width - 1), v likewise from pos.y: interpolated with
  // smooth, else the nearest pixel (rounded half away from zero, clamped to the image).
  Flt height(const Vec2 &pos, Bool smooth) const;
  // The material of the material map's nearest pixel there: null without data, image or when
  // its index is not below the material count.
  const MaterialPtr *material(const Vec2 &pos) const;
  // When the area has data: refreshes the meshes' render data and calls the data's hook.
  void refreshDisplay();
  // Appends obj to the object stream as a chunk named by its type's UID (hexadecimal), version
  // 1, holding what its save writes. False when its type has no UID in ObjType or the save
  // fails (the chunk is then taken back out of the stream).
  Bool saveObj(Obj &obj);
  // Empties the object stream.
  void clearStream();

 private:
  Flt areaSize() const;
  Vec2 local(const Vec2 &pos, const Image &image) const;
};

// A placement of the area file with its identity.
struct AreaPlacement {
  Object obj;
  UID id;
};
// A placement of access 1: its base object, where it stands, its actor while loaded.
struct AreaStaticObj {
  ObjectPtr base;
  Matrix matrix;
  Actor actor;
  Int variation = 0;
};
struct AreaMeshInstance {
  Matrix matrix;
  Actor actor;
};
// Placements of access 2 that share one mesh, physics body and mesh variation.
struct AreaMeshGroup {
  Byte flag = 0;
  MeshPtr mesh;
  Int variation = 0;
  PhysBodyPtr phys;
  Memx<AreaMeshInstance> instances;
};

class Area::Data {
 public:
  MeshGroup mesh;
  PhysBody phys;
  Actor actor;  // from phys while the area is loaded
  Memc<AreaPlacement> objs;
  Memx<AreaStaticObj> static_objs;
  Box static_box{Vec(0, 0, 0), Vec(0, 0, 0)};
  Memx<AreaMeshGroup> mesh_groups;
  Box mesh_box{Vec(0, 0, 0), Vec(0, 0, 0)};
  Image height, material_map;
  Memc<MaterialPtr> materials;
  Memx<WaterMesh> waters;
  Memx<Decal> decals;
  Memx<MeshOverlay> overlays;
  Area *area;
  PathMesh *path_mesh = nullptr;  // owned, made when its chunk is read
  AreaPath *area_path = nullptr;  // owned, made when its chunk is read
  Int path_node = -1;  // the world path graph's node of region 0 while active; -1 without one

  explicit Data(Area &owner);
  virtual ~Data();
  Data(const Data &) = delete;
  Data &operator=(const Data &) = delete;

  // Hooks for derived data; the defaults do nothing.
  virtual void refreshDisplay() {}
  virtual void loadUser(File &f, const Str &chunk_name, UInt version) { (void)f, (void)chunk_name, (void)version; }
  virtual void unload() {}    // before the area drops from state 2 or 3 to 1
  virtual void loaded() {}    // after it reached state 2 or 3
  virtual void inactive() {}  // after loaded for state 2, and when deactivated
  virtual void active() {}    // after loaded for state 3, and when activated
  virtual Bool changed() { return false; }  // asked at unload: true saves the area file
  virtual Bool saveUser(ChunkWriter &w) { (void)w; return true; }  // last step of save

  // Reads every chunk, then groups the placements (static_objs, mesh_groups and their boxes).
  // The file's ok state; what was read stays either way.
  Bool load(File &f);
  // Writes the chunk file; false when a chunk, saveUser or the file fails.
  Bool save(File &f);

  // Rebuilds static_objs and mesh_groups from objs: access 1 with a base object adds a static
  // element; access 2 joins the group of the same mesh, body and variation (searched last to
  // first) or starts one; each mesh's box under the placement's matrix extends the list's box.
  void groupPlacements();
  // Drawing (main thread, inside the renderer's frame): the terrain and object meshes, the static
  // placements' meshes and the mesh groups' instances into the draw lists (prepare mode), or
  // into the shadow map being made; the water bodies in the water passes.
  void draw() const;
  void drawShadow() const;
  void drawWater() const;
  // The area's actors (terrain, static placements, instances) made in physics group 31, or
  // deleted.
  void createActors();
  void deleteActors();

 private:
  Bool loadHeightmap(File &f);
  Bool loadObjects(File &f, UInt version);
};
}  // namespace Game
}  // namespace XN
