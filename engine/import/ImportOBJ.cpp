#include "import/ImportOBJ.h"

#include <charconv>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "import/Import.h"
#include "import/ImportText.h"
#include "import/ObjFaces.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"
#include "string/Concat.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// What is read so far.
struct ObjState {
  std::vector<Vec> positions, normals;
  std::vector<Vec2> uvs;
  ObjFaces faces;
  std::vector<ObjGroup> groups;
  std::vector<ObjCorner> corners;  // of the face being read
  Int material = -1;
  Bool modo = false;
};
}  // namespace

static Bool ObjBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
static void ObjSkipBlanks(const char *&s, const char *e) {
  while (s < e && ObjBlank(*s)) s++;
}

// The next number of the line; 0 for a word that is not one (which is stepped over).
static Flt ObjFloat(const char *&s, const char *e) {
  ObjSkipBlanks(s, e);
  if (s < e && *s == '+') s++;
  Flt value = 0;
  auto [end, error] = std::from_chars(s, e, value);
  if (error == std::errc::invalid_argument) {
    while (s < e && !ObjBlank(*s)) s++;
    return 0;
  }
  s = end;
  return error == std::errc() ? value : 0;
}

// The next whole number of the line: false (nothing read) when there is none. A number too
// large for a Long comes back as LLONG_MAX or LLONG_MIN, beyond every list.
static Bool ObjNumber(const char *&s, const char *e, Long &n) {
  const char *at = s;
  ObjSkipBlanks(at, e);
  Bool negative = at < e && *at == '-';
  if (at < e && (*at == '+' || *at == '-')) at++;
  unsigned long long magnitude = 0;
  auto [end, error] = std::from_chars(at, e, magnitude);
  if (error == std::errc::invalid_argument) return false;
  s = end;
  if (error != std::errc() || magnitude > (unsigned long long)(LLONG_MAX))
    n = negative ? LLONG_MIN : LLONG_MAX;
  else
    n = negative ? -Long(magnitude) : Long(magnitude);
  return true;
}

// A 1-based reference made 0-based; -1 for anything that cannot be an index.
static Int ObjIndex(Long n) { return n >= 1 && n <= INT_MAX ? Int(n - 1) : -1; }

// The text from s to e, blanks before it skipped and control characters left out.
static Str ObjName(const char *s, const char *e, Bool utf8) {
  ObjSkipBlanks(s, e);
  return ImportTextName(s, e, utf8);
}

static char ObjLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Whether the line holds the words, ignoring the letter case of ASCII letters.
static Bool ObjContainsCI(const char *s, const char *e, const char *words) {
  Int n = Int(std::strlen(words));
  for (; e - s >= n; s++) {
    Int i = 0;
    while (i < n && ObjLower(s[i]) == ObjLower(words[i])) i++;
    if (i == n) return true;
  }
  return false;
}

// Whether the line begins with the command and a blank.
static Bool ObjCommand(const char *s, const char *e, const char *command) {
  Int n = Int(std::strlen(command));
  return e - s > n && !std::memcmp(s, command, size_t(n)) && (s[n] == ' ' || s[n] == '\t');
}

static void ObjNewGroup(ObjState &st) { st.groups.push_back(ObjGroup{st.faces.tris.size(), st.faces.quads.size(), st.material}); }

// Whether the last group holds a face.
static Bool ObjLastHasFaces(const ObjState &st) {
  return !st.groups.empty() && (st.faces.tris.size() > st.groups.back().tri_start || st.faces.quads.size() > st.groups.back().quad_start);
}

static void ObjFace(ObjState &st, const char *s, const char *e) {
  if (st.groups.empty()) ObjNewGroup(st);
  st.corners.clear();
  Long n = 0;
  while (ObjNumber(s, e, n)) {
    ObjCorner c;
    if (n < 1 || n > Long(st.positions.size())) return;  // the whole face is dropped
    c.pos = Int(n - 1);
    if (e - s >= 2 && s[0] == '/' && !ObjBlank(s[1])) {
      s++;
      if (ObjNumber(s, e, n)) c.tex = ObjIndex(n);
      if (e - s >= 2 && s[0] == '/' && !ObjBlank(s[1])) {
        s++;
        if (ObjNumber(s, e, n)) c.nrm = ObjIndex(n);
      }
    }
    st.corners.push_back(c);
  }
  ObjAddFace(st.faces, st.corners.data(), Int(st.corners.size()), st.positions);
}

static void ObjUseMaterial(ObjState &st, const Str &name, const Memp<ImportMaterial> &materials) {
  st.material = -1;
  for (Int i = materials.elms() - 1; i >= 0; i--)
    if (!Compare(materials[i]->texts[IMPORT_NAME], name)) {
      st.material = i;
      break;
    }
  if (st.groups.empty()) return;
  if (ObjLastHasFaces(st))
    ObjNewGroup(st);
  else
    st.groups.back().material = st.material;
}

static void ObjLine(ObjState &st, const char *s, const char *e, const Str &folder, Bool utf8, Memp<ImportMaterial> materials) {
  if (s == e) return;
  switch (*s) {
    case '#':
      if (ObjContainsCI(s, e, "Luxology modo")) st.modo = true;
      return;
    case 'v': {
      if (ObjCommand(s, e, "v")) {
        s += 2;
        Flt x = ObjFloat(s, e), y = ObjFloat(s, e), z = ObjFloat(s, e);
        st.positions.push_back(Vec(x, y, z));
      } else if (ObjCommand(s, e, "vn")) {
        s += 3;
        Flt x = ObjFloat(s, e), y = ObjFloat(s, e), z = ObjFloat(s, e);
        Vec n(x, y, z);
        n.normalize();
        st.normals.push_back(n);
      } else if (ObjCommand(s, e, "vt")) {
        s += 3;
        Flt u = ObjFloat(s, e), v = ObjFloat(s, e);
        st.uvs.push_back(Vec2(u, 1 - v));
      }
      return;
    }
    case 'f':
      if (ObjCommand(s, e, "f")) ObjFace(st, s + 2, e);
      return;
    case 'g':
      if (ObjCommand(s, e, "g") && ObjLastHasFaces(st)) ObjNewGroup(st);
      return;
    case 'u':
      if (ObjCommand(s, e, "usemtl") && ImportWanted(materials)) ObjUseMaterial(st, ObjName(s + 7, e, utf8), materials);
      return;
    case 'm':
      if (ObjCommand(s, e, "mtllib") && ImportWanted(materials)) ImportMTL(folder + ObjName(s + 7, e, utf8), materials);
      return;
    default: return;
  }
}

// The vertex value at a face corner's index; zero for an index outside the list.
template <typename V> static V ObjAt(const std::vector<V> &list, Int i) { return UInt(i) < UInt(list.size()) ? list[size_t(i)] : V(); }

// Part g's geometry. Corners naming the same position, normal and texture coordinate as the
// first vertex made for their position share that vertex (they would weld anyway), so the weld
// that follows only meets vertices that differ in their indexes. first holds -1 for every
// position on entry and on return.
static void ObjBuildPart(MeshBase &base, size_t g, const ObjState &st, std::vector<Int> &first) {
  const ObjGroup &group = st.groups[g];
  Bool last = g + 1 == st.groups.size();
  size_t tri_end = last ? st.faces.tris.size() : st.groups[g + 1].tri_start, quad_end = last ? st.faces.quads.size() : st.groups[g + 1].quad_start;
  Int tris = Int(tri_end - group.tri_start), quads = Int(quad_end - group.quad_start);

  std::vector<ObjCorner> vertices;  // the corner each vertex is made from
  std::vector<Int> indexes;         // per face corner, its vertex: triangles, then quads
  indexes.reserve(size_t(tris) * 3 + size_t(quads) * 4);
  auto vertex = [&](const ObjCorner &c) {
    Int &at = first[size_t(c.pos)];
    if (at >= 0 && vertices[size_t(at)].nrm == c.nrm && vertices[size_t(at)].tex == c.tex) return indexes.push_back(at);
    if (at < 0) at = Int(vertices.size());
    indexes.push_back(Int(vertices.size()));
    vertices.push_back(c);
  };
  for (size_t t = group.tri_start; t < tri_end; t++)
    for (const ObjCorner &c : st.faces.tris[t].c) vertex(c);
  for (size_t q = group.quad_start; q < quad_end; q++)
    for (const ObjCorner &c : st.faces.quads[q].c) vertex(c);

  UInt flag = VERTEX_POSITION | (st.normals.empty() ? 0u : UInt(VERTEX_NORMAL)) | (st.uvs.empty() ? 0u : UInt(VERTEX_UV0));
  base.create(Int(vertices.size()), 0, tris, quads, flag);
  for (Int v = 0; v < base.vertexCount; v++) {
    const ObjCorner &c = vertices[size_t(v)];
    base.position[v] = st.positions[size_t(c.pos)];
    if (base.normal) base.normal[v] = ObjAt(st.normals, c.nrm);
    if (base.uv0) base.uv0[v] = ObjAt(st.uvs, c.tex);
    first[size_t(c.pos)] = -1;
  }
  const Int *i = indexes.data();
  for (Int t = 0; t < tris; t++, i += 3) base.triVertices[t] = VecI(i[0], i[1], i[2]);
  for (Int q = 0; q < quads; q++, i += 4) base.quadVertices[q] = VecI4(i[0], i[1], i[2], i[3]);
  base.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
}

// Room for the lists, from the number of lines of each kind, so that reading them moves nothing.
static void ObjReserve(ObjState &st, const char *s, const char *end) {
  size_t v = 0, vt = 0, vn = 0, f = 0;
  for (; s < end; s++) {
    if (end - s > 2 && s[0] == 'v') {
      v += s[1] == ' ';
      vt += s[1] == 't';
      vn += s[1] == 'n';
    } else if (end - s > 2 && s[0] == 'f') {
      f++;
    }
    s = static_cast<const char *>(std::memchr(s, '\n', size_t(end - s)));
    if (!s) break;
  }
  st.positions.reserve(v);
  st.uvs.reserve(vt);
  st.normals.reserve(vn);
  st.faces.tris.reserve(f);
}

Bool ImportOBJ(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  materials.clear();
  part_materials.clear();
  ImportText text;
  if (!ImportReadText(name, text)) return false;

  // The libraries lie beside the OBJ file; a name without a folder gives the bare library name,
  // found beside the working directory.
  Str folder = PathParent(name, 1);
  ObjState st;
  const char *s = text.begin(), *end = text.end();
  ObjReserve(st, s, end);
  while (s < end) {
    const char *line_end = static_cast<const char *>(std::memchr(s, '\n', size_t(end - s)));
    if (!line_end) line_end = end;
    ObjLine(st, s, line_end, folder, text.utf8, materials);
    s = line_end + 1;
  }

  if (st.modo)
    for (Int i = 0; i < materials.elms(); i++) materials[i]->flags = 1;
  if (mesh) {
    mesh->create(Int(st.groups.size()));
    std::vector<Int> first(st.positions.size(), -1);
    for (size_t g = 0; g < st.groups.size(); g++) ObjBuildPart(mesh->parts[g].base, g, st, first);
    mesh->mirrorX();
    mesh->setBox();
    for (MeshPart &part : mesh->parts)
      if (!part.base.normal) part.base.setNormals();
    mesh->excludeWhiteVtxColor();
  }
  if (ImportWanted(part_materials))
    for (const ObjGroup &g : st.groups) part_materials.New() = g.material;
  return true;
}
}  // namespace XN
