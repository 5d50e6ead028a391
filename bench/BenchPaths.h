#pragma once
// Where the benchmarks find the build's files and the source tree's. The build gives these paths
// to BenchPaths.cpp alone: the benchmark sources and their batches then compile the same from any
// clone folder and share the compiler cache's objects, and only this small source is compiled
// again in a new folder.

namespace XNBench {
const char *BenchDataDir();    // the build's data folder: shader files, module file, textures
const char *BenchEnginePak();  // the programs' engine archive the build made
const char *BenchFbxPlugin();  // the build's FBX plugin
const char *BenchSourceDir();  // the source tree's root
}  // namespace XNBench
