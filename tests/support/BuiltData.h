#pragma once
// Points the engine's data folder at a folder (the build's data, with its shader files, by
// default) for the life of the object, then back at the folder before. Test sources of the main
// test objects only.
#include <string>

#include "engine/file/FileTestSupport.h"
#include "platform/DataPath.h"
#include "string/Str.h"
#include "support/TestPaths.h"

namespace XNTest {
struct BuiltData {
  explicit BuiltData(const std::string &folder = DataDir) : old(XN::DataPath()) { XN::DataPathSet(Name(folder)); }
  ~BuiltData() { XN::DataPathSet(old); }
  BuiltData(const BuiltData &) = delete;
  BuiltData &operator=(const BuiltData &) = delete;
  XN::Str old;
};
}  // namespace XNTest
