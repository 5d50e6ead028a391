#include "import/ImportPSK.h"

#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "file/TextFile.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
#include "import/PSKFile.h"
#include "import/RemoveNubBones.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
struct PSKWedge {
  UInt point;
  Vec2 uv;
};
struct PSKFace {
  UInt wedges[3];
  Byte material;
};
struct PSKWeight {
  Flt weight;
  Int point, bone;
};
// The records of a PSK file as read.
struct PSKModel {
  std::vector<Vec> points;
  std::vector<PSKWedge> wedges;
  std::vector<PSKFace> faces;
  std::vector<Str8> materials;
  std::vector<PSKBone> bones;
  std::vector<PSKWeight> weights;
};
}  // namespace

static Bool ReadPSKModel(ImportBytes &in, PSKModel &m) {
  PSKSections f(in);
  if (!f.header() || !f.records(12, m.points, [&](Vec &p) { p = in.vec(); })) return false;
  Bool read = f.records(16, m.wedges, [&](PSKWedge &w) {
    w.point = in.u16();
    in.skip(2);
    w.uv = in.vec2();
    in.skip(4);  // the material and padding
  });
  read = read && f.records(12, m.faces, [&](PSKFace &face) {
    for (UInt &w : face.wedges) w = in.u16();
    face.material = in.u8();
    in.skip(5);  // the auxiliary material and the smoothing groups
  });
  read = read && f.records(88, m.materials, [&](Str8 &name) {
    name = in.fixedText(64);
    in.skip(24);
  });
  return read && ReadPSKBones(f, m.bones) && f.records(12, m.weights, [&](PSKWeight &w) {
    w.weight = in.f32();
    w.point = in.i32();
    w.bone = in.i32();
  });
}

// Whether the face's wedges and their points exist.
static Bool PSKFaceValid(const PSKModel &m, const PSKFace &face) {
  for (UInt w : face.wedges)
    if (w >= m.wedges.size() || m.wedges[w].point >= m.points.size()) return false;
  return true;
}

// Each point's packed influences from the weights, from the last record to the first; bones
// numbered in the sorted skeleton (old_to_new). False when no weight names a point and a bone.
static Bool PSKPointSkins(const PSKModel &m, const Skeleton &skel, const Memc<Byte> &old_to_new, std::vector<VecB4> &bones,
                          std::vector<VecB4> &weights) {
  size_t points = m.points.size();
  std::vector<Int> start(points + 1, 0);
  auto valid = [&](const PSKWeight &w) { return UInt(w.point) < points && UInt(w.bone) < UInt(old_to_new.elms()) && old_to_new[w.bone] != SkelNoBone; };
  for (const PSKWeight &w : m.weights)
    if (valid(w)) start[size_t(w.point) + 1]++;
  for (size_t p = 0; p < points; p++) start[p + 1] += start[p];
  if (!start[points]) return false;
  std::vector<BoneWeight> list(static_cast<size_t>(start[points]));
  std::vector<Int> filled(start.begin(), start.end() - 1);
  for (size_t i = m.weights.size(); i-- > 0;)
    if (const PSKWeight &w = m.weights[i]; valid(w)) list[size_t(filled[size_t(w.point)]++)] = BoneWeight{old_to_new[w.bone] + 1, w.weight};
  bones.resize(points);
  weights.resize(points);
  for (size_t p = 0; p < points; p++)
    PackBoneWeights(Memp<BoneWeight>(list.data() + start[p], start[p + 1] - start[p]), bones[p], weights[p], &skel);
  return true;
}

// The mesh of the faces: one part per material index, welded, with smooth normals.
static void BuildPSKMesh(Mesh &mesh, const PSKModel &m, const Skeleton &skel, const Memc<Byte> &old_to_new, Memp<Int> part_materials) {
  std::vector<VecB4> skin_bones, skin_weights;
  Bool skinned = PSKPointSkins(m, skel, old_to_new, skin_bones, skin_weights);
  Int faces = 0;
  for (const PSKFace &face : m.faces) faces += PSKFaceValid(m, face);
  MeshBase b(faces * 3, 0, faces, 0, VERTEX_POSITION | VERTEX_UV0 | TRI_ID | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u));
  Int t = 0;
  for (const PSKFace &face : m.faces) {
    if (!PSKFaceValid(m, face)) continue;
    for (Int c = 0; c < 3; c++) {
      Int v = t * 3 + c;
      const PSKWedge &w = m.wedges[face.wedges[c]];
      b.position[v] = m.points[w.point];
      b.uv0[v] = w.uv;
      if (skinned) {
        b.bones[v] = skin_bones[w.point];
        b.weights[v] = skin_weights[w.point];
      }
    }
    b.triVertices[t] = VecI(t * 3 + 2, t * 3 + 1, t * 3);
    b.triId[t] = face.material;
    t++;
  }
  b.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  b.setDuplicates(0, 3.5e-5f, 0.999f);
  b.setNormals();
  b.exclude(VERTEX_DUPLICATE);
  b.copyToMesh(mesh, ~UInt(TRI_ID));
  if (ImportWanted(part_materials))  // a material index the material records do not have names none
    for (Int p = 0; p < mesh.partCount(); p++) part_materials.New() = p < Int(m.materials.size()) ? p : -1;
  mesh.excludeWhiteVtxColor();
}

// The text after "Original Bitmap:" up to a following "Path:", without the blanks around it.
static Str PSKBitmapName(CChar *after) {
  Str name = after;
  if (Int path = TextPosI(name, u"Path:"); path >= 0) name.clip(path);
  Int end = name.length();
  while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\t')) end--;
  name.clip(end);
  Int start = 0;
  while (start < end && (name[start] == ' ' || name[start] == '\t')) start++;
  return name.remove(0, start);
}

// Colour maps from the exporter's side file "X_ModelInfo_<name>.LOG" beside the model.
static void ReadPSKSideFile(const Str &name, Memp<ImportMaterial> materials) {
  Str side = PathParent(name, 1);
  side += u"X_ModelInfo_";
  side += PathNoExtension(PathBaseName(name));
  side += u".LOG";
  TextFile f;
  if (!f.read(side)) return;
  Str line;
  Bool found = false;
  while (!found && !f.end()) {
    f.getLine(line);
    found = Starts(line, u"= materials =");
  }
  Int index = -1;
  constexpr CChar bitmap[] = u"Original Bitmap:";
  while (found && !f.end()) {
    f.getLine(line);
    if (Contains(line, u"* Index:")) index++;
    if (Int at = TextPosI(line, bitmap); at >= 0 && index >= 0 && index < materials.elms())
      materials[index]->texts[IMPORT_COLOR_MAP] = PSKBitmapName(static_cast<CChar *>(line) + at + Int(sizeof(bitmap) / sizeof(Char)) - 1);
  }
}

Bool ImportPSK(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  if (skeleton) skeleton->del();
  materials.clear();
  part_materials.clear();
  PSKModel m;
  {
    File f;
    ImportBytes bytes;
    if (!f.read(name) || !bytes.read(f) || !ReadPSKModel(bytes, m)) return false;
  }

  Skeleton skel;
  CreatePSKSkeleton(skel, m.bones);
  Memc<Byte> old_to_new;
  skel.sortBones(old_to_new);
  if (mesh) BuildPSKMesh(*mesh, m, skel, old_to_new, part_materials);
  if (ImportWanted(materials)) {
    for (const Str8 &material : m.materials) materials.New().texts[IMPORT_NAME] = material;  // through the 8-bit code page
    ReadPSKSideFile(name, materials);
    Str folder = PathParent(name, 1);
    for (Int i = materials.elms() - 1; i >= 0; i--) materials[i]->fixPaths(folder);
  }
  RemoveNubBones(mesh, skel, {});
  if (mesh) {
    mesh->mirrorXSwapYZ();
    mesh->skeleton(&skel);  // the bone map names the skeleton's bones
    mesh->skeleton(nullptr);
  }
  if (skeleton) {
    *skeleton = skel;
    skeleton->rightToLeft();
    skeleton->setBoneTypes();
    skeleton->setBoneShapes();
  }
  return true;
}
}  // namespace XN
