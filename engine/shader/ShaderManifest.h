#pragma once
// The technique manifest of a shader file: which GLSL source it is built from and, for every
// technique, the vertex and pixel entries and the defines each stage is preprocessed with. A
// text file, one statement per line, '#' starting a comment line:
//
//   source Main.glsl                              the source, relative to the manifest's folder
//   tech Draw2DFlat vs Draw2D ps Flat             a technique: entries, then each stage's defines
//   tech Draw2DTex vs Draw2D TEX ps Tex COL=2     a define is NAME or NAME=VALUE (VALUE 1 when left out)
//   tech Draw3DTex(AT:ALPHA_TEST)(F:FOG) vs ...   a family of techniques
//   placeholder Blur(X|Y:AXIS)(H:HIGH) SetCol     marked placeholders (the compiler's own program)
//
// A name template is text with groups, each multiplying the names: (X:DEF) is a letter present
// or absent (DEF 1 when present, undefined when absent); (A|B|C:DEF) one of several texts,
// an empty one allowed (DEF the index); <1-6:DEF> a decimal number (DEF the number). The ":DEF"
// part may be left out; a group's define reaches both stages. A name listed twice is a
// technique with two passes, which the compiler refuses.
//
// Pure functions over text; any thread.
#include <string>
#include <vector>

#include "shader/ShaderPreprocess.h"

namespace XN {
struct ShaderStageSpec {
  std::string entry;
  std::vector<ShaderDefine> defines;
};
struct ShaderManifestTech {
  std::string name;
  Bool placeholder = false;
  ShaderStageSpec vs, ps;  // the group defines included
};
struct ShaderManifest {
  std::string source;
  std::vector<ShaderManifestTech> techs;  // in the order listed, families expanded
};

// Reads text into manifest; false with "line N: ..." in error for a statement that does not parse.
Bool ShaderManifestRead(const std::string &text, ShaderManifest &manifest, std::string &error);
// The names of a template with the defines of each; false for a malformed template.
struct ShaderNameVariant {
  std::string name;
  std::vector<ShaderDefine> defines;
};
Bool ShaderExpandName(const std::string &name_template, std::vector<ShaderNameVariant> &out);
}  // namespace XN
