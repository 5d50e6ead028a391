/*
 * Parses a COLLADA XML file into the records of ColladaDocument. ColladaDocument::load walks the
 * libraries under the root in file order, and the Read helpers copy what they need out of the XML
 * tree, which is gone when load returns. References within one mesh, skin, animation or effect are
 * looked up while it is read; those that cross libraries wait as ids until resolve runs at the
 * end, so library order does not matter. Records that others point to are mostly held by
 * unique_ptr, which keeps their addresses fixed while the lists grow. Damaged numbers and missing
 * elements become defaults rather than errors, and the ColladaSource accessors check indexes when
 * values are fetched.
 */
#include "import/ColladaDocument.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "calc/TextValue.h"
#include "file/XmlData.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextEdit.h"

namespace XN {
namespace {
// A word of an element's text as the characters from_chars reads (cut at 63), without a
// leading '+'.
struct ColladaWord {
  char text[64];
  // Both pointers refer to this object's own array, so a copied ColladaWord would still point into
  // the one it was copied from; build it and use it in place. The text has no terminating zero,
  // and end alone bounds it.
  const char *begin = text, *end = text;

  explicit ColladaWord(const Str &word) {
    CChar *s = word;
    Int n = word.length() < Int(sizeof(text)) ? word.length() : Int(sizeof(text)) - 1;
    // Characters outside ASCII become '?', which no number contains, so from_chars stops there
    // instead of meeting a truncated code.
    for (Int i = 0; i < n; i++) text[i] = s[i] < 128 ? char(s[i]) : '?';
    end = text + n;
    // from_chars accepts a leading '-' but not a '+', so "+2.5" has to be handed over as "2.5".
    if (begin < end && *begin == '+') begin++;
  }
};

// The words of an element's text as numbers; a word that is not one reads as 0.
Flt ColladaFloat(const Str &word) {
  ColladaWord w(word);
  Flt value = 0;
  // Only the error is looked at, not where parsing stopped, so a number followed by other
  // characters keeps its numeric start: "1.5x" reads as 1.5. A value too large for Flt is an error
  // and gives 0.
  auto [stop, error] = std::from_chars(w.begin, w.end, value);
  return error == std::errc() ? value : 0;
}
// Like ColladaFloat, but an overflowing number goes to the end of the range with its sign instead
// of to 0. Index 0 would be a valid element, while the extreme value fails the range checks of
// whoever uses it.
Long ColladaLong(const Str &word) {
  ColladaWord w(word);
  Long value = 0;
  auto [stop, error] = std::from_chars(w.begin, w.end, value);
  if (error == std::errc::result_out_of_range) return w.begin < w.end && *w.begin == '-' ? LONG_MIN : LONG_MAX;  // outside every list
  return error == std::errc() ? value : 0;
}
// The first word of the element as a number; a missing node and an element without text both give
// 0.
Flt ColladaFirstFloat(const XmlNode *node) { return node && node->data.elms() ? ColladaFloat(node->data[0]) : 0; }

std::vector<Flt> ColladaFloats(const XmlNode *node) {
  std::vector<Flt> out;
  if (!node) return out;
  out.reserve(size_t(node->data.elms()));
  for (const Str &word : node->data) out.push_back(ColladaFloat(word));
  return out;
}
std::vector<Long> ColladaLongs(const XmlNode *node) {
  std::vector<Long> out;
  if (!node) return out;
  out.reserve(size_t(node->data.elms()));
  for (const Str &word : node->data) out.push_back(ColladaLong(word));
  return out;
}
// The first three values (missing ones 0).
Vec ColladaVec(const XmlNode *node) {
  std::vector<Flt> v = ColladaFloats(node);
  // Pads a short list with zeros and drops anything beyond three, so the three reads below are
  // always inside the vector.
  v.resize(3);
  return Vec(v[0], v[1], v[2]);
}

// A null node gives null, so look-ups can be chained without a test at each level; only the end
// result needs checking.
XmlNode *ColladaChild(XmlNode *node, CChar8 *name, Int i = 0) { return node ? node->findNode(Str(name), i) : nullptr; }
XmlNode *ColladaPath(XmlNode *node, CChar8 *a, CChar8 *b) { return ColladaChild(ColladaChild(node, a), b); }
// Returns a reference, either into the XML tree or to the shared empty string. A missing attribute
// therefore looks the same as an empty one, and callers that must tell them apart have to use
// findParam, as load does for the unit. The reference must not outlive the XML tree.
const Str &ColladaAttribute(XmlNode *node, CChar8 *name) {
  static const Str none;
  XmlParam *p = node ? node->findParam(Str(name)) : nullptr;
  return p ? p->value : none;
}
// A reference without its leading '#'.
Str ColladaReference(XmlNode *node, CChar8 *name) {
  Str s = ColladaAttribute(node, name);
  if (s.length() && s[0] == '#') s.remove(0, 1);
  return s;
}
// Joins the words with single spaces, since the XML reader has split the text. Runs of white space
// in the original come out as one space.
Str ColladaText(const XmlNode *node) {
  Str s;
  if (node)
    for (Int i = 0; i < node->data.elms(); i++) {
      if (i) s += ' ';
      s += node->data[i];
    }
  return s;
}
// Compare gives 0 for equal texts, hence the negation. Letter case is ignored, for element names
// as well as for values.
Bool ColladaIs(const Str &a, CChar8 *b) { return !Compare(a, b); }

// The names stand in the order of the ColladaSemantic values from COLLADA_INPUT = 1 on, so the
// position plus one is the enum value: "POSITION" is at 4 and gives COLLADA_POSITION = 5. Adding a
// semantic means extending both at the same place.
Int ColladaSemanticOf(const Str &text) {
  static CChar8 *const names[] = {"INPUT", "OUTPUT", "INTERPOLATION", "VERTEX", "POSITION", "NORMAL", "TEXCOORD", "JOINT", "WEIGHT", "INV_BIND_MATRIX"};
  for (Int i = 0; i < Int(std::size(names)); i++)
    if (ColladaIs(text, names[i])) return i + 1;
  return COLLADA_OTHER;
}

// The target kind of a channel's last target component, -1 for one the importer does not use.
Int ColladaTargetOf(const Str &text) {
  static const struct {
    CChar8 *text;
    Int target;
  } rows[] = {
      {"transform", COLLADA_MATRIX},          {"matrix", COLLADA_MATRIX},
      {"translation", COLLADA_TRANSLATION},   {"translation.X", COLLADA_TRANSLATION_X},
      {"translate.X", COLLADA_TRANSLATION_X}, {"transform(3)(0)", COLLADA_TRANSLATION_X},
      {"translation.Y", COLLADA_TRANSLATION_Y}, {"translate.Y", COLLADA_TRANSLATION_Y},
      {"transform(3)(1)", COLLADA_TRANSLATION_Y}, {"translation.Z", COLLADA_TRANSLATION_Z},
      {"translate.Z", COLLADA_TRANSLATION_Z}, {"transform(3)(2)", COLLADA_TRANSLATION_Z},
      {"RotX.ANGLE", COLLADA_ANGLE_X},        {"RotateX.ANGLE", COLLADA_ANGLE_X},
      {"rotationX.ANGLE", COLLADA_ANGLE_X},   {"RotY.ANGLE", COLLADA_ANGLE_Y},
      {"RotateY.ANGLE", COLLADA_ANGLE_Y},     {"rotationY.ANGLE", COLLADA_ANGLE_Y},
      {"RotZ.ANGLE", COLLADA_ANGLE_Z},        {"RotateZ.ANGLE", COLLADA_ANGLE_Z},
      {"rotationZ.ANGLE", COLLADA_ANGLE_Z},   {"scale", COLLADA_SCALE},
  };
  // The whole component must match apart from letter case; there is no prefix matching, so each
  // accepted spelling needs its own row.
  for (const auto &row : rows)
    if (ColladaIs(text, row.text)) return row.target;
  return -1;
}

// Searching from the back makes the last source win when ids repeat. The result points to the heap
// record and stays valid when the list that owns it is moved.
const ColladaSource *ColladaFindSource(const std::vector<std::unique_ptr<ColladaSource>> &sources, const Str &id) {
  for (size_t i = sources.size(); i-- > 0;)
    if (!Compare(sources[i]->id, id)) return sources[i].get();
  return nullptr;
}

std::unique_ptr<ColladaSource> ColladaReadSource(XmlNode &node) {
  auto s = std::make_unique<ColladaSource>();
  s->id = ColladaAttribute(&node, "id");
  s->floats = ColladaFloats(ColladaChild(&node, "float_array"));
  if (XmlNode *names = ColladaChild(&node, "name_array"))
    for (const Str &word : names->data) s->names.push_back(Str8(word));
  // A missing accessor or stride attribute reads as 0 and is raised to 1 below. The vec, vec2 and
  // matrix accessors divide by the stride, so it must never be 0, and the upper limit keeps index
  // * stride from growing out of hand.
  Long stride = ColladaLong(ColladaAttribute(ColladaPath(&node, "technique_common", "accessor"), "stride"));
  s->stride = stride < 1 ? 1 : stride > 1 << 20 ? 1 << 20 : Int(stride);
  return s;
}

// The "input" children of node, their sources found among sources (and a VERTEX input's
// record among vertices).
std::vector<ColladaInput> ColladaReadInputs(XmlNode &node, const std::vector<std::unique_ptr<ColladaSource>> &sources,
                                            const std::vector<std::unique_ptr<ColladaVertices>> *vertices) {
  // Kept in document order, because ColladaFirstInput picks the first input of a semantic.
  std::vector<ColladaInput> inputs;
  for (XmlNode &child : node.nodes) {
    if (!ColladaIs(child.name, "input")) continue;
    ColladaInput &in = inputs.emplace_back();
    in.semantic = ColladaSemanticOf(ColladaAttribute(&child, "semantic"));
    Long offset = ColladaLong(ColladaAttribute(&child, "offset")), set = ColladaLong(ColladaAttribute(&child, "set"));
    in.offset = offset < 0 || offset > 1 << 20 ? -1 : Int(offset);  // -1 reads nothing
    in.set = set < INT_MIN || set > INT_MAX ? -1 : Int(set);
    Str source = ColladaReference(&child, "source");
    // Stays null when no source has the id. That is the usual case for a VERTEX input, whose
    // reference names a "vertices" element, looked up next.
    in.source = ColladaFindSource(sources, source);
    // Only primitives pass a vertices list; the inputs of "vertices", skins and samplers pass null
    // and keep in.vertices null.
    if (in.semantic == COLLADA_VERTEX && vertices)
      for (size_t i = vertices->size(); i-- > 0;)
        if (!Compare((*vertices)[i]->id, source)) {
          in.vertices = (*vertices)[i].get();
          break;
        }
  }
  return inputs;
}

// The result points into the given vector and dies with it or when it reallocates. Callers with a
// local vector take only the source pointer from it; ColladaReadSkin keeps the pointer itself, but
// into a vector the skin owns.
const ColladaInput *ColladaFirstInput(const std::vector<ColladaInput> &inputs, Int semantic) {
  for (const ColladaInput &in : inputs)
    if (in.semantic == semantic) return &in;
  return nullptr;
}

// Makes three passes over the children: sources, then the vertices that refer to sources, then the
// primitives that refer to both. The mesh is returned by value, yet the pointers in its inputs
// hold because sources and vertices live on the heap.
ColladaMesh ColladaReadMesh(XmlNode &node) {
  ColladaMesh mesh;
  // Sources and vertices first, so the primitives' inputs find them wherever they stand.
  for (XmlNode &child : node.nodes)
    if (ColladaIs(child.name, "source")) mesh.sources.push_back(ColladaReadSource(child));
  for (XmlNode &child : node.nodes)
    if (ColladaIs(child.name, "vertices")) {
      auto v = std::make_unique<ColladaVertices>();
      v->id = ColladaAttribute(&child, "id");
      v->inputs = ColladaReadInputs(child, mesh.sources, nullptr);
      mesh.vertices.push_back(std::move(v));
    }
  for (XmlNode &child : node.nodes) {
    ColladaPrimitive p;
    if (ColladaIs(child.name, "triangles"))
      p.kind = ColladaPrimitive::TRIANGLES;
    else if (ColladaIs(child.name, "polylist"))
      p.kind = ColladaPrimitive::POLYLIST;
    else if (ColladaIs(child.name, "polygons"))
      p.kind = ColladaPrimitive::POLYGONS;
    else
      continue;
    p.material = ColladaAttribute(&child, "material");
    p.inputs = ColladaReadInputs(child, mesh.sources, &mesh.vertices);
    if (p.kind == ColladaPrimitive::POLYGONS) {
      for (XmlNode &list : child.nodes)
        if (ColladaIs(list.name, "p")) {
          // Each "p" is one polygon, and its index count is the only record of where it ends in
          // the joined list. Two lists of 12 and 16 indexes give counts 12, 16 and 28 indexes in
          // all.
          std::vector<Long> indexes = ColladaLongs(&list);
          p.counts.push_back(Long(indexes.size()));
          p.indexes.insert(p.indexes.end(), indexes.begin(), indexes.end());
        }
    } else {
      // Triangles and polylists take a single "p". Triangles leave counts empty, as their corner
      // count is fixed.
      p.indexes = ColladaLongs(ColladaChild(&child, "p"));
      if (p.kind == ColladaPrimitive::POLYLIST) p.counts = ColladaLongs(ColladaChild(&child, "vcount"));
    }
    (p.kind == ColladaPrimitive::TRIANGLES ? mesh.triangles : p.kind == ColladaPrimitive::POLYLIST ? mesh.polylists : mesh.polygons).push_back(std::move(p));
  }
  return mesh;
}

std::unique_ptr<ColladaSkin> ColladaReadSkin(XmlNode &node) {
  auto skin = std::make_unique<ColladaSkin>();
  // Only the id is stored here, as the geometry may not have been read yet; resolve sets the
  // pointer.
  skin->geometry_id = ColladaReference(&node, "source");
  if (XmlNode *bind = ColladaChild(&node, "bind_shape_matrix")) {
    std::vector<Flt> values = ColladaFloats(bind);
    // Missing values become 0, which guarantees ColladaMatrix the elements it reads. Without a
    // bind_shape_matrix element the identity default stays.
    values.resize(16);
    skin->bind_shape = ColladaMatrix(values.data());
  }
  for (XmlNode &child : node.nodes)
    if (ColladaIs(child.name, "source")) skin->sources.push_back(ColladaReadSource(child));
  if (XmlNode *joints = ColladaChild(&node, "joints")) {
    // These inputs are temporary: only the source pointers are kept, and they point to records
    // owned by skin->sources.
    std::vector<ColladaInput> inputs = ColladaReadInputs(*joints, skin->sources, nullptr);
    if (const ColladaInput *in = ColladaFirstInput(inputs, COLLADA_JOINT)) skin->joint_names = in->source;
    if (const ColladaInput *in = ColladaFirstInput(inputs, COLLADA_INV_BIND_MATRIX)) skin->inverse_binds = in->source;
  }
  if (XmlNode *weights = ColladaChild(&node, "vertex_weights")) {
    skin->weight_inputs = ColladaReadInputs(*weights, skin->sources, nullptr);
    // Both pointers refer to elements of skin->weight_inputs, so that vector must not be changed
    // after this. They are null when the semantic is absent.
    skin->joint_input = ColladaFirstInput(skin->weight_inputs, COLLADA_JOINT);
    skin->weight_input = ColladaFirstInput(skin->weight_inputs, COLLADA_WEIGHT);
    skin->counts = ColladaLongs(ColladaChild(weights, "vcount"));
    skin->influences = ColladaLongs(ColladaChild(weights, "v"));
  }
  return skin;
}

// An image's file name: "%20" made a space, then a leading "file:///", "file://" and "./" (in
// this order, in any letter case, either separator) removed.
Str ColladaImageFile(const Str &text) {
  Str s = XN::Replace(text, Str("%20"), Str(" "));
  auto skip = [&](CChar8 *prefix) {
    Int n = 0;
    while (prefix[n]) n++;
    if (s.length() < n) return;
    for (Int i = 0; i < n; i++) {
      Char a = s[i], b = Char(prefix[i]);
      Bool same = PathSeparator(b) ? PathSeparator(a) : !Compare(Str(a), Str(b));
      if (!same) return;
    }
    s.remove(0, n);
  };
  skip("file:///");
  skip("file://");
  skip("./");
  return s;
}

// A sampler of an animation while it is read: its key times and key values.
struct ColladaSampler {
  Str id;
  // Both point into the sources of the animation being read, so they remain usable in its channels
  // after the samplers are gone.
  const ColladaSource *times = nullptr, *values = nullptr;
};

// Channels find their samplers, and samplers their sources, within the same animation element
// only; a nested animation brings its own. The recursion is as deep as the elements nest.
// last_key_time is shared by all calls and only ever raised.
std::unique_ptr<ColladaAnimation> ColladaReadAnimation(XmlNode &node, Flt &last_key_time) {
  auto a = std::make_unique<ColladaAnimation>();
  a->id = ColladaAttribute(&node, "id");
  for (XmlNode &child : node.nodes)
    if (ColladaIs(child.name, "source")) a->sources.push_back(ColladaReadSource(child));
  // Filled completely before the channels are read, since a channel holds a pointer to an element
  // while it is processed and may stand before its sampler in the file.
  std::vector<ColladaSampler> samplers;
  for (XmlNode &child : node.nodes)
    if (ColladaIs(child.name, "sampler")) {
      ColladaSampler &s = samplers.emplace_back();
      s.id = ColladaAttribute(&child, "id");
      std::vector<ColladaInput> inputs = ColladaReadInputs(child, a->sources, nullptr);
      if (const ColladaInput *in = ColladaFirstInput(inputs, COLLADA_INPUT)) s.times = in->source;
      if (const ColladaInput *in = ColladaFirstInput(inputs, COLLADA_OUTPUT)) s.values = in->source;
    }
  for (XmlNode &child : node.nodes) {
    if (ColladaIs(child.name, "animation")) {
      a->nested.push_back(ColladaReadAnimation(child, last_key_time));
      continue;
    }
    if (!ColladaIs(child.name, "channel")) continue;
    Str sampler = ColladaReference(&child, "source"), target = ColladaAttribute(&child, "target");
    const ColladaSampler *s = nullptr;
    for (size_t i = samplers.size(); i-- > 0 && !s;)
      if (!Compare(samplers[i].id, sampler)) s = &samplers[i];
    // Splits the target at its last '/': "arm/translation.X" gives the node id "arm" and the
    // component "translation.X". Without a slash the index ends at -1, so the whole text is the
    // component and the node id stays empty, which findNode answers with null.
    Int slash = target.length() - 1;
    while (slash >= 0 && target[slash] != '/') slash--;
    Str last;
    for (Int i = slash + 1; i < target.length(); i++) last += target[i];
    Int kind = ColladaTargetOf(last);
    if (!s || !s->times || kind < 0) continue;  // nothing it could animate
    auto c = std::make_unique<ColladaChannel>();
    for (Int i = 0; i < slash; i++) c->node_id += target[i];
    c->times = s->times;
    // Each channel fills just one slot of values. The slot is null when the sampler has no OUTPUT
    // source.
    c->values[kind] = s->values;
    // Only the final key is examined, which relies on key times being in ascending order.
    if (!s->times->floats.empty()) last_key_time = std::max(last_key_time, s->times->floats.back());
    a->channels.push_back(std::move(c));
  }
  return a;
}

// Converts one transform element to a matrix; with any other element name the result is the
// identity.
Matrix ColladaTransform(XmlNode &node) {
  Matrix m = Matrix().identity();
  if (ColladaIs(node.name, "translate")) {
    m.pos = ColladaVec(&node);
  } else if (ColladaIs(node.name, "rotate")) {
    std::vector<Flt> v = ColladaFloats(&node);
    v.resize(4);
    Vec axis(v[0], v[1], v[2]);
    // The fourth value is an angle in degrees, turned into radians here: 90 becomes about 1.5708.
    // An axis of zero length has no direction to turn about and leaves the identity.
    if (axis.normalize() > 0) m.setRotate(axis, v[3] * 0.017453292519943295);
  } else if (ColladaIs(node.name, "scale")) {
    m.setScale(ColladaVec(&node));
  } else if (ColladaIs(node.name, "matrix")) {
    std::vector<Flt> v = ColladaFloats(&node);
    v.resize(16);
    m = ColladaMatrix(v.data());
  }
  return m;
}

ColladaInstance ColladaReadInstance(XmlNode &node) {
  ColladaInstance in;
  in.url = ColladaReference(&node, "url");
  // Without a bind_material the list stays empty, and ColladaDocument::findMaterial then gives -1
  // for every symbol of this instance.
  if (XmlNode *common = ColladaPath(&node, "bind_material", "technique_common"))
    for (XmlNode &m : common->nodes)
      if (ColladaIs(m.name, "instance_material")) in.bindings.emplace_back(ColladaAttribute(&m, "symbol"), ColladaReference(&m, "target"));
  return in;
}

// Reads a node and, recursively, its subtree. A node's address is fixed as soon as it is created,
// so children can take it as their parent before it has been added to any list.
std::unique_ptr<ColladaNode> ColladaReadNode(XmlNode &node, ColladaNode *parent) {
  auto n = std::make_unique<ColladaNode>();
  n->id = ColladaAttribute(&node, "id");
  n->name = ColladaAttribute(&node, "name");
  n->sid = ColladaAttribute(&node, "sid");
  n->joint = ColladaIs(ColladaAttribute(&node, "type"), "JOINT");
  n->parent = parent;
  for (XmlNode &child : node.nodes) {
    if (ColladaIs(child.name, "node")) {
      n->children.push_back(ColladaReadNode(child, n.get()));
    } else if (ColladaIs(child.name, "instance_geometry")) {
      n->geometries.push_back(ColladaReadInstance(child));
    } else if (ColladaIs(child.name, "instance_controller")) {
      n->controllers.push_back(ColladaReadInstance(child));
    } else if (ColladaIs(child.name, "translate") || ColladaIs(child.name, "rotate") || ColladaIs(child.name, "scale") ||
               ColladaIs(child.name, "matrix")) {
      // With a translate of (10, 0, 0) listed before a scale of 2, the point (1, 0, 0) is first
      // scaled to 2 and then moved to 12.
      ColladaTransform(child).mul(n->bind_local, n->bind_local);  // each later transform acts before the earlier ones
    }
  }
  // The world matrix is still the local one at this stage; parents are not included until
  // ColladaWorldMatrices runs.
  n->world = n->current = n->bind_local;
  return n;
}

// The texture attribute of node, taken to the image id of the newparam of that sid.
Str ColladaTexture(XmlNode *node, const ColladaEffect &e) {
  Str texture = ColladaAttribute(node, "texture");
  for (size_t i = e.newparams.size(); i-- > 0;)
    if (!Compare(e.newparams[i].first, texture)) return e.newparams[i].second;
  return texture;
}

std::unique_ptr<ColladaEffect> ColladaReadEffect(XmlNode &node) {
  auto e = std::make_unique<ColladaEffect>();
  e->id = ColladaAttribute(&node, "id");
  e->name = ColladaAttribute(&node, "name");
  if (XmlNode *common = ColladaChild(&node, "profile_COMMON")) {
    // Reads the parameters before the shading, because ColladaTexture searches them. A surface "s"
    // with init_from "img" is stored as (s, img); a sampler "t" whose source is "s" is stored as
    // (t, img); a texture "t" then leads to "img" in one look-up.
    for (XmlNode &param : common->nodes) {
      if (!ColladaIs(param.name, "newparam")) continue;
      Str sid = ColladaAttribute(&param, "sid"), image;
      if (XmlNode *surface = ColladaPath(&param, "surface", "init_from")) {
        image = ColladaText(surface);
      } else if (XmlNode *source = ColladaPath(&param, "sampler2D", "source")) {
        // Only earlier newparams are searched, so a chain naming itself ends without an image.
        Str name = ColladaText(source);
        for (size_t i = e->newparams.size(); i-- > 0;)
          if (!Compare(e->newparams[i].first, name)) {
            image = e->newparams[i].second;
            break;
          }
      }
      e->newparams.emplace_back(sid, image);
    }
    XmlNode *technique = ColladaChild(common, "technique");
    // A "blinn" element is preferred to "phong". With neither of them the colors, maps and extra
    // values all keep their defaults.
    XmlNode *shading = ColladaChild(technique, "blinn");
    if (!shading) shading = ColladaChild(technique, "phong");
    if (shading) {
      if (XmlNode *c = ColladaPath(shading, "specular", "color")) e->specular = ColladaVec(c);
      if (XmlNode *c = ColladaPath(shading, "diffuse", "color")) e->diffuse = ColladaVec(c);
      if (XmlNode *t = ColladaPath(shading, "diffuse", "texture")) e->diffuse_map = ColladaTexture(t, *e);
      if (XmlNode *t = ColladaPath(shading, "transparent", "texture")) e->transparent_map = ColladaTexture(t, *e);
      XmlNode *extra = ColladaPath(technique, "extra", "technique");
      // Two spellings of the specular level are accepted, "spec_level" first. With neither, or
      // without a float inside, specular_level remains -1, which tells an absent level from a
      // written 0.
      XmlNode *level = ColladaChild(extra, "spec_level");
      if (!level) level = ColladaChild(extra, "specularLevel");
      if (XmlNode *f = ColladaChild(level, "float")) e->specular_level = ColladaFirstFloat(f);
      if (XmlNode *t = ColladaChild(level, "texture")) e->specular_map = ColladaTexture(t, *e);
      if (XmlNode *t = ColladaPath(extra, "bump", "texture")) e->bump_map = ColladaTexture(t, *e);
    }
  }
  // This is the effect's own "extra", outside profile_COMMON, so it is read even when there is no
  // common profile. The temporary string lives until the end of the statement, long enough for
  // TextBool to read its characters.
  if (XmlNode *sided = ColladaChild(ColladaPath(&node, "extra", "technique"), "double_sided")) e->double_sided = TextBool(static_cast<CChar *>(ColladaText(sided)));
  return e;
}
}  // namespace

Flt ColladaSource::value(Long index, Int component) const {
  // Checking the index before multiplying keeps huge indexes from overflowing the product. No
  // valid index is lost, since with a stride of at least 1 an index at or past the number of
  // floats lies outside anyway.
  if (index < 0 || index >= Long(floats.size())) return 0;
  // With stride 3, index 2 and component 1 this is float 7.
  Long at = index * stride + component;
  return at >= 0 && at < Long(floats.size()) ? floats[size_t(at)] : 0;
}

Vec ColladaSource::vec(Long index) const {
  // Divides instead of multiplying the index, so even a saturated index cannot overflow. With 9
  // floats and stride 3 the limit is (9 - 3) / 3 = 2: index 2 reads floats 6 to 8 and index 3
  // gives zeros. The size test must come first, as the subtraction is unsigned and would wrap.
  if (index < 0 || floats.size() < 3 || index > Long(floats.size() - 3) / stride) return Vec(0, 0, 0);
  const Flt *v = &floats[size_t(index * stride)];
  return Vec(v[0], v[1], v[2]);
}

Vec2 ColladaSource::vec2(Long index) const {
  // The same limit for two floats: 10 floats with stride 4 allow index (10 - 2) / 4 = 2, which
  // reads floats 8 and 9.
  if (index < 0 || floats.size() < 2 || index > Long(floats.size() - 2) / stride) return Vec2(0, 0);
  const Flt *v = &floats[size_t(index * stride)];
  return Vec2(v[0], v[1]);
}

Bool ColladaSource::matrix(Long index, Matrix &dest) const {
  // Asks for 12 floats, not a full stride, so the last matrix may lack its bottom row: with stride
  // 16, 28 floats hold two matrices, the second in floats 16 to 27.
  if (index < 0 || floats.size() < 12 || index > Long(floats.size() - 12) / stride) return false;
  Flt v[16] = {};
  std::copy_n(&floats[size_t(index * stride)], 12, v);
  dest = ColladaMatrix(v);
  return true;
}

Matrix ColladaMatrix(const Flt *v) {
  // Elements 3, 7 and 11, the last column of the rows, form the position. Elements 12 to 15 are
  // not read.
  return Matrix(Vec(v[0], v[4], v[8]), Vec(v[1], v[5], v[9]), Vec(v[2], v[6], v[10]), Vec(v[3], v[7], v[11]));
}

// Appends to the lists and clears nothing, so it expects a newly constructed document.
Bool ColladaDocument::load(const Str &name) {
  XmlData xml;
  if (!xml.load(name)) return false;
  XmlNode *root = FindNode(xml.nodes, Str("COLLADA"));
  if (!root) return false;
  for (XmlNode &library : root->nodes) {
    if (ColladaIs(library.name, "asset")) {
      // The attribute is tested for first, because a missing one would read as 0 and replace the
      // default unit of 1.
      if (XmlNode *u = ColladaChild(&library, "unit"); u && u->findParam(Str("meter"))) unit = ColladaFloat(ColladaAttribute(u, "meter"));
      Str axis = ColladaText(ColladaChild(&library, "up_axis"));
      // An absent or unknown axis text matches none of the three and leaves up_axis at -1.
      if (ColladaIs(axis, "X_UP")) up_axis = 0;
      if (ColladaIs(axis, "Y_UP")) up_axis = 1;
      if (ColladaIs(axis, "Z_UP")) up_axis = 2;
      continue;
    }
    for (XmlNode &item : library.nodes) {
      if (ColladaIs(library.name, "library_animations") && ColladaIs(item.name, "animation")) {
        animations.push_back(ColladaReadAnimation(item, last_key_time));
      } else if (ColladaIs(library.name, "library_images") && ColladaIs(item.name, "image")) {
        ColladaImage &image = images.emplace_back();
        image.id = ColladaAttribute(&item, "id");
        image.name = ColladaAttribute(&item, "name");
        image.file = ColladaImageFile(ColladaText(ColladaChild(&item, "init_from")));
      } else if (ColladaIs(library.name, "library_materials") && ColladaIs(item.name, "material")) {
        ColladaMaterial &m = materials.emplace_back();
        m.id = ColladaAttribute(&item, "id");
        m.name = ColladaAttribute(&item, "name");
        m.effect_id = ColladaReference(ColladaChild(&item, "instance_effect"), "url");
      } else if (ColladaIs(library.name, "library_effects") && ColladaIs(item.name, "effect")) {
        effects.push_back(ColladaReadEffect(item));
      } else if (ColladaIs(library.name, "library_geometries") && ColladaIs(item.name, "geometry")) {
        auto g = std::make_unique<ColladaGeometry>();
        g->id = ColladaAttribute(&item, "id");
        g->name = ColladaAttribute(&item, "name");
        for (XmlNode &mesh : item.nodes)
          if (ColladaIs(mesh.name, "mesh")) g->meshes.push_back(ColladaReadMesh(mesh));
        geometries.push_back(std::move(g));
      } else if (ColladaIs(library.name, "library_controllers") && ColladaIs(item.name, "controller")) {
        auto c = std::make_unique<ColladaController>();
        c->id = ColladaAttribute(&item, "id");
        for (XmlNode &skin : item.nodes)
          if (ColladaIs(skin.name, "skin")) c->skins.push_back(ColladaReadSkin(skin));
        controllers.push_back(std::move(c));
      } else if (ColladaIs(library.name, "library_visual_scenes") && ColladaIs(item.name, "visual_scene")) {
        auto scene = std::make_unique<ColladaScene>();
        scene->id = ColladaAttribute(&item, "id");
        scene->name = ColladaAttribute(&item, "name");
        for (XmlNode &extra : item.nodes)
          for (XmlNode &technique : extra.nodes)
            if (ColladaIs(extra.name, "extra") && ColladaIs(technique.name, "technique")) {
              if (XmlNode *end = ColladaChild(&technique, "end_time")) end_time = std::max(end_time, ColladaFirstFloat(end));
              if (XmlNode *rate = ColladaChild(&technique, "frame_rate")) frame_rate = ColladaFirstFloat(rate);
            }
        for (XmlNode &node : item.nodes)
          if (ColladaIs(node.name, "node")) scene->nodes.push_back(ColladaReadNode(node, nullptr));
        scenes.push_back(std::move(scene));
      }
    }
  }
  // Has to wait until all libraries are read: a material may stand before its effect, an animation
  // before the scene holding its node, and a controller before its geometry.
  resolve();
  return true;
}

// Turns the stored ids into pointers. Ids without a match leave their pointers null.
void ColladaDocument::resolve() {
  // The search runs forward, so the first effect with the id is taken, unlike the geometry search
  // below, which takes the last.
  for (ColladaMaterial &m : materials)
    for (const auto &e : effects)
      if (!Compare(e->id, m.effect_id)) {
        m.effect = e.get();
        break;
      }
  for (const auto &a : animations) attachChannels(*a);
  for (const auto &c : controllers)
    for (const auto &skin : c->skins)
      for (size_t i = geometries.size(); i-- > 0;)
        if (!Compare(geometries[i]->id, skin->geometry_id)) {
          skin->geometry = geometries[i].get();
          // When several skins name the same geometry, each gets its geometry pointer, but the
          // geometry keeps only the last skin processed.
          geometries[i]->skin = skin.get();
          break;
        }
}

// Attaches an animation's own channels before those of its nested ones, which fixes the order of
// ColladaNode::channels. It must run once only, since a second run would add every channel again.
void ColladaDocument::attachChannels(const ColladaAnimation &animation) {
  for (const auto &c : animation.channels)
    if ((c->node = findNode(c->node_id))) c->node->channels.push_back(c.get());
  for (const auto &nested : animation.nested) attachChannels(*nested);
}

const ColladaImage *ColladaDocument::findImage(const Str &id) const {
  // Returns a pointer into the images vector, valid only while no image is added.
  for (size_t i = images.size(); i-- > 0;)
    if (!Compare(images[i].id, id)) return &images[i];
  return nullptr;
}

Int ColladaDocument::findMaterial(const Str &id) const {
  for (size_t i = materials.size(); i-- > 0;)
    if (!Compare(materials[i].id, id)) return Int(i);
  return -1;
}

Int ColladaDocument::findMaterial(const ColladaInstance &instance, const Str &symbol) const {
  // The last binding of the symbol decides alone: if its material id is unknown the result is -1,
  // and earlier bindings of the same symbol are not tried.
  for (size_t i = instance.bindings.size(); i-- > 0;)
    if (!Compare(instance.bindings[i].first, symbol)) return findMaterial(instance.bindings[i].second);
  return -1;
}

// The last scene is searched first, but within a scene the first match in depth-first order wins.
// The walk cannot be stopped early, so match ignores the nodes after a hit.
ColladaNode *ColladaDocument::findNode(const Str &id) const {
  if (!id.length()) return nullptr;  // nodes without an id are never named
  for (size_t s = scenes.size(); s-- > 0;) {
    ColladaNode *found = nullptr;
    auto match = [&](ColladaNode &n) {
      if (!found && !Compare(n.id, id)) found = &n;
    };
    for (const auto &top : scenes[s]->nodes) EachColladaNode(*top, match);
    if (found) return found;
  }
  return nullptr;
}
}  // namespace XN
