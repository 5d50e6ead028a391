#pragma once
// A writer of small COLLADA documents for tests: each helper gives the text of one element (or
// of a few), so a document is a few nested calls. DaeDocument wraps libraries in the root.
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace XNTest {
inline std::string DaeElement(const std::string &name, const std::string &attributes, const std::string &body = {}) {
  std::string out = "<" + name + (attributes.empty() ? "" : " " + attributes);
  return body.empty() ? out + "/>\n" : out + ">" + body + "</" + name + ">\n";
}
template <typename T> std::string DaeList(const std::vector<T> &values) {
  std::string out;
  for (const T &v : values) {
    if (!out.empty()) out += ' ';
    if constexpr (std::is_floating_point_v<T>) {
      char text[32];
      std::snprintf(text, sizeof(text), "%.9g", double(v));
      out += text;
    } else {
      out += std::to_string(v);
    }
  }
  return out;
}

// A source of floats read stride at a time; a source of names.
inline std::string DaeSource(const std::string &id, const std::vector<float> &values, int stride) {
  return DaeElement("source", "id=\"" + id + "\"",
                    DaeElement("float_array", "id=\"" + id + "-array\" count=\"" + std::to_string(values.size()) + "\"", DaeList(values)) +
                        DaeElement("technique_common", "",
                                   DaeElement("accessor", "source=\"#" + id + "-array\" stride=\"" + std::to_string(stride) + "\"")));
}
inline std::string DaeNames(const std::string &id, const std::vector<std::string> &names) {
  std::string list;
  for (const std::string &n : names) list += (list.empty() ? "" : " ") + n;
  return DaeElement("source", "id=\"" + id + "\"",
                    DaeElement("Name_array", "id=\"" + id + "-array\" count=\"" + std::to_string(names.size()) + "\"", list) +
                        DaeElement("technique_common", "", DaeElement("accessor", "stride=\"1\"")));
}
inline std::string DaeInput(const std::string &semantic, const std::string &source, int offset = -1, int set = -1) {
  std::string attributes = "semantic=\"" + semantic + "\" source=\"#" + source + "\"";
  if (offset >= 0) attributes += " offset=\"" + std::to_string(offset) + "\"";
  if (set >= 0) attributes += " set=\"" + std::to_string(set) + "\"";
  return DaeElement("input", attributes);
}

// Primitive elements: kind "triangles" or "polylist" with one "p" (and "vcount"), "polygons"
// with one "p" per list.
inline std::string DaeTriangles(const std::string &material, const std::string &inputs, const std::vector<long long> &p) {
  return DaeElement("triangles", "material=\"" + material + "\"", inputs + DaeElement("p", "", DaeList(p)));
}
inline std::string DaePolylist(const std::string &material, const std::string &inputs, const std::vector<long long> &vcount,
                               const std::vector<long long> &p) {
  return DaeElement("polylist", "material=\"" + material + "\"", inputs + DaeElement("vcount", "", DaeList(vcount)) + DaeElement("p", "", DaeList(p)));
}
inline std::string DaePolygons(const std::string &material, const std::string &inputs, const std::vector<std::vector<long long>> &lists) {
  std::string body = inputs;
  for (const auto &p : lists) body += DaeElement("p", "", DaeList(p));
  return DaeElement("polygons", "material=\"" + material + "\"", body);
}
// A geometry of one mesh: its sources, a vertices record "<id>-vertices" of the POSITION source
// "<id>-positions" (which the sources must hold), and the primitives.
inline std::string DaeGeometry(const std::string &id, const std::string &name, const std::string &sources, const std::string &primitives) {
  return DaeElement("geometry", "id=\"" + id + "\" name=\"" + name + "\"",
                    DaeElement("mesh", "",
                               sources + DaeElement("vertices", "id=\"" + id + "-vertices\"", DaeInput("POSITION", id + "-positions")) + primitives));
}

inline std::string DaeBindings(const std::vector<std::pair<std::string, std::string>> &bindings) {
  if (bindings.empty()) return {};
  std::string list;
  for (const auto &[symbol, target] : bindings) list += DaeElement("instance_material", "symbol=\"" + symbol + "\" target=\"#" + target + "\"");
  return DaeElement("bind_material", "", DaeElement("technique_common", "", list));
}
inline std::string DaeInstanceGeometry(const std::string &url, const std::vector<std::pair<std::string, std::string>> &bindings = {}) {
  return DaeElement("instance_geometry", "url=\"#" + url + "\"", DaeBindings(bindings));
}
inline std::string DaeInstanceController(const std::string &url, const std::vector<std::pair<std::string, std::string>> &bindings = {}) {
  return DaeElement("instance_controller", "url=\"#" + url + "\"", DaeBindings(bindings));
}
// A node; attributes such as id="a" name="a" sid="a" type="JOINT"; body: transforms, instances
// and child nodes in document order.
inline std::string DaeNode(const std::string &attributes, const std::string &body = {}) { return DaeElement("node", attributes, body); }
inline std::string DaeValues(const std::string &name, const std::vector<float> &values) { return DaeElement(name, "", DaeList(values)); }

// A controller with one skin of geometry: joint names, inverse binds (16 values per joint),
// weights, and per vertex its (joint, weight index) pairs.
inline std::string DaeSkin(const std::string &id, const std::string &geometry, const std::vector<std::string> &joints,
                           const std::vector<float> &inverse_binds, const std::vector<float> &weights, const std::vector<long long> &vcount,
                           const std::vector<long long> &v) {
  std::string joints_id = id + "-joints", binds_id = id + "-binds", weights_id = id + "-weights";
  return DaeElement(
      "controller", "id=\"" + id + "\"",
      DaeElement("skin", "source=\"#" + geometry + "\"",
                 DaeValues("bind_shape_matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}) + DaeNames(joints_id, joints) +
                     DaeSource(binds_id, inverse_binds, 16) + DaeSource(weights_id, weights, 1) +
                     DaeElement("joints", "", DaeInput("JOINT", joints_id) + DaeInput("INV_BIND_MATRIX", binds_id)) +
                     DaeElement("vertex_weights", "count=\"" + std::to_string(vcount.size()) + "\"",
                                DaeInput("JOINT", joints_id, 0) + DaeInput("WEIGHT", weights_id, 1) + DaeElement("vcount", "", DaeList(vcount)) +
                                    DaeElement("v", "", DaeList(v)))));
}

// An animation of one channel: key times and values (stride per key) driving target.
inline std::string DaeAnimation(const std::string &id, const std::string &target, const std::vector<float> &times,
                                const std::vector<float> &values, int stride, const std::string &nested = {}) {
  return DaeElement("animation", "id=\"" + id + "\"",
                    DaeSource(id + "-in", times, 1) + DaeSource(id + "-out", values, stride) +
                        DaeElement("sampler", "id=\"" + id + "-sampler\"", DaeInput("INPUT", id + "-in") + DaeInput("OUTPUT", id + "-out")) +
                        DaeElement("channel", "source=\"#" + id + "-sampler\" target=\"" + target + "\"") + nested);
}

// An effect of the common profile: newparams, then the shading element (e.g. "blinn") with its
// body, the technique's extra body and the effect's own extra body.
inline std::string DaeEffect(const std::string &id, const std::string &newparams, const std::string &shading, const std::string &shading_body,
                             const std::string &technique_extra = {}, const std::string &effect_extra = {}) {
  std::string technique = DaeElement(shading, "", shading_body);
  if (!technique_extra.empty()) technique += DaeElement("extra", "", DaeElement("technique", "profile=\"MAX3D\"", technique_extra));
  std::string body = DaeElement("profile_COMMON", "", newparams + DaeElement("technique", "sid=\"common\"", technique));
  if (!effect_extra.empty()) body += DaeElement("extra", "", DaeElement("technique", "profile=\"MAX3D\"", effect_extra));
  return DaeElement("effect", "id=\"" + id + "\"", body);
}
inline std::string DaeMaterial(const std::string &id, const std::string &name, const std::string &effect) {
  return DaeElement("material", "id=\"" + id + "\" name=\"" + name + "\"", DaeElement("instance_effect", "url=\"#" + effect + "\""));
}

// The libraries of a document, each the text of its children (empty ones left out); asset the
// body of "asset" (none when empty).
struct DaeLibraries {
  std::string asset, images, effects, materials, geometries, controllers, animations, scene, scene_extra;
};
inline std::string DaeDocument(const DaeLibraries &l) {
  std::string body;
  if (!l.asset.empty()) body += DaeElement("asset", "", l.asset);
  auto library = [&](const char *name, const std::string &children) {
    if (!children.empty()) body += DaeElement(name, "", children);
  };
  library("library_images", l.images);
  library("library_effects", l.effects);
  library("library_materials", l.materials);
  library("library_geometries", l.geometries);
  library("library_controllers", l.controllers);
  library("library_animations", l.animations);
  std::string extra = l.scene_extra.empty() ? "" : DaeElement("extra", "", DaeElement("technique", "profile=\"MAX3D\"", l.scene_extra));
  library("library_visual_scenes", DaeElement("visual_scene", "id=\"scene\" name=\"scene\"", l.scene + extra));
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" +
         DaeElement("COLLADA", "xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\"", body);
}
inline std::string DaeUpAxis(const std::string &axis) { return DaeElement("up_axis", "", axis); }
}  // namespace XNTest
