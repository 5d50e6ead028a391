// The manifest generator of the material shader files, run by the build before the shader
// compiler tool: for each file ("Simple", "Early Z" ...) it writes "Name.tech" listing every
// technique the programs can request (MaterialTechList.h), each technique's digits passed to
// both stages as defines named by its family's digit table (a file may hold several families
// told apart by their name prefixes: "Fur" has "Base" and "Soft").
//
//   xn_material_manifests OUTPUT_FOLDER SOURCE_FOLDER
//
// SOURCE_FOLDER holds the GLSL sources (tools/Shaders); the manifests name them relative to
// OUTPUT_FOLDER. Each manifest is written through a sibling renamed over it (FileReplace.h).
// Exit status 0, or 1 with the reason on stderr.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "MaterialTechList.h"
#include "file/FileReplace.h"
#include "string/Utf8.h"

namespace {
// A family of a file's techniques: names of prefix and one digit per define, in order, drawn
// with the vertex entry vs and the pixel entry ps.
struct TechFamily {
  const char *prefix, *vs, *ps;
  std::vector<std::string> digits;
};
struct MaterialFile {
  const char *name, *source;
  std::vector<TechFamily> families;
};

const std::vector<MaterialFile> &Files() {
  static const std::vector<MaterialFile> files = {
      {"Simple", "Simple.glsl", {{"T", "Mesh", "Simple", {"SKIN", "MATERIALS", "TEXTURES", "NORMALS", "ALPHA_TEST", "LIGHT_MAP", "REFLECT", "COLORS", "GROUP", "DEFAULT_FLAG", "HIGH"}}}},
      {"Early Z", "EarlyZ.glsl", {{"T", "Mesh", "Depth", {"SKIN"}}}},
      {"Deferred", "Deferred.glsl", {{"T", "Mesh", "Deferred", {"SKIN", "MATERIALS", "TEXTURES", "BUMP", "ALPHA_TEST", "LIGHT_MAP", "DETAIL", "MACRO", "REFLECT", "COLORS", "GROUP", "HIGH"}}}},
      {"Ambient", "Ambient.glsl", {{"T", "Mesh", "Ambient", {"SKIN", "TESTED"}}}},
      {"Tattoo", "Tattoo.glsl", {{"T", "Mesh", "Tattoo", {"SKIN", "HIGH"}}}},
      {"Set Color", "SetColor.glsl", {{"T", "Mesh", "SetColor", {"SKIN", "TESTED", "HIGH"}}}},
      {"Behind", "Behind.glsl", {{"T", "Mesh", "Behind", {"SKIN", "TESTED"}}}},
      {"Blend", "Blend.glsl", {{"T", "Mesh", "Blend", {"SKIN", "COLORS", "REFLECT", "TEXTURES", "LIGHT_MAP"}}}},
      {"Position", "Position.glsl", {{"T", "Mesh", "Position", {"SKIN", "TESTED", "TEST_BLEND_LIGHT", "GROUP", "HIGH"}}}},
      {"Blend Light", "BlendLight.glsl", {{"T", "Mesh", "BlendLight", {"SKIN", "COLORS", "TEXTURES", "BUMP", "ALPHA_TEST", "ALPHA", "LIGHT_MAP", "REFLECT", "GROUP", "SHADOWS", "SPLITS"}}}},
      {"Forward", "Forward.glsl", {{"T", "Mesh", "Forward", {"SKIN", "MATERIALS", "TEXTURES", "BUMP", "ALPHA_TEST", "LIGHT_MAP", "DETAIL", "REFLECT", "COLORS", "GROUP", "LIGHT_DIR", "LIGHT_DIR_SHD",
        "LIGHT_DIR_SPLITS", "LIGHT_POINT", "LIGHT_POINT_SHD", "LIGHT_SQR", "LIGHT_SQR_SHD", "LIGHT_CONE", "LIGHT_CONE_SHD", "HIGH"}}}},
      {"Fur", "Fur.glsl", {{"Base", "Mesh", "FurBase", {"SKIN", "TEXTURES"}}, {"Soft", "FurShell", "FurSoft", {"SKIN", "SIZE", "TEXTURES"}}}},
  };
  return files;
}

// Every define any file uses, with the value it has where a file has no such digit.
std::vector<std::pair<std::string, char>> AllDefines() {
  std::vector<std::pair<std::string, char>> all;
  for (const MaterialFile &f : Files())
    for (const TechFamily &family : f.families)
      for (const std::string &d : family.digits) {
        bool known = false;
        for (auto &a : all) known |= a.first == d;
        if (!known) all.push_back({d, d == "MATERIALS" ? '1' : '0'});
      }
  return all;
}

// "tech NAME vs VS DEFINES ps PS DEFINES" of the family whose prefix and digit count the name
// has; empty for a name that fits none.
std::string TechLine(const MaterialFile &f, const std::string &name, const std::vector<std::pair<std::string, char>> &all) {
  for (const TechFamily &family : f.families) {
    const std::string prefix = family.prefix;
    if (name.size() != prefix.size() + family.digits.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string defines;
    for (const auto &a : all) {
      char value = a.second;
      for (size_t i = 0; i < family.digits.size(); i++)
        if (family.digits[i] == a.first) value = name[prefix.size() + i];
      if (value < '0' || value > '9') return {};
      defines += " " + a.first + "=" + value;
    }
    return "tech " + name + " vs " + family.vs + defines + " ps " + family.ps + defines + "\n";
  }
  return {};
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xn_material_manifests OUTPUT_FOLDER SOURCE_FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path out(argv[1]), sources(argv[2]);
  std::error_code error;
  fs::create_directories(out, error);
  XN::MaterialTechNames names = XN::MaterialTechsReachable();
  std::vector<std::pair<std::string, char>> all = AllDefines();
  for (const MaterialFile &f : Files()) {
    std::string text = std::string("# Generated by xn_material_manifests: the techniques of \"") + f.name + "\" the programs can request.\n";
    text += "source " + fs::relative(sources / f.source, out).generic_string() + "\n";
    for (const std::string &name : names[f.name]) {
      std::string line = TechLine(f, name, all);
      if (line.empty()) {
        std::fprintf(stderr, "xn_material_manifests: \"%s\" does not fit the digits of \"%s\"\n", name.c_str(), f.name);
        return 1;
      }
      text += line;
    }
    XN::Str manifest = XN::FromUTF8((out / (std::string(f.name) + ".tech")).string().c_str());
    if (!XN::SaveFile(manifest, [&](XN::File &file) { return file.put(text.data(), XN::Int(text.size())); })) {
      std::fprintf(stderr, "xn_material_manifests: can't write \"%s.tech\"\n", f.name);
      return 1;
    }
    std::printf("xn_material_manifests: \"%s\" %zu techniques\n", f.name, names[f.name].size());
  }
  for (const auto &file : names)
    if (!std::any_of(Files().begin(), Files().end(), [&](const MaterialFile &f) { return file.first == f.name; })) {
      std::fprintf(stderr, "xn_material_manifests: no digit table for \"%s\"\n", file.first.c_str());
      return 1;
    }
  return 0;
}
