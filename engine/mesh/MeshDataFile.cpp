// The mesh body of the mesh files ("MESH"): versions 0 to 6 read, 6 written, with the references
// to materials, the skeleton and the draw-group enumeration resolved through their caches; and
// Mesh::load, which takes any mesh file form but a lone part.
#include "animation/SkeletonCache.h"
#include "cache/CacheRef.h"
#include "cache/Enum.h"
#include "file/File.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFile.h"
#include "mesh/MeshGroup.h"
#include "platform/PathSplit.h"
#include "services/ProcessCalls.h"

namespace XN {
namespace {
// Reads and writes the whole-mesh body and turns the other mesh file forms into a Mesh. Mesh::load
// picks the reader by the leading magic number; loadData and saveData handle the body after it,
// and must agree on the order of fields for this version. A failed load leaves the mesh empty.
// Buffers are released only at the end of Mesh::load, so a direct caller of loadData, such as
// MeshBase::loadFile, still gets them.
constexpr UInt MeshVersion = 6;

// The application flag asking meshes to keep no processor copy of their buffers once read.
constexpr UInt ReleaseMeshBuffersFlag = 0x40000;

void ReleaseBuffersWhenAsked(Mesh &mesh) {
  if (ProcessServices.used().flagged(APP_FLAG(ReleaseMeshBuffersFlag))) mesh.releaseBufferData();
}

// n levels: each level body takes 9 bytes at least; n parts 16.
Bool LevelCountFits(const File &f, Long n) { return n * 9 <= f.left(); }
}  // namespace

Bool Mesh::loadData(File &f, CChar *path) {
  del();
  UInt version = f.getVarUInt();
  if (!f.ok() || version > MeshVersion) return false;
  if (version <= 2) f.getByte();
  // Version 0 stores a part count ahead of the box; later versions store a level count after the
  // centre.
  Int parts = version == 0 ? f.getInt() : 0;
  f.get(&box, Int(sizeof(Box)));
  if (version >= 3) f.get(lodCenter);
  else setCenter();
  Bool ok = f.ok();
  if (ok && version == 0) {
    // The count is checked against the bytes left before create allocates: 1000 parts need at
    // least 16000 bytes.
    ok = parts >= 0 && Long(parts) * 16 <= f.left();
    if (ok) create(parts);
    for (Int i = 0; ok && i < parts; i++) ok = this->parts[size_t(i)].loadVersion0(f, nullptr);
  } else if (ok) {
    // The file holds the level count less one, so 0 means one level. The sum is done in Long: a
    // stored 0xFFFFFFFF becomes 4294967296 and fails the size check instead of wrapping to 0.
    Long levels = (version == MeshVersion ? Long(f.getVarUInt()) : Long(f.getByte())) + 1;
    ok = f.ok() && LevelCountFits(f, levels);
    if (ok) setLods(Int(levels));
    for (Int i = 0; ok && i < levels; i++) ok = version == 1 ? lod(i).loadVersion1(f, path) : lod(i).load(f, path);
  }
  if (ok && version >= 4) ok = version == MeshVersion ? boneMap.load(f) : boneMap.loadOld(f);
  if (ok && version == MeshVersion) ok = variationList.load(f);
  // Both names are read first and looked up only once the whole body has proved good, so a damaged
  // file requests no skeleton or enumeration.
  Str skeleton_name, enum_name;
  if (ok && version >= 4) skeleton_name = version == MeshVersion ? f.getNameOrIDCompact() : f.getStr32();
  if (ok && version >= 5) enum_name = version == MeshVersion ? f.getNameOrIDCompact() : f.getStr32();
  if (!ok || !f.ok()) {
    del();
    return false;
  }
  if (skeleton_name.length()) skeleton(Skeletons.require(skeleton_name, path, false));
  if (enum_name.length()) drawGroupEnum(Enums.require(enum_name, path, false), false);
  if (lodCount() > 1) setShader();
  return true;
}

Bool Mesh::saveData(File &f, CChar *path) const {
  f.putVarUInt(MeshVersion);
  f.put(&box, Int(sizeof(Box)));
  f.put(lodCenter);
  f.putVarUInt(UInt(lodCount() - 1));
  // The first level that fails to save ends the write with false, leaving the output incomplete.
  for (Int i = 0; i < lodCount(); i++)
    if (!lod(i).save(f, path)) return false;
  boneMap.save(f);
  variationList.save(f);
  PutCacheRef(f, Skeletons, skeleton_, path);
  PutCacheRef(f, Enums, draw_group_enum_, path);
  return f.ok();
}

Bool Mesh::load(File &f, CChar *path) {
  UInt magic = f.getUInt();
  Bool ok = false;
  // A failed read becomes magic 0, which takes the default case and ends in an empty mesh.
  if (!f.ok()) magic = 0;
  switch (magic) {
    case MeshMagicMESH:
      // This form returns early because its box came from the file, so the setBox below is not
      // wanted.
      if (!loadData(f, path)) return false;
      ReleaseBuffersWhenAsked(*this);
      return true;
    case MeshMagicMSHB:
    case MeshMagicMSHR:
      // A lone base or render record becomes the only part of a new mesh.
      create(1);
      ok = magic == MeshMagicMSHB ? parts[0].base.load(f) : parts[0].render.load(f);
      break;
    case MeshMagicMSHL:
      del();
      ok = MeshLod::load(f, path);
      break;
    case MeshMagicMSHG: {
      MeshGroup group;
      ok = group.load(f, path);
      if (ok) create(group.meshes.data(), group.meshCount());
      break;
    }
    default: break;
  }
  if (!ok) {
    del();
    return false;
  }
  // The single-record and level forms bring no mesh box, so it is worked out here, before the
  // buffers may be released.
  if (magic != MeshMagicMSHG) setBox();
  ReleaseBuffersWhenAsked(*this);
  return true;
}

Bool Mesh::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  // An unreadable file also clears the mesh, so old contents never outlive a failed load.
  del();
  return false;
}

Bool Mesh::save(File &f, CChar *path) const {
  f.putUInt(MeshMagicMESH);
  return saveData(f, path);
}

Bool Mesh::save(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr mesh, CChar *path) { return static_cast<const Mesh *>(mesh)->save(f, path); }, this);
}

Bool Mesh::loadOrExit(const Str &name) {
  if (!load(name)) MeshLoadStop(name);
  return true;
}
}  // namespace XN
