#pragma once
// The in-memory model of a COLLADA 1.4 document as the importer reads it (import/ImportCOLLADA.h
// turns it into engine objects): the asset's unit and up axis, images, effects, materials,
// geometries, controllers with skins, animations and visual scenes with their node trees. Only
// the elements the importer uses are read; everything else is passed over.
//
// The document owns every record; records refer to one another by pointer (or by index into the
// list that holds them) once resolved, and those pointers stay valid while the document lives.
// References that name nothing stay null; what depends on them is skipped later. Ids compare
// without regard to case; the look-ups search from the last record back. One thread at a time.
//
// Numbers come from the element texts as the XML reader splits them into words: a word that is
// not a number, and a missing word, reads as 0. Indexes read from "p", "v" and "vcount" are kept
// as written; their users check them against what they index (at both ends).
#include <memory>
#include <vector>

#include "math/Matrix.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
struct XmlNode;

enum ColladaSemantic : Int {
  COLLADA_OTHER = 0,
  COLLADA_INPUT = 1,
  COLLADA_OUTPUT = 2,
  COLLADA_INTERPOLATION = 3,
  COLLADA_VERTEX = 4,
  COLLADA_POSITION = 5,
  COLLADA_NORMAL = 6,
  COLLADA_TEXCOORD = 7,
  COLLADA_JOINT = 8,
  COLLADA_WEIGHT = 9,
  COLLADA_INV_BIND_MATRIX = 10,
};

// What an animation channel drives, chosen by the last '/' component of its target.
enum ColladaTarget : Int {
  COLLADA_MATRIX,         // the whole matrix
  COLLADA_TRANSLATION,    // the translation Vec
  COLLADA_TRANSLATION_X,  // one component of it
  COLLADA_TRANSLATION_Y,
  COLLADA_TRANSLATION_Z,
  COLLADA_ANGLE_X,  // degrees about that axis
  COLLADA_ANGLE_Y,
  COLLADA_ANGLE_Z,
  COLLADA_SCALE,  // uniform: the first value of each key
  COLLADA_TARGETS,
};

struct ColladaSource {
  Str id;
  Int stride = 1;  // at least 1
  std::vector<Flt> floats;
  std::vector<Str8> names;

  // The value at index * stride + component, 0 outside the floats.
  Flt value(Long index, Int component = 0) const;
  // 3 (2) floats from index * stride; zeros when any of them lies outside (a negative index
  // included).
  Vec vec(Long index) const;
  Vec2 vec2(Long index) const;
  // 12 floats from index * stride as a matrix (ColladaMatrix); false, dest untouched, when they
  // do not all lie inside.
  Bool matrix(Long index, Matrix &dest) const;
};

struct ColladaVertices;
struct ColladaInput {
  Int semantic = COLLADA_OTHER;
  Int offset = 0, set = 0;
  const ColladaSource *source = nullptr;      // resolved in the list the input belongs to
  const ColladaVertices *vertices = nullptr;  // a VERTEX input's record of the same mesh
};

struct ColladaVertices {
  Str id;
  std::vector<ColladaInput> inputs;
};

// A "triangles", "polylist" or "polygons" element. Polygons keep their "p" lists one after the
// other, counts holding each list's number of indexes; a polylist's counts are its "vcount"
// (corners per polygon).
struct ColladaPrimitive {
  enum Kind : Int { TRIANGLES, POLYLIST, POLYGONS } kind = TRIANGLES;
  Str material;  // the symbol bound by the instance
  std::vector<ColladaInput> inputs;
  std::vector<Long> indexes;
  std::vector<Long> counts;
};

struct ColladaMesh {
  std::vector<std::unique_ptr<ColladaSource>> sources;
  std::vector<std::unique_ptr<ColladaVertices>> vertices;
  std::vector<ColladaPrimitive> triangles, polylists, polygons;
};

struct ColladaSkin;
struct ColladaGeometry {
  Str id, name;
  std::vector<ColladaMesh> meshes;
  const ColladaSkin *skin = nullptr;  // the skin that uses it
};

struct ColladaSkin {
  Str geometry_id;
  const ColladaGeometry *geometry = nullptr;
  Matrix bind_shape = Matrix().identity();
  std::vector<std::unique_ptr<ColladaSource>> sources;
  const ColladaSource *joint_names = nullptr, *inverse_binds = nullptr;
  // The vertex weights: their inputs (the first JOINT and WEIGHT among them), "vcount" and "v".
  std::vector<ColladaInput> weight_inputs;
  const ColladaInput *joint_input = nullptr, *weight_input = nullptr;
  std::vector<Long> counts, influences;
  std::vector<Byte> joint_map;  // per joint name the joint index of the node it names (0 for none)
};

struct ColladaController {
  Str id;
  std::vector<std::unique_ptr<ColladaSkin>> skins;
};

struct ColladaNode;
struct ColladaChannel {
  Str node_id;
  ColladaNode *node = nullptr;
  const ColladaSource *times = nullptr;
  const ColladaSource *values[COLLADA_TARGETS] = {};
};

struct ColladaAnimation {
  Str id;
  std::vector<std::unique_ptr<ColladaSource>> sources;
  std::vector<std::unique_ptr<ColladaChannel>> channels;
  std::vector<std::unique_ptr<ColladaAnimation>> nested;
};

struct ColladaInstance {
  Str url;  // the geometry or controller id
  std::vector<std::pair<Str, Str>> bindings;  // (symbol, material id)
};

struct ColladaNode {
  Str id, name, sid;
  Bool joint = false;
  Int joint_index = -1;
  ColladaNode *parent = nullptr;
  std::vector<std::unique_ptr<ColladaNode>> children;
  std::vector<ColladaInstance> geometries, controllers;
  std::vector<const ColladaChannel *> channels;  // in the order they were attached
  Matrix bind_local = Matrix().identity();  // the transform list, the last listed acting first
  Matrix world = Matrix().identity();
  Matrix current = Matrix().identity();     // the last evaluation (ColladaEvaluateNode)
};

struct ColladaScene {
  Str id, name;
  std::vector<std::unique_ptr<ColladaNode>> nodes;
};

struct ColladaImage {
  Str id, name, file;
};

struct ColladaEffect {
  Str id, name;
  Bool double_sided = false;
  Str diffuse_map, transparent_map, specular_map, bump_map;  // image ids (or as written)
  Flt specular_level = -1;
  Vec diffuse = Vec(1, 1, 1), specular = Vec(0, 0, 0);
  std::vector<std::pair<Str, Str>> newparams;  // (sid, image id)
};

struct ColladaMaterial {
  Str id, name, effect_id;
  const ColladaEffect *effect = nullptr;
};

struct ColladaDocument {
  Int up_axis = -1;  // 0 X_UP, 1 Y_UP, 2 Z_UP, -1 absent
  Flt unit = 1;
  Flt last_key_time = 0;  // the largest last key time of the channels
  Flt end_time = -1;      // the largest "end_time" of the scenes
  Flt frame_rate = 0;     // the last "frame_rate" read
  std::vector<std::unique_ptr<ColladaAnimation>> animations;
  std::vector<ColladaImage> images;
  std::vector<ColladaMaterial> materials;
  std::vector<std::unique_ptr<ColladaEffect>> effects;
  std::vector<std::unique_ptr<ColladaGeometry>> geometries;
  std::vector<std::unique_ptr<ColladaController>> controllers;
  std::vector<std::unique_ptr<ColladaScene>> scenes;
  std::vector<ColladaNode *> joints;  // by joint index (import/ColladaJoints.cpp)

  // Reads the file and resolves the materials' effects, the channels' nodes and the skins'
  // geometries. False, and nothing read, when the file cannot be read as XML (also when it nests
  // deeper than the XML reader allows) or has no "COLLADA" root element.
  Bool load(const Str &name);

  const ColladaImage *findImage(const Str &id) const;
  Int findMaterial(const Str &id) const;  // the index, -1 for none
  ColladaNode *findNode(const Str &id) const;  // scenes from the last, nodes depth first
  // The material index bound to the symbol: the last binding of that symbol names the material
  // by id; -1 when none does.
  Int findMaterial(const ColladaInstance &instance, const Str &symbol) const;

  // Every node of every scene, parents before children (depth first), or children before their
  // parents.
  template <typename F> void eachNode(F f) const {
    for (const auto &scene : scenes)
      for (const auto &node : scene->nodes) EachColladaNode(*node, f);
  }
  template <typename F> void eachNodeUp(F f) const {
    for (const auto &scene : scenes)
      for (const auto &node : scene->nodes) EachColladaNodeUp(*node, f);
  }

 private:
  void resolve();
  void attachChannels(const ColladaAnimation &animation);
  template <typename F> static void EachColladaNode(ColladaNode &node, F &f) {
    f(node);
    for (const auto &child : node.children) EachColladaNode(*child, f);
  }
  template <typename F> static void EachColladaNodeUp(ColladaNode &node, F &f) {
    for (const auto &child : node.children) EachColladaNodeUp(*child, f);
    f(node);
  }
};

// The matrix of 12 (of 16) row-major values: COLLADA row r gives component r of the x, y and z
// axes and of the position (the engine matrix is the transpose of the 3 x 4 part).
Matrix ColladaMatrix(const Flt *values);
}  // namespace XN
