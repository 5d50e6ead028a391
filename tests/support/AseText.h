#pragma once
// A writer of ASCII scene export texts (".ase") for tests: material blocks with sub-materials
// and maps, and geometry objects with their vertex, face, texture and normal lists, laid out as
// the exporter writes them (tabs, quoted names, "*MESH_FACE 0: A: 0 B: 1 C: 2 ...").
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "math/Vec.h"
#include "math/Vec2.h"

namespace XNTest {
// A keyword with its block.
inline std::string AseBlock(const std::string &head, const std::string &body) { return head + " {\n" + body + "}\n"; }

// A material of the list ("*MATERIAL index"), its sub-materials' bodies (AseSubMaterial) in blocks of their own.
inline std::string AseMaterial(int index, const std::string &name, const std::string &body = "", const std::vector<std::string> &subs = {}) {
  std::string text = "\t*MATERIAL_NAME \"" + name + "\"\n\t*MATERIAL_CLASS \"Standard\"\n" + body;
  if (!subs.empty()) text += "\t*NUMSUBMTLS " + std::to_string(subs.size()) + "\n";
  for (size_t i = 0; i < subs.size(); i++) text += AseBlock("\t*SUBMATERIAL " + std::to_string(i), subs[i]);
  return AseBlock("\t*MATERIAL " + std::to_string(index), text);
}
inline std::string AseSubMaterial(const std::string &name, const std::string &body = "") { return "\t*MATERIAL_NAME \"" + name + "\"\n" + body; }

inline std::string AseMaterialList(const std::vector<std::string> &materials) {
  std::string body = "\t*MATERIAL_COUNT " + std::to_string(materials.size()) + "\n";
  for (const std::string &m : materials) body += m;
  return AseBlock("*MATERIAL_LIST", body);
}

struct AseFaceText {
  int a, b, c, id = 0;
};

// One geometry object; lists left empty are not written.
struct AseObjectText {
  std::string name = "Box01";
  std::vector<XN::Vec> vertices;
  std::vector<AseFaceText> faces;
  std::vector<XN::Vec2> tverts;
  std::vector<std::array<int, 3>> tfaces;
  std::vector<std::array<XN::Vec, 3>> normals;  // per face, its three corners' normals
  std::array<XN::Vec, 4> rows = {XN::Vec(1, 0, 0), XN::Vec(0, 1, 0), XN::Vec(0, 0, 1), XN::Vec(0, 0, 0)};
  int material = -1;  // no "*MATERIAL_REF" when negative

  std::string text() const {
    std::ostringstream s;
    auto vec = [&](const XN::Vec &v) { s << '\t' << v.x << '\t' << v.y << '\t' << v.z; };
    s << "*GEOMOBJECT {\n\t*NODE_NAME \"" << name << "\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"" << name << "\"\n";
    for (int r = 0; r < 4; r++) {
      s << "\t\t*TM_ROW" << r;
      vec(rows[size_t(r)]);
      s << '\n';
    }
    s << "\t}\n\t*MESH {\n\t\t*TIMEVALUE 0\n\t\t*MESH_NUMVERTEX " << vertices.size() << "\n\t\t*MESH_NUMFACES " << faces.size() << '\n';
    s << "\t\t*MESH_VERTEX_LIST {\n";
    for (size_t i = 0; i < vertices.size(); i++) {
      s << "\t\t\t*MESH_VERTEX " << i;
      vec(vertices[i]);
      s << '\n';
    }
    s << "\t\t}\n\t\t*MESH_FACE_LIST {\n";
    for (size_t i = 0; i < faces.size(); i++)
      s << "\t\t\t*MESH_FACE " << i << ":    A: " << faces[i].a << " B: " << faces[i].b << " C: " << faces[i].c
        << " AB: 1 BC: 1 CA: 0\t *MESH_SMOOTHING 1 \t*MESH_MTLID " << faces[i].id << '\n';
    s << "\t\t}\n";
    if (!tverts.empty()) {
      s << "\t\t*MESH_NUMTVERTEX " << tverts.size() << "\n\t\t*MESH_TVERTLIST {\n";
      for (size_t i = 0; i < tverts.size(); i++) s << "\t\t\t*MESH_TVERT " << i << '\t' << tverts[i].x << '\t' << tverts[i].y << "\t0.0\n";
      s << "\t\t}\n";
    }
    if (!tfaces.empty()) {
      s << "\t\t*MESH_NUMTVFACES " << tfaces.size() << "\n\t\t*MESH_TFACELIST {\n";
      for (size_t i = 0; i < tfaces.size(); i++) s << "\t\t\t*MESH_TFACE " << i << '\t' << tfaces[i][0] << '\t' << tfaces[i][1] << '\t' << tfaces[i][2] << '\n';
      s << "\t\t}\n";
    }
    if (!normals.empty()) {
      s << "\t\t*MESH_NORMALS {\n";
      for (size_t i = 0; i < normals.size(); i++) {
        s << "\t\t\t*MESH_FACENORMAL " << i << "\t0\t0\t1\n";
        for (size_t k = 0; k < 3; k++) {
          s << "\t\t\t\t*MESH_VERTEXNORMAL " << k;
          vec(normals[i][k]);
          s << '\n';
        }
      }
      s << "\t\t}\n";
    }
    s << "\t}\n";
    if (material >= 0) s << "\t*MATERIAL_REF " << material << '\n';
    s << "}\n";
    return s.str();
  }
};

// The file's head, as the exporter writes it, before the given sections.
inline std::string AseFile(const std::string &sections) {
  return "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"AsciiExport Version  2,00 - { test }\"\n*SCENE {\n\t*SCENE_FILENAME \"test.max\"\n\t*SCENE_FIRSTFRAME 0\n}\n" +
         sections;
}
}  // namespace XNTest
