// COLLADA documents over arbitrary bytes. With the low bit of the first byte clear, the rest is
// the document's text as it stands. With it set, the numbers of a small valid document (a
// skinned, animated model with triangles, a polylist and polygons, materials and a sampler
// newparam) are replaced: from byte 1 on, each three bytes name a number of the document (the
// first two, little-endian, modulo their count) and the value it becomes (a table of indexes,
// counts and strides at and beyond both ends), so the XML stays valid and the importer meets
// bad indexes, counts, strides and offsets deep inside. The document is written into a folder of
// the process's own and imported: an edited document always imports (true); what is imported
// has one part-material index per part within the materials, face indexes within their part's
// vertices, and bone bytes naming bones of the imported skeleton.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportedMesh.h"
#include "ProcessFolder.h"
#include "Require.h"
#include "animation/Skeleton.h"
#include "import/ImportCOLLADA.h"
#include "mesh/ImportAnimation.h"
#include "string/Str8.h"
#include "support/ColladaWriter.h"

namespace {
std::string DaeFuzzSeed() {
  using namespace XNTest;
  const std::string inputs = DaeInput("VERTEX", "g-vertices", 0) + DaeInput("NORMAL", "g-normals", 1) + DaeInput("TEXCOORD", "g-uv", 2, 0);
  DaeLibraries l;
  l.asset = DaeElement("unit", "meter=\"0.0254\"") + DaeUpAxis("Y_UP");
  l.images = DaeElement("image", "id=\"img\"", DaeElement("init_from", "", "file:///C:/a%20b.png"));
  l.effects = DaeEffect("fx",
                        DaeElement("newparam", "sid=\"s\"", DaeElement("surface", "", DaeElement("init_from", "", "img"))) +
                            DaeElement("newparam", "sid=\"t\"", DaeElement("sampler2D", "", DaeElement("source", "", "s"))),
                        "blinn", DaeElement("diffuse", "", DaeElement("texture", "texture=\"t\"")), DaeElement("spec_level", "", DaeElement("float", "", "0.5")));
  l.materials = DaeMaterial("m", "M", "fx");
  l.geometries = DaeGeometry("g", "g",
                             DaeSource("g-positions", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) + DaeSource("g-normals", {0, 0, 1}, 3) +
                                 DaeSource("g-uv", {0, 0, 1, 1}, 2),
                             DaeTriangles("a", inputs, {0, 0, 0, 1, 0, 1, 2, 0, 0}) + DaePolylist("a", inputs, {4, 3}, {0, 0, 0, 1, 0, 1, 2, 0, 0, 3, 0, 1, 0, 0, 0, 2, 0, 1, 3, 0, 0}) +
                                 DaePolygons("a", inputs, {{0, 0, 0, 1, 0, 0, 2, 0, 1}}));
  l.controllers = DaeSkin("skin", "g", {"root", "arm"}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                          {0.5f, 1}, {2, 1, 1, 1}, {0, 0, 1, 0, 1, 1, 0, 1, 1, 1});
  l.animations = DaeAnimation("turn", "arm/rotateZ.ANGLE", {0, 0.5f, 1}, {0, 45, 90}, 1) + DaeAnimation("move", "root/matrix", {0, 1}, std::vector<float>(32, 1), 16);
  l.scene = DaeNode("id=\"root\" name=\"root\" sid=\"root\"", DaeNode("id=\"arm\" name=\"arm\" sid=\"arm\"", DaeValues("translate", {1, 0, 0}) + DaeValues("rotate", {0, 0, 1, 0}))) +
            DaeNode("id=\"s\"", DaeValues("scale", {-1, 1, 1}) + DaeInstanceController("skin", {{"a", "m"}})) + DaeNode("id=\"p\"", DaeInstanceGeometry("g"));
  l.scene_extra = DaeElement("end_time", "", "1") + DaeElement("frame_rate", "", "24");
  return DaeDocument(l);
}

// The numbers of the text: maximal runs of digits, '.', '-' and '+' holding a digit.
std::vector<std::pair<size_t, size_t>> DaeFuzzNumbers(const std::string &text) {
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t i = 0; i < text.size();) {
    auto in = [&](size_t k) { return k < text.size() && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '.' || text[k] == '-' || text[k] == '+'); };
    if (!in(i)) {
      i++;
      continue;
    }
    size_t start = i;
    bool digit = false;
    for (; in(i); i++) digit |= std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (digit) spans.emplace_back(start, i - start);
  }
  return spans;
}

constexpr const char *DaeFuzzValues[] = {"0", "1", "2", "3", "4", "5", "16", "-1", "-2", "-7", "255", "256", "300", "65536", "2147483647", "2147483648",
                                         "-2147483649", "99999999999", "1e30", "-1e30", "nan", "0.5", "x"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const std::string seed = DaeFuzzSeed();
  static const std::vector<std::pair<size_t, size_t>> numbers = DaeFuzzNumbers(seed);
  static FuzzProcessFolder folder("xn_fuzz_dae_");
  Bool edited = size && (data[0] & 1);
  std::string text;
  if (edited) {
    std::vector<const char *> values(numbers.size(), nullptr);
    for (size_t i = 1; i + 2 < size; i += 3) values[(size_t(data[i]) | size_t(data[i + 1]) << 8) % numbers.size()] = DaeFuzzValues[data[i + 2] % std::size(DaeFuzzValues)];
    size_t at = 0;
    for (size_t n = 0; n < numbers.size(); n++) {
      text.append(seed, at, numbers[n].first - at);
      text += values[n] ? values[n] : seed.substr(numbers[n].first, numbers[n].second);
      at = numbers[n].first + numbers[n].second;
    }
    text.append(seed, at, std::string::npos);
  } else if (size) {
    text.assign(reinterpret_cast<const char *>(data + 1), size - 1);
  }
  const std::filesystem::path path = folder.write("model.dae", text.data(), text.size());

  Mesh mesh;
  Skeleton skeleton;
  ImportAnimation animation;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = ImportCOLLADA(Str(Str8(path.c_str())), &mesh, &skeleton, &animation, materials, parts);
  Require(ok || !edited);
  RequireImportedMesh(mesh, materials, parts);
  for (const MeshPart &part : mesh.parts)
    if (part.base.bones)
      for (Int v = 0; v < part.base.vertexCount; v++)
        for (Byte b : {part.base.bones[v].x, part.base.bones[v].y, part.base.bones[v].z, part.base.bones[v].w}) Require(b <= skeleton.bones.elms());
  return 0;
}
