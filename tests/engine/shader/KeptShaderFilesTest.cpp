#include "support/KeptShaderFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ShaderFiles.h"

using namespace XN;
using XNTest::ShaderTables;

namespace {
// What a loaded shader holds, as text: its texts, then per technique its indexes, images and
// bindings (parameter, registers, what an upload counts and whether the count is the binding's
// own, the data's offset in the parameter).
std::string Describe(const Shader &shader) {
  std::string text;
  for (const auto *codes : {&shader.vs, &shader.ps})
    for (const ShaderCode &c : *codes) text += std::string(reinterpret_cast<const char *>(c.code.data()), size_t(c.code.elms())) + ";";
  for (const ShaderTech &t : shader.techs) {
    text += std::string("\n") + static_cast<CChar8 *>(t.name) + " " + std::to_string(t.vsIndex) + " " + std::to_string(t.psIndex) + " " +
            std::to_string(t.program);
    for (const ShaderImageBinding &b : t.images) text += " " + std::to_string(b.stage) + static_cast<CChar8 *>(b.image->name);
    for (const auto *bindings : {&t.vsParams, &t.psParams})
      for (const ShaderParamBinding &b : *bindings)
        text += std::string(" ") + static_cast<CChar8 *>(b.param->name) + " " + std::to_string(b.reg) + " " + std::to_string(b.count) + " " +
                std::to_string(*b.countPtr) + (b.countPtr == &b.count ? " own " : " all ") + std::to_string(b.data - b.param->data) +
                (b.changed == b.param->changed ? "" : " stray flag");
  }
  return text;
}

// A file of two techniques over two parameters, one bound whole (its count is the parameter's)
// and once in part (its count is the binding's own), saved as "KsFile" with the given texts.
XN::Bool SaveFile(ShaderTables &tables, const std::string &vertex, const std::string &pixel) {
  return tables.save("KsFile", {vertex}, {pixel},
                     {{"A", 0, 0, {{0, "KsImg"}}, {{"KsWide", 0, 2, 0}}, {{"KsWide", 0, 1, 16}, {"KsOne", 1, 1, 0}}},
                      {"B", 0, 0, {}, {}, {{"KsOne", 0, 1, 0}}}},
                     {"KsImg"});
}

struct KeptShaderFilesTest : testing::Test {
  void SetUp() override {
    XNTest::KeptShaderFilesInstall();
    XNTest::ForgetShaderParams({"KsWide", "KsOne"});
    tables.param("KsWide", 32, 32, 0, {{0, 0, 16}, {16, 16, 16}});
    tables.param("KsOne", 16, 16, 0, {{0, 0, 16}});
  }
  void TearDown() override {
    Shaders.del();
    XNTest::ForgetShaderParams({"KsWide", "KsOne"});
  }
  // Describe of a load by an emptied cache.
  std::string load() {
    Shaders.del();
    Shader *shader = Shaders.find(u"KsFile");
    EXPECT_EQ(shader, nullptr);
    shader = Shaders.require(u"KsFile");
    return shader ? Describe(*shader) : "no shader";
  }

  ShaderTables tables;
};
}  // namespace

// A file loaded again gives what its first load gave, its bindings' counts pointing into the
// shader loaded; a file written again gives its new texts; a parameter the file defines that was
// forgotten since is defined again, and the bindings point at it.
TEST_F(KeptShaderFilesTest, LoadsWhatTheFileGivesAFreshCache) {
  ASSERT_TRUE(SaveFile(tables, "v1", "p1"));
  std::string first = load();
  EXPECT_NE(first.find("v1;p1;"), std::string::npos) << first;
  EXPECT_NE(first.find("KsWide 0 2 2 all 0"), std::string::npos) << first;
  EXPECT_NE(first.find("KsWide 0 1 1 own 16"), std::string::npos) << first;
  EXPECT_EQ(load(), first);

  ASSERT_TRUE(SaveFile(tables, "v2", "p1"));
  std::string rewritten = load();
  EXPECT_NE(rewritten.find("v2;p1;"), std::string::npos) << rewritten;
  EXPECT_EQ(rewritten.substr(rewritten.find('\n')), first.substr(first.find('\n')));

  XNTest::ForgetShaderParams({"KsOne"});
  EXPECT_EQ(load(), rewritten);
  const ShaderParam *one = ShaderParams.find(Str8("KsOne"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->gpuSize, 16);
  EXPECT_EQ(Shaders.find(u"KsFile")->techs[1].psParams[0].param, one);
}
