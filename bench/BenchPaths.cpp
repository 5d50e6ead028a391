/*
 * Hands out four path macros, which the build must define as C strings.
 */
#include "BenchPaths.h"

namespace XNBench {
const char *BenchDataDir() { return XN_DATA_DIR; }
const char *BenchEnginePak() { return XN_ENGINE_PAK; }
const char *BenchFbxPlugin() { return XN_FBX_PLUGIN; }
const char *BenchSourceDir() { return XN_SOURCE_DIR; }
}  // namespace XNBench
