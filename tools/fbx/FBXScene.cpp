// The asset import library's scene turned into the engine's forms: the nodes named by bones or
// animation channels become the skeleton, in the pose the skins bind them in (which may differ
// from the pose the nodes rest in), each mesh placed by its node becomes one part (one
// material each, as the library splits them), each animation a set of bone tracks sampled at its
// keys, each material its colours and textures. The scene's axes are right-handed; the engine's
// are left-handed, so everything is mirrored in x at the end.
#include "FBXScene.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "FBXTriangles.h"
#include "animation/Skeleton.h"
#include "file/File.h"
#include "import/Import.h"
#include "import/ImportSkinned.h"
#include "import/NodeKeys.h"
#include "import/RemoveNubBones.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "string/PathFolders.h"
#include "string/Utf8.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr Int FBXMaxBones = 254;  // bone bytes hold the bone + 1
constexpr Flt FBXDefaultTicks = 25;  // the library's rate for animations that give none
constexpr size_t FBXAhead = 16;  // corners made ahead of their look-up (FBXVertexSet)

Matrix FBXMatrix(const aiMatrix4x4 &m) {
  Matrix out;
  out.x = Vec(m.a1, m.b1, m.c1);
  out.y = Vec(m.a2, m.b2, m.c2);
  out.z = Vec(m.a3, m.b3, m.c3);
  out.pos = Vec(m.a4, m.b4, m.c4);
  return out;
}

Str FBXText(const aiString &text) { return FromUTF8(text.C_Str()); }

// One mesh vertex, compared as its bytes: corners alike in every value become one vertex.
struct FBXVertex {
  Vec pos, nrm;
  Vec2 uv[3];
  VecB4 bones, weights;
};
static_assert(sizeof(FBXVertex) == 56, "FBXVertex is compared as bytes: no padding");

// The vertices of a part, each kept once, found by their bytes' hash (open addressing). The
// slots of a large part do not stay in the processor's caches, so a caller looks up a vertex
// some steps after giving its hash to prefetch.
class FBXVertexSet {
 public:
  // Empty, with room for up to count vertices.
  void clear(size_t count) {
    vertices_.clear();
    vertices_.reserve(count);
    size_t slots = 16;
    while (slots < count + count / 2) slots *= 2;
    slots_.assign(slots, 0);
  }
  // Two multiply chains over alternate 8-byte words, so each is half as long.
  static ULong hash(const FBXVertex &v) {
    ULong words[sizeof v / 8];
    std::memcpy(words, &v, sizeof v);
    ULong a = 0, b = 0x2545F4914F6CDD1Dull;
    for (size_t w = 0; w + 1 < std::size(words); w += 2) {
      a = (a ^ words[w]) * 0x9E3779B97F4A7C15ull;
      b = (b ^ words[w + 1]) * 0xD6E8FEB86659FD93ull;
    }
    if (std::size(words) % 2) a = (a ^ words[std::size(words) - 1]) * 0x9E3779B97F4A7C15ull;
    return (a ^ (b >> 29) ^ b) * 0x9E3779B97F4A7C15ull;
  }
  // Brings the slot where add's search for the hash h starts into the cache.
  void prefetch(ULong h) const { __builtin_prefetch(&slots_[first(h)]); }
  // The index of the vertex alike in every byte, added when there is none; h is its hash.
  Int add(const FBXVertex &v, ULong h) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = first(h);; at = (at + 1) & mask) {
      const Int kept = slots_[at];
      if (!kept) {
        vertices_.push_back(v);
        slots_[at] = Int(vertices_.size());
        return slots_[at] - 1;
      }
      if (!std::memcmp(&vertices_[size_t(kept - 1)], &v, sizeof v)) return kept - 1;
    }
  }
  const std::vector<FBXVertex> &vertices() const { return vertices_; }

 private:
  size_t first(ULong h) const { return size_t(h >> 20) & (slots_.size() - 1); }

  std::vector<FBXVertex> vertices_;
  std::vector<Int> slots_;  // a vertex's index + 1, 0 for an empty slot
};

// Whether two matrices are alike within rounding.
Bool FBXMatrixNear(const Matrix &a, const Matrix &b) {
  const Vec rows_a[] = {a.x, a.y, a.z, a.pos}, rows_b[] = {b.x, b.y, b.z, b.pos};
  for (Int r = 0; r < 4; r++)
    for (Flt Vec::*c : {&Vec::x, &Vec::y, &Vec::z})
      if (std::abs(rows_a[r].*c - rows_b[r].*c) > 1e-5f * (1 + std::abs(rows_a[r].*c))) return false;
  return true;
}

// One node of the scene, in depth-first order (parents first).
struct FBXNode {
  const aiNode *node;
  Int parent;      // index in the list, -1 at the root
  Matrix local, world;  // as it rests
  Matrix bind_local, bind_world;  // in the bind pose
  Int bone = -1;   // its bone in the skeleton, -1 when it is none
};

struct FBXSceneBuild {
  const aiScene &scene;
  std::vector<FBXNode> nodes;
  std::unordered_map<const aiNode *, Int> node_index;
  Skeleton skeleton;

  explicit FBXSceneBuild(const aiScene &s) : scene(s) {
    addNode(scene.mRootNode, -1);
    bindPose();
  }

  void addNode(const aiNode *node, Int parent) {
    FBXNode n{node, parent, FBXMatrix(node->mTransformation), Matrix(), Matrix(), Matrix()};
    if (parent >= 0)
      n.local.mul(nodes[size_t(parent)].world, n.world);
    else
      n.world = n.local;
    const Int self = Int(nodes.size());
    node_index[node] = self;
    nodes.push_back(n);
    for (UInt i = 0; i < node->mNumChildren; i++) addNode(node->mChildren[i], self);
  }

  // The bind pose: a node a skin binds sits where its bind matrix puts it (the place of the node
  // holding the mesh times the inverse of the bone's offset; the first skin naming it counts),
  // every other node rests under its parent's bind place.
  void bindPose() {
    std::vector<Bool> bound(nodes.size(), false);
    for (const FBXNode &holder : nodes)
      for (UInt i = 0; i < holder.node->mNumMeshes; i++) {
        if (holder.node->mMeshes[i] >= scene.mNumMeshes) continue;
        const aiMesh &mesh = *scene.mMeshes[holder.node->mMeshes[i]];
        for (UInt b = 0; b < mesh.mNumBones; b++) {
          const Int n = findNode(mesh.mBones[b]->mName);
          aiMatrix4x4 to_mesh = mesh.mBones[b]->mOffsetMatrix;
          if (n < 0 || bound[size_t(n)] || !std::isnormal(to_mesh.Determinant())) continue;
          to_mesh.Inverse();
          FBXMatrix(to_mesh).mul(holder.world, nodes[size_t(n)].bind_world);
          bound[size_t(n)] = true;
        }
      }
    for (size_t i = 0; i < nodes.size(); i++) {
      FBXNode &n = nodes[i];
      if (!bound[i]) {
        n.bind_local = n.local;
        if (n.parent >= 0)
          n.local.mul(nodes[size_t(n.parent)].bind_world, n.bind_world);
        else
          n.bind_world = n.local;
      } else if (n.parent >= 0) {
        Matrix up = Matrix().identity();
        nodes[size_t(n.parent)].bind_world.inverseNonOrthogonal(up);
        n.bind_world.mul(up, n.bind_local);
      } else {
        n.bind_local = n.bind_world;
      }
    }
  }

  Int findNode(const aiString &name) const {
    const aiNode *node = scene.mRootNode->FindNode(name);
    auto it = node ? node_index.find(node) : node_index.end();
    return it == node_index.end() ? -1 : it->second;
  }

  // The nodes named by a mesh's bones or an animation's channels are bones; each bone's parent
  // is the nearest bone above it. False beyond FBXMaxBones.
  Bool buildSkeleton() {
    std::vector<Bool> marked(nodes.size(), false);
    for (UInt m = 0; m < scene.mNumMeshes; m++)
      for (UInt b = 0; b < scene.mMeshes[m]->mNumBones; b++)
        if (Int n = findNode(scene.mMeshes[m]->mBones[b]->mName); n >= 0) marked[size_t(n)] = true;
    for (UInt a = 0; a < scene.mNumAnimations; a++)
      for (UInt c = 0; c < scene.mAnimations[a]->mNumChannels; c++)
        if (Int n = findNode(scene.mAnimations[a]->mChannels[c]->mNodeName); n >= 0) marked[size_t(n)] = true;
    Int count = Int(std::count(marked.begin(), marked.end(), true));
    if (count > FBXMaxBones) return false;
    skeleton.bones.setNum(count);
    Int next = 0;
    for (size_t i = 0; i < nodes.size(); i++) {
      if (!marked[i]) continue;
      FBXNode &n = nodes[i];
      n.bone = next++;
      SkelBone &bone = skeleton.bones[n.bone];
      bone.setName(Str8(FBXText(n.node->mName)));
      bone.pos = n.bind_world.pos;
      bone.dir = n.bind_world.x;
      bone.perp = n.bind_world.y;
      bone.fix();
      bone.parent = SkelNoBone;
      for (Int up = n.parent; up >= 0; up = nodes[size_t(up)].parent)
        if (nodes[size_t(up)].bone >= 0) {
          bone.parent = Byte(nodes[size_t(up)].bone);
          break;
        }
    }
    skeleton.setBoneLengths();
    return true;
  }

  // The node's local matrix at time (ticks) from its channel: positions and scales blended
  // linearly, rotations spherically, each holding its end keys outside them.
  static Matrix evaluate(const aiNodeAnim &channel, double time) {
    auto span = [time](const auto *keys, UInt count, auto blend) {
      using Value = decltype(keys[0].mValue);
      if (!count) return Value();
      if (time <= keys[0].mTime) return keys[0].mValue;
      if (time >= keys[count - 1].mTime) return keys[count - 1].mValue;
      UInt b = UInt(std::upper_bound(keys, keys + count, time, [](double t, const auto &k) { return t < k.mTime; }) - keys);
      b = std::clamp(b, 1u, count - 1);
      const auto &ka = keys[b - 1], &kb = keys[b];
      double d = kb.mTime - ka.mTime;
      return blend(ka.mValue, kb.mValue, d > 0 ? std::clamp(Flt((time - ka.mTime) / d), 0.0f, 1.0f) : 0.0f);
    };
    auto lerp = [](const aiVector3D &a, const aiVector3D &b, Flt f) { return a + (b - a) * f; };
    aiVector3D pos = span(channel.mPositionKeys, channel.mNumPositionKeys, lerp);
    aiVector3D scale = channel.mNumScalingKeys ? span(channel.mScalingKeys, channel.mNumScalingKeys, lerp) : aiVector3D(1, 1, 1);
    aiQuaternion rot = span(channel.mRotationKeys, channel.mNumRotationKeys, [](const aiQuaternion &a, const aiQuaternion &b, Flt f) {
      aiQuaternion out;
      aiQuaternion::Interpolate(out, a, b, f);
      return out.Normalize();
    });
    return FBXMatrix(aiMatrix4x4(scale, rot, pos));
  }

  // The track of node's bone keyed at times (ticks, a tick seconds long), its local matrix at a
  // time given by current, against the bind pose.
  template <typename Current> void addTrack(Animation &animation, const FBXNode &node, std::vector<double> &times, double tick, Current current) const {
    const SkelBone &bone = skeleton.bones[node.bone];
    AnimBone &track = animation.bones.New();
    track.set(bone.name);
    const NodeKeyBasis basis(node.bind_local, node.bind_world,
                             node.parent >= 0 ? Matrix3(nodes[size_t(node.parent)].bind_world) : Matrix3().identity(), skeleton, bone);
    basis.keysAt(track.keys, times, tick, current);
  }

  // One ImportAnimation per animation: a track per bone with a channel, keyed at the union of
  // its channel's key times, and one of a single key for each other bone that rests elsewhere
  // than bound (the scene keeps it at rest while the animation plays); the frame rate the
  // library gives and the length of its duration.
  void buildAnimations(Memp<ImportAnimation> animations) const {
    std::vector<Bool> keyed(nodes.size());
    std::vector<double> times;
    for (UInt a = 0; a < scene.mNumAnimations; a++) {
      const aiAnimation &source = *scene.mAnimations[a];
      ImportAnimation &out = animations.New();
      out.name = FBXText(source.mName);
      out.fps = source.mTicksPerSecond > 0 ? Flt(source.mTicksPerSecond) : 0;
      const double tick = 1 / (source.mTicksPerSecond > 0 ? source.mTicksPerSecond : FBXDefaultTicks);
      keyed.assign(nodes.size(), false);
      for (UInt c = 0; c < source.mNumChannels; c++) {
        const aiNodeAnim &channel = *source.mChannels[c];
        Int n = findNode(channel.mNodeName);
        if (n < 0 || nodes[size_t(n)].bone < 0 || keyed[size_t(n)]) continue;
        keyed[size_t(n)] = true;
        times.clear();
        for (UInt k = 0; k < channel.mNumPositionKeys; k++) times.push_back(channel.mPositionKeys[k].mTime);
        for (UInt k = 0; k < channel.mNumRotationKeys; k++) times.push_back(channel.mRotationKeys[k].mTime);
        for (UInt k = 0; k < channel.mNumScalingKeys; k++) times.push_back(channel.mScalingKeys[k].mTime);
        addTrack(out.animation, nodes[size_t(n)], times, tick, [&](double t) { return evaluate(channel, t); });
      }
      for (size_t n = 0; n < nodes.size(); n++)
        if (nodes[n].bone >= 0 && !keyed[n] && !FBXMatrixNear(nodes[n].local, nodes[n].bind_local)) {
          times.assign(1, 0.0);
          addTrack(out.animation, nodes[n], times, tick, [&](double) { return nodes[n].local; });
        }
      out.animation.setLength(Flt(source.mDuration * tick), false);
    }
  }

  // One part per mesh a node places (its polygons in triangles, FBXTriangles.h), skinned by its
  // bones, with one vertex for every set of corners alike in every value (the library gives
  // one per polygon corner); its material's index in part_materials when wanted.
  void buildMesh(Mesh &mesh, Memp<Int> part_materials) const {
    const Bool want_materials = ImportWanted(part_materials);
    std::vector<std::vector<BoneWeight>> influences;
    std::vector<VecI> faces;
    std::vector<Int> vertex_of, order;
    FBXVertexSet vertices;
    for (const FBXNode &node : nodes)
      for (UInt i = 0; i < node.node->mNumMeshes; i++) {
        if (node.node->mMeshes[i] >= scene.mNumMeshes) continue;
        const aiMesh &source = *scene.mMeshes[node.node->mMeshes[i]];
        FBXTriangles(source, faces);
        if (faces.empty()) continue;
        influences.assign(source.mNumBones ? source.mNumVertices : 0, {});
        for (UInt b = 0; b < source.mNumBones; b++) {
          const aiBone &bone = *source.mBones[b];
          Int n = findNode(bone.mName);
          if (n < 0) continue;
          for (UInt w = 0; w < bone.mNumWeights; w++)
            if (bone.mWeights[w].mVertexId < source.mNumVertices)
              influences[bone.mWeights[w].mVertexId].push_back(BoneWeight{nodes[size_t(n)].bone + 1, bone.mWeights[w].mWeight});
        }
        const Bool skinned = source.mNumBones > 0, normals = source.HasNormals();
        Int uv_sets = 0;
        while (uv_sets < 3 && source.HasTextureCoords(UInt(uv_sets))) uv_sets++;
        const Matrix3 turn = node.world;

        // The part's vertices: the corners in the order the triangles first use them, each
        // becoming the vertex alike in every value. A corner's values are made and its slot
        // prefetched FBXAhead corners before it is looked up.
        vertex_of.assign(source.mNumVertices, -1);
        order.clear();
        for (const VecI &f : faces)
          for (Int c : {f.x, f.y, f.z})
            if (vertex_of[size_t(c)] < 0) vertex_of[size_t(c)] = 0, order.push_back(c);
        vertices.clear(order.size());
        FBXVertex ring[FBXAhead];
        ULong hashes[FBXAhead];
        auto make = [&](size_t i) {
          const size_t c = size_t(order[i]);
          FBXVertex &corner = ring[i % FBXAhead];
          corner = FBXVertex{};
          const aiVector3D &p = source.mVertices[c];
          corner.pos = Vec(p.x, p.y, p.z) * node.world;
          if (normals) {
            const aiVector3D &n = source.mNormals[c];
            corner.nrm = Vec(n.x, n.y, n.z) * turn;
            corner.nrm.normalize();
          }
          for (Int s = 0; s < uv_sets; s++) {
            const aiVector3D &t = source.mTextureCoords[s][c];
            corner.uv[s] = Vec2(t.x, 1 - t.y);
          }
          if (skinned) {
            const std::vector<BoneWeight> &list = influences[c];
            PackBoneWeights(Memp<BoneWeight>(const_cast<BoneWeight *>(list.data()), Int(list.size())), corner.bones, corner.weights, &skeleton);
          }
          hashes[i % FBXAhead] = FBXVertexSet::hash(corner);
          vertices.prefetch(hashes[i % FBXAhead]);
        };
        for (size_t i = 0; i < order.size() && i < FBXAhead; i++) make(i);
        for (size_t i = 0; i < order.size(); i++) {
          vertex_of[size_t(order[i])] = vertices.add(ring[i % FBXAhead], hashes[i % FBXAhead]);
          if (i + FBXAhead < order.size()) make(i + FBXAhead);
        }
        for (VecI &f : faces) f = VecI(vertex_of[size_t(f.x)], vertex_of[size_t(f.y)], vertex_of[size_t(f.z)]);

        const UInt uv_flags[] = {VERTEX_UV0, VERTEX_UV1, VERTEX_UV2};
        UInt flag = VERTEX_POSITION | (normals ? UInt(VERTEX_NORMAL) : 0u) | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u);
        for (Int s = 0; s < uv_sets; s++) flag |= uv_flags[s];
        if (want_materials) part_materials.New() = source.mMaterialIndex < scene.mNumMaterials ? Int(source.mMaterialIndex) : -1;
        MeshPart &part = mesh.parts.emplace_back();
        part.setName(Str8(FBXText(source.mName.length ? source.mName : node.node->mName)));
        MeshBase &b = part.base;
        const std::vector<FBXVertex> &kept = vertices.vertices();
        b.create(Int(kept.size()), 0, Int(faces.size()), 0, flag);
        Vec2 *uvs[] = {b.uv0, b.uv1, b.uv2};
        for (Int v = 0; v < b.vertexCount; v++) {
          const FBXVertex &corner = kept[size_t(v)];
          b.position[v] = corner.pos;
          if (normals) b.normal[v] = corner.nrm;
          for (Int s = 0; s < uv_sets; s++) uvs[s][v] = corner.uv[s];
          if (skinned) b.bones[v] = corner.bones, b.weights[v] = corner.weights;
        }
        std::copy(faces.begin(), faces.end(), b.triVertices);
        if (!normals) b.setNormals();
      }
  }
};

void FBXMaterials(const aiScene &scene, const Str &name, Memp<ImportMaterial> materials) {
  const Str folder = PathParent(name);
  const struct {
    aiTextureType type;
    Int text;
  } maps[] = {{aiTextureType_DIFFUSE, IMPORT_COLOR_MAP},   {aiTextureType_OPACITY, IMPORT_ALPHA_MAP},       {aiTextureType_EMISSIVE, IMPORT_LIGHT_MAP},
              {aiTextureType_NORMALS, IMPORT_NORMAL_MAP},  {aiTextureType_SPECULAR, IMPORT_SPECULAR_MAP},   {aiTextureType_REFLECTION, IMPORT_REFLECTION_MAP},
              {aiTextureType_HEIGHT, IMPORT_SPARE_MAP0}};
  for (UInt i = 0; i < scene.mNumMaterials; i++) {
    const aiMaterial &source = *scene.mMaterials[i];
    ImportMaterial &m = materials.New();
    aiString text;
    if (source.Get(AI_MATKEY_NAME, text) == AI_SUCCESS) m.texts[IMPORT_NAME] = FBXText(text);
    aiColor3D c;
    if (source.Get(AI_MATKEY_COLOR_DIFFUSE, c) == AI_SUCCESS) m.color = Vec4(c.r, c.g, c.b, 1);
    Flt opacity = 1;
    if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) m.color.w = opacity;
    if (source.Get(AI_MATKEY_COLOR_SPECULAR, c) == AI_SUCCESS) m.specular = Vec(c.r, c.g, c.b);
    if (source.Get(AI_MATKEY_COLOR_EMISSIVE, c) == AI_SUCCESS) m.ambient = Vec(c.r, c.g, c.b);
    int two_sided = 0;
    if (source.Get(AI_MATKEY_TWOSIDED, two_sided) == AI_SUCCESS) m.cull = two_sided ? 0 : 1;
    // Textures kept inside the file ("*N") have no file name to give.
    for (const auto &map : maps)
      if (source.GetTextureCount(map.type) && source.GetTexture(map.type, 0, &text) == AI_SUCCESS && text.length && text.data[0] != '*')
        m.texts[map.text] = FBXText(text);
    m.fixPaths(folder);
  }
}
}  // namespace

Bool FBXSceneBlock(const Str &name, UInt flags, File &block) {
  Assimp::Importer importer;
  // Without the pivot helpers every FBX node stays one node, so the bones keep their names. The
  // polygons are split here (FBXTriangles.h): the library's own triangulation step costs more
  // than its reading of the file.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  const aiScene *scene = importer.ReadFile(UnixPathUTF8(name), 0);
  if (!scene || !scene->mRootNode) return false;

  FBXSceneBuild build(*scene);
  Mesh mesh;
  Memc<ImportAnimation> animations;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  const Bool want_mesh = flags & 1, want_skeleton = flags & 2, want_animations = flags & 4, want_parts = flags & 16;
  if ((want_mesh || want_skeleton || want_animations || want_parts) && !build.buildSkeleton()) return false;
  if (want_animations) build.buildAnimations(animations);
  if (want_mesh || want_parts) build.buildMesh(mesh, want_parts ? Memp<Int>(parts) : Memp<Int>());
  if (flags & 8) FBXMaterials(*scene, name, materials);

  Skeleton &built = build.skeleton;
  Memc<Byte> old_to_new;
  built.sortBones(old_to_new);
  mesh.boneRemap(old_to_new);
  Memc<Animation *> tracks;
  for (ImportAnimation &a : animations) tracks.New() = &a.animation;
  RemoveNubBones(&mesh, built, tracks);
  // Into the engine's space before the bones are classified: their sides follow x.
  built.mirrorX();
  built.setBoneTypes();
  mesh.mirrorX();
  mesh.setBox();
  for (ImportAnimation &a : animations) a.animation.mirrorX();
  Skeleton skeleton;
  ImportSkeletonOut(built, &mesh, want_skeleton ? &skeleton : nullptr, nullptr);
  for (ImportAnimation &a : animations) a.animation.setBoneTypes(built, false);

  if (!want_mesh) mesh.del();  // its parts served the part-material indexes only
  block.putVarUInt(0);
  if (!mesh.save(block, nullptr) || !skeleton.save(block)) return false;
  block.putVarUInt(UInt(animations.elms()));
  for (const ImportAnimation &a : animations)
    if (!a.save(block)) return false;
  block.putVarUInt(UInt(materials.elms()));
  for (const ImportMaterial &m : materials)
    if (!m.save(block)) return false;
  block.putVarUInt(UInt(parts.elms()));
  for (Int p : parts) block.putInt(p);
  return block.ok();
}
}  // namespace XN
