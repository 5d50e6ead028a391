#pragma once
// A shader file of a test's own: its manifest and GLSL source written into folder beside a copy
// of the engine's Params.h, compiled for the GL shader model (the working directory is the folder
// while it compiles, where the include is found) and loaded into shader from there (the main
// shader's folder is put back afterwards). Fatal test failures on any step; GL tests only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderCompile.h"
#include "shader/ShaderFile.h"
#include "support/StrText.h"
#include "support/TestPaths.h"

namespace XNTest {
inline void BuildTestShader(const TempFolder &folder, const std::string &name, const char *manifest, const char *source,
                            XN::Shader &shader) {
  std::filesystem::copy(std::string(XNTest::ShaderSources) + "/Params.h", folder / "Params.h",
                        std::filesystem::copy_options::overwrite_existing);
  std::ofstream(folder / (name + ".tech")) << manifest;
  std::ofstream(folder / (name + ".glsl")) << source;
  XN::Str messages;
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  XN::Bool built = XN::ShaderCompile(Name(folder / (name + ".tech")), Name(folder / name), XN::SM_GL, {}, &messages);
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(built) << Narrow(messages);
  XN::Str main_path = XN::MainShader.path;
  XN::MainShader.path = Name(folder.path + "/");
  XN::Bool loaded = XN::ShaderFile::load(shader, Name(name));
  XN::MainShader.path = main_path;
  ASSERT_TRUE(loaded) << name;
}
}  // namespace XNTest
