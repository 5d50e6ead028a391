#pragma once
// Folders the tests read: the build's generated data, the engine archive, the FBX plugin, the
// shader sources and the committed fixtures beside the tests; and the one they keep pictures in. They are defined in
// one small source generated at configure time (TestPaths.cpp.in) rather than as compile
// definitions, so the test batches compile to the same objects in every clone and the compiler
// cache serves them.
namespace XNTest {
extern const char *const DataDir;        // the build's Data folder (made by the data tools)
extern const char *const EnginePak;      // the build's Bin/Engine.pak
extern const char *const FBXPlugin;      // the build's Bin/FBX.so (tools/fbx/)
extern const char *const ShaderSources;  // tools/Shaders of the checkout
extern const char *const TestSources;    // tests/ of the checkout
extern const char *const OutputDir;      // the build's test-output (pictures for people to look at)
}  // namespace XNTest
