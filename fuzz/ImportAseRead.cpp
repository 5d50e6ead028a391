// ASCII scene exports over arbitrary bytes. With the low bit of the first byte clear, the rest is
// the text as it stands; with it set, each further byte picks a piece of ASE text (keywords of
// materials, maps, groups, objects and their lists, braces, quotes, numbers, blanks), so random
// inputs make texts that reach materials, faces, texture faces and normals with odd indexes and
// unbalanced braces. The text is written into a folder of the process's own and imported: true,
// one part-material index per part within the materials (or -1), and every face index within
// its part's vertices.
#include <cstdint>
#include <string>

#include "ImportedMesh.h"
#include "ProcessFolder.h"
#include "import/ImportASE.h"

namespace {
constexpr const char *AseFuzzPieces[] = {
    "*MATERIAL_LIST {\n", "*MATERIAL 0 {\n", "*SUBMATERIAL 0 {\n", "*MATERIAL_NAME \"m\"\n", "*MATERIAL_DIFFUSE ", "*MATERIAL_SHINE ",
    "*MATERIAL_TRANSPARENCY ", "*MATERIAL_TWOSIDED\n", "*MAP_DIFFUSE {\n", "*MAP_GENERIC {\n", "*MAP_BUMP {\n", "*MAP_OPACITY {\n",
    "*BITMAP \"a.png\"\n", "*GROUP \"g\" {\n", "*GEOMOBJECT {\n", "*NODE_NAME \"o\"\n", "*NODE_TM {\n", "*TM_ROW0 ", "*TM_ROW3 ",
    "*MATERIAL_REF ", "*MESH {\n", "*MESH_VERTEX_LIST {\n", "*MESH_VERTEX 0 ", "*MESH_FACE_LIST {\n", "*MESH_FACE 0: A: ", " B: ", " C: ",
    "*MESH_MTLID ", "*MESH_TVERTLIST {\n", "*MESH_TVERT 0 ", "*MESH_TFACELIST {\n", "*MESH_TFACE 0 ", "*MESH_NORMALS {\n",
    "*MESH_FACENORMAL ", "*MESH_VERTEXNORMAL 0 ", "{", "}\n", "\"", " ", "\t", "\n", "0", "1", "2", "3", "-1", "0.25", "1e30", "nan",
    "99999999999", "2147483648", "-2147483649",
};

std::string AseFuzzText(const uint8_t *data, size_t size) {
  if (!size) return std::string();
  if (!(data[0] & 1)) return std::string(reinterpret_cast<const char *>(data + 1), size - 1);
  std::string text;
  for (size_t i = 1; i < size; i++) text += AseFuzzPieces[data[i] % std::size(AseFuzzPieces)];
  return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static FuzzProcessFolder folder("xn_fuzz_ase_");
  std::string text = AseFuzzText(data, size);
  RequireImported(ImportASE, folder.write("model.ase", text.data(), text.size()));
  return 0;
}
