// MTL material libraries (the contract is in ImportOBJ.h).
#include "file/TextFile.h"
#include "import/ImportOBJ.h"
#include "mesh/ImportMaterial.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
enum MtlField { MTL_NEW, MTL_EMISSIVE, MTL_COLOR, MTL_SPECULAR, MTL_TEXT };

struct MtlKeyword {
  CChar8 *start;  // with its blank
  MtlField field;
  Int text;  // the ImportMaterial text of a MTL_TEXT row
};

// Tested in this order; the first that begins the line applies.
constexpr MtlKeyword MtlKeywords[] = {
    {"newmtl ", MTL_NEW, 0},
    {"Ke ", MTL_EMISSIVE, 0},
    {"Kd ", MTL_COLOR, 0},
    {"Ks ", MTL_SPECULAR, 0},
    {"map_Ke ", MTL_TEXT, IMPORT_LIGHT_MAP},
    {"map_Kd ", MTL_TEXT, IMPORT_COLOR_MAP},
    {"map_Ks ", MTL_TEXT, IMPORT_SPECULAR_MAP},
    {"map_bump ", MTL_TEXT, IMPORT_NORMAL_MAP},
};
}  // namespace

// The text after the first blank at or after from, whole; empty when there is none.
static Str MtlAfterBlank(const Str &line, Int from) {
  for (Int i = from; i < line.length(); i++)
    if (line[i] == ' ') return Str(static_cast<CChar *>(line) + i + 1);
  return Str();
}

// A bump map line may give a factor before the file: "-bm 0.5 bump.png" names bump.png.
static Str MtlBumpFile(const Str &value) {
  if (!Starts(value, "-bm")) return value;
  Int factor = 0;
  while (factor < value.length() && value[factor] != ' ') factor++;
  return MtlAfterBlank(value, factor + 1);
}

void ImportMTL(const Str &name, Memp<ImportMaterial> materials) {
  TextFile f;
  if (!f.read(name)) return;
  Str line;
  while (!f.end()) {
    f.getLine(line);
    for (const MtlKeyword &k : MtlKeywords) {
      if (!Starts(line, k.start)) continue;
      Str value = MtlAfterBlank(line, 0);
      if (k.field == MTL_NEW) {
        materials.New().texts[IMPORT_NAME] = value;
      } else if (materials.elms()) {
        ImportMaterial &m = *materials[materials.elms() - 1];
        switch (k.field) {
          case MTL_EMISSIVE: m.ambient = TextVec(value); break;
          case MTL_COLOR: m.color = Vec4(TextVec(value), m.color.w); break;
          case MTL_SPECULAR: m.specular = TextVec(value); break;
          case MTL_TEXT: m.texts[k.text] = k.text == IMPORT_NORMAL_MAP ? MtlBumpFile(value) : value; break;
          case MTL_NEW: break;
        }
      }
      break;
    }
  }
  Str folder = PathParent(name, 1);
  for (Int i = materials.elms() - 1; i >= 0; i--) materials[i]->fixPaths(folder);
}
}  // namespace XN
