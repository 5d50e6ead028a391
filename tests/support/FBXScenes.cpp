#include "support/FBXScenes.h"

#include <unistd.h>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace XNTest {
namespace {
aiMaterial *FBXSceneMaterial(const char *name, const aiColor3D &diffuse) {
  aiMaterial *m = new aiMaterial();
  aiString text(name);
  m->AddProperty(&text, AI_MATKEY_NAME);
  m->AddProperty(&diffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
  return m;
}

// A mesh of polygons over the given corners (sizes[f] corners for polygon f, taken in turn),
// each polygon's normal its own, texture coordinates (x, y) of the corners.
aiMesh *FBXScenePolygons(const char *name, const std::vector<aiVector3D> &corners, const std::vector<unsigned> &sizes,
                         const std::vector<aiVector3D> &normals, unsigned material) {
  aiMesh *mesh = new aiMesh();
  mesh->mName = name;
  mesh->mPrimitiveTypes = aiPrimitiveType_POLYGON;
  mesh->mMaterialIndex = material;
  mesh->mNumVertices = unsigned(corners.size());
  mesh->mVertices = new aiVector3D[corners.size()];
  mesh->mNormals = new aiVector3D[corners.size()];
  mesh->mTextureCoords[0] = new aiVector3D[corners.size()];
  mesh->mNumUVComponents[0] = 2;
  mesh->mNumFaces = unsigned(sizes.size());
  mesh->mFaces = new aiFace[mesh->mNumFaces];
  for (unsigned f = 0, v = 0; f < mesh->mNumFaces; f++) {
    mesh->mFaces[f].mNumIndices = sizes[f];
    mesh->mFaces[f].mIndices = new unsigned[sizes[f]];
    for (unsigned k = 0; k < sizes[f]; k++, v++) {
      mesh->mFaces[f].mIndices[k] = v;
      mesh->mVertices[v] = corners[v];
      mesh->mNormals[v] = normals[f];
      mesh->mTextureCoords[0][v] = aiVector3D(corners[v].x, corners[v].y, 0);
    }
  }
  return mesh;
}

// A mesh of quads (4 corners a quad, in turn).
aiMesh *FBXSceneQuads(const char *name, const std::vector<aiVector3D> &corners, const std::vector<aiVector3D> &normals, unsigned material) {
  return FBXScenePolygons(name, corners, std::vector<unsigned>(corners.size() / 4, 4), normals, material);
}

aiNode *FBXSceneNode(const char *name, aiNode *parent, const aiMatrix4x4 &transform = aiMatrix4x4()) {
  aiNode *node = new aiNode(name);
  node->mTransformation = transform;
  if (parent) parent->addChildren(1, &node);
  return node;
}

void FBXSceneMeshes(aiScene &scene, const std::vector<aiMesh *> &meshes) {
  scene.mNumMeshes = unsigned(meshes.size());
  scene.mMeshes = new aiMesh *[meshes.size()];
  std::copy(meshes.begin(), meshes.end(), scene.mMeshes);
}

void FBXSceneMaterials(aiScene &scene, std::initializer_list<aiMaterial *> materials) {
  scene.mNumMaterials = unsigned(materials.size());
  scene.mMaterials = new aiMaterial *[materials.size()];
  std::copy(materials.begin(), materials.end(), scene.mMaterials);
}

void FBXSceneNodeMeshes(aiNode &node, unsigned first, unsigned count) {
  node.mNumMeshes = count;
  node.mMeshes = new unsigned[count];
  for (unsigned i = 0; i < count; i++) node.mMeshes[i] = first + i;
}

void BuildFBXCube(aiScene &scene) {
  scene.mRootNode = new aiNode("RootNode");
  aiNode *cube = FBXSceneNode("Cube", scene.mRootNode);
  // Each face's corners counter-clockwise seen from outside.
  const std::vector<aiVector3D> red = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},   // x = 0
                                       {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},   // y = 0
                                       {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};  // z = 0
  const std::vector<aiVector3D> blue = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1},   // x = 1
                                        {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0},   // y = 1
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};  // z = 1
  FBXSceneMeshes(scene, {FBXSceneQuads("CubeRed", red, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, 0),
                         FBXSceneQuads("CubeBlue", blue, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1)});
  FBXSceneNodeMeshes(*cube, 0, 2);
  FBXSceneMaterials(scene, {FBXSceneMaterial("Red", aiColor3D(1, 0, 0)), FBXSceneMaterial("Blue", aiColor3D(0, 0, 1))});
}

aiBone *FBXSceneBone(const char *name, const aiMatrix4x4 &offset, const std::vector<aiVertexWeight> &weights) {
  aiBone *bone = new aiBone();
  bone->mName = name;
  bone->mOffsetMatrix = offset;
  bone->mNumWeights = unsigned(weights.size());
  bone->mWeights = new aiVertexWeight[weights.size()];
  std::copy(weights.begin(), weights.end(), bone->mWeights);
  return bone;
}

// The strip; its bones' nodes rest where the skin binds them, or elsewhere (FBXScene::BoundStrip).
void BuildFBXStrip(aiScene &scene, bool rest_elsewhere) {
  scene.mRootNode = new aiNode("RootNode");
  aiNode *strip = FBXSceneNode("Strip", scene.mRootNode);
  aiMatrix4x4 at0, at1;
  if (rest_elsewhere) {
    aiMatrix4x4 turn;
    aiMatrix4x4::Translation(aiVector3D(0, 0.3f, 0), at0);
    aiMatrix4x4::Translation(aiVector3D(1, 0.5f, 0), at1);
    at1 *= aiMatrix4x4::RotationZ(float(M_PI / 2), turn);
  } else {
    aiMatrix4x4::Translation(aiVector3D(1, 0, 0), at1);
  }
  aiNode *bone0 = FBXSceneNode("Bone0", scene.mRootNode, at0);
  FBXSceneNode("Bone1", bone0, at1);

  std::vector<aiVector3D> corners;
  for (int q = 0; q < 4; q++) {
    float x0 = 0.5f * float(q), x1 = x0 + 0.5f;
    corners.insert(corners.end(), {{x0, 0, 0}, {x1, 0, 0}, {x1, 0.2f, 0}, {x0, 0.2f, 0}});
  }
  aiMesh *mesh = FBXSceneQuads("StripMesh", corners, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, 0);
  std::vector<aiVertexWeight> w0, w1;
  for (unsigned v = 0; v < mesh->mNumVertices; v++) {
    float x = mesh->mVertices[v].x;
    if (x <= 1) w0.push_back(aiVertexWeight(v, x == 1 ? 0.5f : 1));
    if (x >= 1) w1.push_back(aiVertexWeight(v, x == 1 ? 0.5f : 1));
  }
  aiMatrix4x4 back1;
  aiMatrix4x4::Translation(aiVector3D(-1, 0, 0), back1);
  mesh->mNumBones = 2;
  mesh->mBones = new aiBone *[2]{FBXSceneBone("Bone0", aiMatrix4x4(), w0), FBXSceneBone("Bone1", back1, w1)};
  FBXSceneMeshes(scene, {mesh});
  FBXSceneNodeMeshes(*strip, 0, 1);
  FBXSceneMaterials(scene, {FBXSceneMaterial("Skin", aiColor3D(0.8f, 0.6f, 0.4f))});

  aiAnimation *bend = new aiAnimation();
  bend->mName = "Bend";
  bend->mTicksPerSecond = 30;
  bend->mDuration = 30;
  aiNodeAnim *channel = new aiNodeAnim();
  channel->mNodeName = "Bone1";
  const unsigned keys = 31;
  channel->mNumPositionKeys = channel->mNumRotationKeys = channel->mNumScalingKeys = keys;
  channel->mPositionKeys = new aiVectorKey[keys];
  channel->mRotationKeys = new aiQuatKey[keys];
  channel->mScalingKeys = new aiVectorKey[keys];
  // The exporter writes key times as seconds (the duration it takes in ticks).
  for (unsigned k = 0; k < keys; k++) {
    double t = k / 30.0;
    channel->mPositionKeys[k] = aiVectorKey(t, aiVector3D(1, 0, 0));
    channel->mRotationKeys[k] = aiQuatKey(t, aiQuaternion(aiVector3D(0, 0, 1), float(M_PI / 2 * t)));
    channel->mScalingKeys[k] = aiVectorKey(t, aiVector3D(1, 1, 1));
  }
  bend->mNumChannels = 1;
  bend->mChannels = new aiNodeAnim *[1]{channel};
  scene.mNumAnimations = 1;
  scene.mAnimations = new aiAnimation *[1]{bend};
}

void BuildFBXPolygons(aiScene &scene) {
  scene.mRootNode = new aiNode("RootNode");
  aiNode *node = FBXSceneNode("Polygons", scene.mRootNode);
  std::vector<aiMesh *> meshes;
  for (const FBXPolygon &p : FBXScenePolygonList()) {
    std::vector<aiVector3D> corners;
    for (const auto &at : p.outline) {
      const std::array<float, 3> c = FBXPolygonCorner(p, at);
      corners.emplace_back(c[0], c[1], c[2]);
    }
    const aiVector3D u(p.u[0], p.u[1], p.u[2]), v(p.v[0], p.v[1], p.v[2]);
    meshes.push_back(FBXScenePolygons(p.name, corners, {unsigned(corners.size())}, {u ^ v}, 0));
  }
  FBXSceneMeshes(scene, meshes);
  FBXSceneNodeMeshes(*node, 0, scene.mNumMeshes);
  FBXSceneMaterials(scene, {FBXSceneMaterial("Plain", aiColor3D(1, 1, 1))});
}

void BuildFBXGrid(aiScene &scene, int columns, int rows) {
  scene.mRootNode = new aiNode("RootNode");
  aiNode *grid = FBXSceneNode("Grid", scene.mRootNode);
  std::vector<aiVector3D> corners;
  corners.reserve(size_t(columns) * size_t(rows) * 4);
  for (int y = 0; y < rows; y++)
    for (int x = 0; x < columns; x++) {
      float x0 = float(x), y0 = float(y);
      corners.insert(corners.end(), {{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}});
    }
  FBXSceneMeshes(scene, {FBXSceneQuads("GridMesh", corners, std::vector<aiVector3D>(corners.size() / 4, aiVector3D(0, 0, 1)), 0)});
  FBXSceneNodeMeshes(*grid, 0, 1);
  FBXSceneMaterials(scene, {FBXSceneMaterial("Ground", aiColor3D(0.5f, 0.5f, 0.5f))});
}

// The exporter writes every file with the frame rate 24 (its time mode 11); the files here say 30
// (time mode 6), the rate the strip's animation is made at. The mode is the integer after the
// "TimeMode" property's name and three texts: a number at the line's end in ASCII, an 'I' record
// of 4 bytes in binary.
void FBXSceneFrameRate30(std::vector<unsigned char> &file, bool ascii) {
  const std::string name = "TimeMode";
  auto at = std::search(file.begin(), file.end(), name.begin(), name.end());
  if (at == file.end()) throw std::runtime_error("FBX export without a time mode");
  const std::vector<unsigned char> mode = ascii ? std::vector<unsigned char>{'1', '1', '\n'} : std::vector<unsigned char>{'I', 11, 0, 0, 0};
  auto value = std::search(at, std::min(at + 64, file.end()), mode.begin(), mode.end());
  if (value == std::min(at + 64, file.end())) throw std::runtime_error("FBX export with another time mode");
  if (ascii) {
    *value = ' ', value[1] = '6';
  } else {
    value[1] = 6;
  }
}

// The exporter's binary writer (FBX 7.5: records with 8-byte end offsets, counts and lengths)
// leaves out the null record that ends a nested list and writes an animation layer without the
// empty nested list the reader requires, so the library's own reader refuses its files. The
// records are written again with both; the bytes after the top list (the footer) stay.
struct FBXBinaryRecord {
  std::vector<unsigned char> head;  // property count, property bytes' length, name length and name
  std::vector<unsigned char> properties;
  bool nested = false;
  std::vector<FBXBinaryRecord> children;
};
constexpr size_t FBXRecordHead = 25;  // end offset, property count, property bytes, name length

uint64_t FBXReadU64(const std::vector<unsigned char> &file, size_t at) {
  if (at + 8 > file.size()) throw std::runtime_error("FBX export cut short");
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--) v = v << 8 | file[at + size_t(i)];
  return v;
}

size_t FBXReadRecords(const std::vector<unsigned char> &file, size_t at, size_t end, std::vector<FBXBinaryRecord> &out) {
  while (at < end) {
    const uint64_t record_end = FBXReadU64(file, at);
    if (record_end == 0) return at + FBXRecordHead;
    if (record_end > end || record_end <= at || at + FBXRecordHead > file.size()) throw std::runtime_error("FBX export with a bad record");
    FBXBinaryRecord r;
    const size_t name = file[at + 24], properties = size_t(FBXReadU64(file, at + 16)), body = at + FBXRecordHead + name;
    if (body + properties > record_end) throw std::runtime_error("FBX export with a bad record");
    r.head.assign(file.begin() + long(at) + 8, file.begin() + long(body));
    r.properties.assign(file.begin() + long(body), file.begin() + long(body + properties));
    r.nested = body + properties < record_end || std::string(file.begin() + long(at) + 25, file.begin() + long(at + 25 + name)) == "AnimationLayer";
    if (body + properties < record_end) FBXReadRecords(file, body + properties, size_t(record_end), r.children);
    out.push_back(std::move(r));
    at = size_t(record_end);
  }
  return at;
}

void FBXWriteRecord(const FBXBinaryRecord &r, std::vector<unsigned char> &out) {
  const size_t start = out.size();
  out.resize(start + 8);
  out.insert(out.end(), r.head.begin(), r.head.end());
  out.insert(out.end(), r.properties.begin(), r.properties.end());
  if (r.nested) {
    for (const FBXBinaryRecord &c : r.children) FBXWriteRecord(c, out);
    out.insert(out.end(), FBXRecordHead, 0);
  }
  for (size_t i = 0, end = out.size(); i < 8; i++) out[start + i] = (unsigned char)(end >> (8 * i));
}

// The exporter writes each skin cluster's bind matrices from its bone's node as it rests (the
// bone's place, "TransformLink", and its inverse times the mesh's place, "Transform"), so a skin
// bound elsewhere is written into the file afterwards: cluster k (the mesh's bone k) gets binds[k]
// and its inverse (the mesh rests at the origin). A matrix is 16 doubles, column after column.
using FBXMatrixValues = std::array<double, 16>;
struct FBXSceneBinds {
  std::vector<FBXMatrixValues> link, transform;  // by cluster
};
FBXSceneBinds FBXSceneBindValues(const std::vector<aiMatrix4x4> &binds) {
  FBXSceneBinds out;
  for (aiMatrix4x4 m : binds)
    for (std::vector<FBXMatrixValues> *list : {&out.link, &out.transform}) {
      FBXMatrixValues &v = list->emplace_back();
      for (unsigned c = 0; c < 4; c++)
        for (unsigned r = 0; r < 4; r++) v[c * 4 + r] = m[r][c];
      m.Inverse();
    }
  return out;
}

// The bind values of the clusters in the binary records: each "Transform" and "TransformLink"
// record's array replaced in file order, counting them in counts (transform, link).
void FBXSceneBinaryBinds(std::vector<FBXBinaryRecord> &records, const FBXSceneBinds &binds, size_t counts[2]) {
  for (FBXBinaryRecord &r : records) {
    const std::string name(r.head.begin() + 17, r.head.end());
    const bool link = name == "TransformLink";
    if (link || name == "Transform") {
      const std::vector<FBXMatrixValues> &list = link ? binds.link : binds.transform;
      size_t &k = counts[link];
      if (k >= list.size()) throw std::runtime_error("FBX export with more skin clusters than bones bound");
      // One array property: 'd', its count, encoding 0 (plain), its bytes' length, the doubles.
      r.properties = {'d', 16, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0};
      for (double d : list[k++]) {
        unsigned char bytes[8];
        std::memcpy(bytes, &d, 8);
        r.properties.insert(r.properties.end(), bytes, bytes + 8);
      }
      for (size_t i = 0; i < 8; i++) r.head[8 + i] = (unsigned char)(r.properties.size() >> (8 * i));
    }
    FBXSceneBinaryBinds(r.children, binds, counts);
  }
}

// The same in the ASCII form: the "a: " line after each "Transform: *16 {" and
// "TransformLink: *16 {".
void FBXSceneASCIIBinds(std::vector<unsigned char> &file, const FBXSceneBinds &binds) {
  std::string text(file.begin(), file.end());
  for (bool link : {false, true}) {
    const std::string mark = link ? "TransformLink: *16 {" : "Transform: *16 {";
    const std::vector<FBXMatrixValues> &list = link ? binds.link : binds.transform;
    size_t at = 0;
    for (const FBXMatrixValues &values : list) {
      at = text.find(mark, at);
      const size_t from = at == std::string::npos ? at : text.find("a: ", at);
      const size_t to = from == std::string::npos ? from : text.find('\n', from);
      if (to == std::string::npos) throw std::runtime_error("FBX export with fewer skin clusters than bones bound");
      std::string line = "a: ";
      for (double d : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.17g", line.size() > 3 ? "," : "", d);
        line += number;
      }
      text.replace(from, to - from, line);
      at = from;
    }
    if (text.find(mark, at) != std::string::npos) throw std::runtime_error("FBX export with more skin clusters than bones bound");
  }
  file.assign(text.begin(), text.end());
}

// Rewrites the exporter's binary records (the fixes above), with the clusters' bind matrices
// when binds are given.
void FBXSceneBinaryRecords(std::vector<unsigned char> &file, const std::vector<aiMatrix4x4> &binds) {
  constexpr size_t header = 27;  // the magic text, two bytes and the version
  std::vector<FBXBinaryRecord> top;
  const size_t footer = FBXReadRecords(file, header, file.size(), top);
  if (!binds.empty()) {
    size_t counts[2] = {0, 0};
    FBXSceneBinaryBinds(top, FBXSceneBindValues(binds), counts);
    if (counts[0] != binds.size() || counts[1] != binds.size()) throw std::runtime_error("FBX export with fewer skin clusters than bones bound");
  }
  std::vector<unsigned char> out(file.begin(), file.begin() + header);
  for (const FBXBinaryRecord &r : top) FBXWriteRecord(r, out);
  out.insert(out.end(), FBXRecordHead, 0);
  out.insert(out.end(), file.begin() + long(footer), file.end());
  file.swap(out);
}

// The scene written by the exporter into a temporary file (its binary writer needs a file it can
// seek in), read back and removed; binds, when given, are the skin's bind matrices by cluster.
std::vector<unsigned char> FBXSceneExport(const aiScene &scene, bool ascii, const std::vector<aiMatrix4x4> &binds = {}) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("xn_fbx_scene_" + std::to_string(getpid()) + (ascii ? "a.fbx" : "b.fbx"));
  Assimp::Exporter exporter;
  if (exporter.Export(&scene, ascii ? "fbxa" : "fbx", path.string()) != aiReturn_SUCCESS)
    throw std::runtime_error(std::string("FBX export failed: ") + exporter.GetErrorString());
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(path);
  if (!ascii)
    FBXSceneBinaryRecords(file, binds);
  else if (!binds.empty())
    FBXSceneASCIIBinds(file, FBXSceneBindValues(binds));
  FBXSceneFrameRate30(file, ascii);
  return file;
}
}  // namespace

std::vector<unsigned char> FBXSceneFile(FBXScene which, bool ascii) {
  aiScene scene;
  std::vector<aiMatrix4x4> binds;
  if (which == FBXScene::Cube) {
    BuildFBXCube(scene);
  } else if (which == FBXScene::Polygons) {
    BuildFBXPolygons(scene);
  } else {
    BuildFBXStrip(scene, which == FBXScene::BoundStrip);
    if (which == FBXScene::BoundStrip) {
      // Bound as the Strip rests: Bone0 at the origin, Bone1 at (1, 0, 0).
      aiMatrix4x4 at1;
      aiMatrix4x4::Translation(aiVector3D(1, 0, 0), at1);
      binds = {aiMatrix4x4(), at1};
    }
  }
  return FBXSceneExport(scene, ascii, binds);
}

std::vector<unsigned char> FBXGridFile(int columns, int rows) {
  aiScene scene;
  BuildFBXGrid(scene, columns, rows);
  return FBXSceneExport(scene, false);
}
}  // namespace XNTest
