// The mesh parts of a COLLADA document's instances: one part per primitive element.
#include <algorithm>
#include <cmath>
#include <vector>

#include "animation/Skeleton.h"
#include "import/ColladaBuild.h"
#include "import/ColladaDocument.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/Mesh.h"
#include "import/Import.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// The skinning of one geometry placed by one node.
struct ColladaSkinning {
  // Entry 0 is what bone byte 0 selects, so vertices without a usable influence stay where they
  // are when the matrices are applied.
  Memc<Matrix> matrices;           // 0 the identity, j + 1 joint name j's; empty without a skin
  std::vector<VecB4> bones, weights;  // per position index, from the vertex weights
  Bool influences = false;
  Bool rigid = false;  // every vertex bound whole to rigid_bone
  Byte rigid_bone = 0;
  Bool reverse = false;
};

// The inputs of one primitive element that make vertices.
struct ColladaCorners {
  const ColladaInput *position = nullptr, *normal = nullptr;
  const ColladaInput *uv[3] = {};
  Int uv_offset[3] = {};
  Int position_offset = 0, normal_offset = 0;
  Int stride = 0;  // indexes per corner

  // The first position and the first normal win, while a later texcoord input of the same set
  // replaces the earlier one. Inputs without a source or with a negative offset are passed over,
  // so a pointer kept here can be read through without another check.
  void take(const ColladaInput &in, Int offset, const ColladaInput *texcoords[4], Int texcoord_offsets[4]) {
    if (!in.source || offset < 0) return;
    if (in.semantic == COLLADA_POSITION && !position) position = &in, position_offset = offset;
    if (in.semantic == COLLADA_NORMAL && !normal) normal = &in, normal_offset = offset;
    if (in.semantic == COLLADA_TEXCOORD && in.set >= 0 && in.set < 4) texcoords[in.set] = &in, texcoord_offsets[in.set] = offset;
  }

  // The stride is the largest offset plus one over all inputs, including semantics that are not
  // used, because their indexes still take up room in the list: offsets 0, 1 and 3 give 4. The
  // inputs behind a VERTEX input have no index of their own and share its offset.
  explicit ColladaCorners(const ColladaPrimitive &p) {
    const ColladaInput *texcoords[4] = {};
    Int texcoord_offsets[4] = {};
    for (const ColladaInput &in : p.inputs) {
      stride = std::max(stride, in.offset + 1);
      if (in.semantic == COLLADA_VERTEX && in.vertices)
        for (const ColladaInput &v : in.vertices->inputs) take(v, in.offset, texcoords, texcoord_offsets);
      else
        take(in, in.offset, texcoords, texcoord_offsets);
    }
    // With only sets 0 and 2 present, uv[0] is set 0 and uv[1] is set 2. When all four are present
    // the last is dropped.
    Int sets = 0;  // gaps closed: the sets present become 0, 1, 2
    for (Int s = 0; s < 4 && sets < 3; s++)
      if (texcoords[s]) uv[sets] = texcoords[s], uv_offset[sets++] = texcoord_offsets[s];
  }
};

// One polygon of an element: where its corners start in the index list and how many it has.
struct ColladaPolygon {
  Long first, corners;
};

// The polygons of an element (triangles for "triangles") as far as its indexes reach: a
// polylist polygon whose corners run past the index list ends the element. Polygons of fewer
// than three corners stay, making no triangle.
std::vector<ColladaPolygon> ColladaPolygons(const ColladaPrimitive &p, Int stride) {
  std::vector<ColladaPolygon> polygons;
  Long size = Long(p.indexes.size()), at = 0;
  if (p.kind == ColladaPrimitive::TRIANGLES) {
    // Leftover indexes that don't fill a triangle are ignored: with stride 2, a list of 14 gives
    // two triangles and leaves 2 over.
    for (; at + 3 * stride <= size; at += 3 * stride) polygons.push_back({at, 3});
  } else if (p.kind == ColladaPrimitive::POLYLIST) {
    for (Long count : p.counts) {
      Long n = std::max<Long>(count, 0);
      // Dividing what is left, rather than multiplying n by the stride, keeps a huge count from
      // overflowing. The stride must be above 0, which ColladaBuildPart checks before calling.
      if (n > (size - at) / stride) break;
      polygons.push_back({at, n});
      at += n * stride;
    }
  } else {
    for (Long count : p.counts) {  // each "p" list's own indexes
      // A trailing partial corner is cut off by the division, yet the position moves on by the
      // whole count, so the next polygon still starts at its own first index.
      polygons.push_back({at, count / stride});
      at += count;
    }
  }
  return polygons;
}
}  // namespace

// Needs the joints numbered, the skins' joint maps filled and the world matrices computed. A skin
// with both joint and weight inputs gives per-position influences; anything else is bound rigidly
// to the nearest joint at or above the node, or to nothing if there is none.
static ColladaSkinning ColladaSkinningOf(const ColladaDocument &document, const ColladaGeometry &geometry, const ColladaNode &node,
                                         const Skeleton &skeleton) {
  ColladaSkinning s;
  const ColladaSkin *skin = geometry.skin;
  Int joints = Int(document.joints.size());
  Int negative = 0, positive = 0;
  if (skin && skin->joint_names && skin->inverse_binds) {
    Int names = Int(skin->joint_names->names.size());
    s.matrices.setNum(names + 1);
    s.matrices[0].identity();
    for (Int j = 0; j < names; j++) {
      Matrix &m = s.matrices[j + 1];
      m.identity();
      Int joint = size_t(j) < skin->joint_map.size() ? skin->joint_map[size_t(j)] : 0;
      // Names that matched no node map to 0, so this is met when the document has no joints at
      // all; the matrix then stays the identity.
      if (joint >= joints) continue;
      Matrix inverse_bind = Matrix().identity();
      skin->inverse_binds->matrix(j, inverse_bind);
      // The bind shape applies first, then the inverse bind, then the joint's world matrix, which
      // takes a vertex from the geometry's space to its place in the bind pose.
      skin->bind_shape.mul(inverse_bind, m);
      m.mul(document.joints[size_t(joint)]->world, m);
      (m.det() < 0 ? negative : positive)++;
    }
  }
  // The majority of the joints decides whether the winding turns: 3 mirrored against 2 does, a tie
  // does not. Without a skin both counts are 0 and the node's own determinant decides alone.
  s.reverse = negative > positive;
  if (node.world.det() < 0) s.reverse = !s.reverse;

  if (skin && skin->joint_input && skin->weight_input && skin->joint_input->offset >= 0 && skin->weight_input->offset >= 0) {
    s.influences = true;
    // Here the stride is the numbers per influence, one for each weight input. With stride 2 and
    // counts 2, 1, the first vertex reads from 0 and 2 and the second from 4.
    Long stride = Long(skin->weight_inputs.size()), names = skin->joint_names ? Long(skin->joint_names->names.size()) : 0;
    Long v = Long(skin->influences.size()), base = 0;
    s.bones.assign(skin->counts.size(), VecB4(0, 0, 0, 0));
    // Vertices that the loop never reaches keep full weight on bone 0.
    s.weights.assign(skin->counts.size(), VecB4(255, 0, 0, 0));
    Memc<BoneWeight> list;
    for (size_t i = 0; i < skin->counts.size() && base < v; i++) {
      list.clear();
      for (Long k = 0; k < skin->counts[i] && base < v; k++, base += stride) {
        Long at_joint = base + skin->joint_input->offset, at_weight = base + skin->weight_input->offset;
        if (at_joint >= v || at_weight >= v) {
          base = v;  // "v" ends inside this influence: no more influences
          break;
        }
        Long joint = skin->influences[size_t(at_joint)];
        // Skipping still advances base through the loop header, so the influences after it stay
        // aligned.
        if (joint < -1 || joint >= names) continue;  // -1 is the bind shape itself (bone 0)
        const ColladaSource *w = skin->weight_input->source;
        Flt weight = w ? w->value(skin->influences[size_t(at_weight)]) : 0;
        list.New() = BoneWeight{Int(joint + 1), std::isfinite(weight) ? weight : 0};  // a weight that is no number counts for nothing
      }
      PackBoneWeights(list, s.bones[i], s.weights[i], &skeleton);
    }
    return s;
  }
  for (const ColladaNode *up = &node; up; up = up->parent)
    if (up->joint_index >= 0) {
      s.rigid = true;
      // Bone bytes are joint numbers plus one, 0 meaning no joint. Within the 254 joints that
      // ColladaNumberJoints accepts, the highest index, 253, becomes 254 and fits the byte.
      s.rigid_bone = Byte(up->joint_index + 1);
      break;
    }
  return s;
}

static void ColladaBuildPart(const ColladaDocument &document, const ColladaGeometry &geometry, const ColladaNode &node,
                             const ColladaInstance &instance, const ColladaPrimitive &p, const ColladaSkinning &skinning, Mesh &mesh,
                             Memp<Int> part_materials, Bool want_materials) {
  ColladaCorners in(p);
  // Leaving before mesh.New keeps parts and part_materials in step, since neither gets an entry
  // for an element that makes nothing.
  if (p.indexes.empty() || p.inputs.empty() || !in.position || in.stride <= 0) return;
  std::vector<ColladaPolygon> polygons = ColladaPolygons(p, in.stride);
  Long tris = 0;
  // A polygon of n corners makes n - 2 triangles; the max keeps those with fewer than two corners
  // from lowering the total.
  for (const ColladaPolygon &polygon : polygons) tris += std::max<Long>(polygon.corners - 2, 0);
  // At this limit three vertices per triangle make 1,610,612,736, which still fits a 32-bit Int.
  if (tris > (Long(1) << 29)) return;  // beyond what a part can hold

  MeshPart &part = mesh.New();
  part.setName(Str8(geometry.name));
  if (want_materials) part_materials.New() = document.findMaterial(instance, p.material);
  Bool skinned = skinning.influences || skinning.rigid;
  UInt flag = VERTEX_POSITION | (in.normal ? UInt(VERTEX_NORMAL) : 0u) | (in.uv[0] ? UInt(VERTEX_UV0) : 0u) | (in.uv[1] ? UInt(VERTEX_UV1) : 0u) |
              (in.uv[2] ? UInt(VERTEX_UV2) : 0u) | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u);
  MeshBase &b = part.base;
  b.create(Int(tris * 3), 0, Int(tris), 0, flag);
  Vec2 *uvs[3] = {b.uv0, b.uv1, b.uv2};

  Int vertex = 0;
  // Appends one vertex and returns its number. Every triangle corner gets a vertex of its own,
  // because position, normal and UVs are indexed separately; the weld below joins them again.
  auto corner = [&](const ColladaPolygon &polygon, Long c) {
    const Long *at = &p.indexes[size_t(polygon.first + c * in.stride)];
    Long position = at[in.position_offset];
    b.position[vertex] = in.position->source->vec(position);
    if (b.normal) b.normal[vertex] = in.normal->source->vec(at[in.normal_offset]);
    for (Int s = 0; s < 3; s++)
      if (uvs[s]) uvs[s][vertex] = in.uv[s]->source->vec2(at[in.uv_offset[s]]);
    if (skinned) {
      VecB4 bones(0, 0, 0, 0), weights(255, 0, 0, 0);
      if (skinning.influences) {
        // A position outside the skin's vertex list keeps the default, full weight on bone 0.
        if (position >= 0 && position < Long(skinning.bones.size())) bones = skinning.bones[size_t(position)], weights = skinning.weights[size_t(position)];
      } else {
        bones.x = skinning.rigid_bone;
      }
      b.bones[vertex] = bones;
      b.weights[vertex] = weights;
    }
    return vertex++;
  };
  Int t = 0;
  for (const ColladaPolygon &polygon : polygons)
    for (Long c = 1; c + 1 < polygon.corners; c++) {  // a fan from the first corner
      // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. The fan emits its first corner
      // again for each triangle, matching the tris * 3 vertices created.
      Int v0 = corner(polygon, 0), v1 = corner(polygon, c), v2 = corner(polygon, c + 1);
      b.triVertices[t++] = skinning.reverse ? VecI(v2, v1, v0) : VecI(v0, v1, v2);
    }

  b.removeUnusedVtxs(true);
  // Welding comes before the vertices are moved, so they are compared in the geometry's own
  // coordinates.
  b.weldVtx(0xA00000F2, 3.5e-5f, 0.999f, true);
  if (skinning.influences && skinning.matrices.elms())  // the bone bytes name joint names + 1, as the matrices do
    b.animate(skinning.matrices);
  else
    b.transform(node.world);
  // Until here the bone bytes count the skin's own joint names; joint_map gives each name's number
  // among the document's joints. This has to follow animate, whose matrices are indexed by the old
  // numbering.
  if (skinning.influences && geometry.skin) {
    Memc<Byte> remap;
    for (Byte joint : geometry.skin->joint_map) remap.New() = joint;
    b.boneRemap(remap);
  }
  // Computed last, from the final positions and winding, so they need no transforming themselves.
  if (!b.normal) b.setNormals();
}

static void ColladaBuildGeometry(const ColladaDocument &document, const ColladaGeometry &geometry, const ColladaNode &node,
                                 const ColladaInstance &instance, Mesh &mesh, Memp<Int> part_materials, Bool want_materials,
                                 const Skeleton &skeleton) {
  // Worked out once and shared by all elements of the geometry, as it depends on the skin and the
  // node but not on the element.
  ColladaSkinning skinning = ColladaSkinningOf(document, geometry, node, skeleton);
  for (const ColladaMesh &m : geometry.meshes)
    for (const std::vector<ColladaPrimitive> *list : {&m.triangles, &m.polylists, &m.polygons})
      for (const ColladaPrimitive &p : *list) ColladaBuildPart(document, geometry, node, instance, p, skinning, mesh, part_materials, want_materials);
}

// Parts are appended in node order, and a geometry placed by several nodes is built again for
// each, with that node's transform baked in.
void ColladaBuildMesh(ColladaDocument &document, Mesh &mesh, Memp<Int> part_materials, const Skeleton &skeleton) {
  Bool want_materials = ImportWanted(part_materials);
  document.eachNode([&](ColladaNode &node) {
    for (const ColladaInstance &instance : node.geometries)
      for (const auto &g : document.geometries)
        if (!Compare(g->id, instance.url)) ColladaBuildGeometry(document, *g, node, instance, mesh, part_materials, want_materials, skeleton);
    for (const ColladaInstance &instance : node.controllers)
      for (const auto &c : document.controllers)
        if (!Compare(c->id, instance.url))
          for (const auto &skin : c->skins)
            if (skin->geometry) ColladaBuildGeometry(document, *skin->geometry, node, instance, mesh, part_materials, want_materials, skeleton);
  });
  // Turns v to the engine's direction, (u, v) to (u, -v), once over the whole mesh after the last
  // part is in.
  for (Byte set = 0; set < 4; set++) mesh.texScale(Vec2(1, -1), set);
  mesh.setBox();
}
}  // namespace XN
