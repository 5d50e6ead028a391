// OBJ models with an MTL library over arbitrary bytes. With the low bit of the first byte clear,
// the rest is the text as it stands; with it set, each further byte picks a piece of OBJ or MTL
// text (commands, numbers, slashes, blanks, line ends), so random inputs make files that reach
// faces, groups and materials. The text up to the first 0 byte is the model, which names the
// library "lib.mtl" first; the text after it is the library (the model's own text when there is
// no 0). Both are written into a folder of the process's own and imported. The import is true,
// gives one part-material index per part within the materials, and every face index lies
// within its part's vertices.
#include <cstdint>
#include <string>

#include "ProcessFolder.h"
#include "ImportedMesh.h"
#include "import/ImportOBJ.h"

namespace {
constexpr const char *ObjFuzzPieces[] = {
    "v ",  "vt ", "vn ", "f ",   "g x\n", "usemtl A\n", "usemtl b\n", "mtllib lib.mtl\n", "# Luxology MODO\n", "newmtl A\n", "newmtl B\n",
    "Kd ", "Ks ", "Ke ", "map_Kd ", "map_bump -bm ", "map_bump ", " ",   "\t",        "\n",        "\r\n",        "/",
    "//",  "0",   "1",   "2",   "3",    "4",         "-1",        "0.5",             "-2.25",             "1e30",      "nan",
    "99999999999999999999", "2147483648", "wood.png", "C:\\Art\\x.png", "..\\y.png", "\0",
};

std::string ObjFuzzText(const uint8_t *data, size_t size) {
  if (!size) return std::string();
  if (!(data[0] & 1)) return std::string(reinterpret_cast<const char *>(data + 1), size - 1);
  std::string text;
  for (size_t i = 1; i < size; i++) {
    const char *piece = ObjFuzzPieces[data[i] % std::size(ObjFuzzPieces)];
    text += *piece ? std::string(piece) : std::string(1, '\0');
  }
  return text;
}

const FuzzProcessFolder &ObjFuzzFolder() {
  static FuzzProcessFolder folder("xn_fuzz_obj_");
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  std::string text = ObjFuzzText(data, size);
  size_t zero = text.find('\0');
  std::string obj = text.substr(0, zero), mtl = zero == std::string::npos ? text : text.substr(zero + 1);
  const FuzzProcessFolder &folder = ObjFuzzFolder();
  folder.write("lib.mtl", mtl.data(), mtl.size());
  const std::string model = "mtllib lib.mtl\n" + obj;
  RequireImported(ImportOBJ, folder.write("model.obj", model.data(), model.size()));
  return 0;
}
