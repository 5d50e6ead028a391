#include "graphics/ShaderParam.h"

#include <gtest/gtest.h>

#include <vector>

#include "math/Vec.h"

using namespace XN;

namespace {
// A parameter defined over a buffer of the given bytes, all zero, with a clear changed flag.
struct DefinedParam {
  explicit DefinedParam(Int bytes) : bytes(size_t(bytes)) {
    param.data = this->bytes.data();
    param.gpuSize = bytes;
    param.changed = &changed;
  }
  Flt floatAt(Int i) const { return reinterpret_cast<const Flt *>(bytes.data())[i]; }

  std::vector<Byte> bytes;
  Byte changed = 0;
  ShaderParam param;
};
}  // namespace

TEST(ShaderParam, SetVecWritesTheRegistersFirstThreeFloatsAndMarks) {
  DefinedParam p(44);
  p.param.set(Vec(1, 2, 3), 2);
  EXPECT_EQ(p.changed, 1);
  EXPECT_EQ(p.floatAt(8), 1);
  EXPECT_EQ(p.floatAt(9), 2);
  EXPECT_EQ(p.floatAt(10), 3);
  for (Int i = 0; i < 8; i++) EXPECT_EQ(p.floatAt(i), 0) << i;
}

TEST(ShaderParam, SetVecBeyondTheDataWritesNothingAndDoesNotMark) {
  for (Int index : {2, -1, 0x10000000}) {
    DefinedParam p(43);
    p.param.set(Vec(1, 2, 3), index);
    EXPECT_EQ(p.changed, 0) << index;
    EXPECT_EQ(p.bytes, std::vector<Byte>(43, 0)) << index;
  }
  ShaderParam created_by_name;  // no data at all
  created_by_name.set(Vec(1, 2, 3), 0);
}

TEST(ShaderParam, FindGivesTheTablesParameterAndNeverCreates) {
  EXPECT_EQ(FindShaderParam("ShaderParamTestValue"), nullptr);
  EXPECT_EQ(ShaderParams.find(Str8("ShaderParamTestValue")), nullptr);

  ShaderParam *made = ShaderParams.get(Str8("ShaderParamTestValue"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FindShaderParam("ShaderParamTestValue"), made);
  EXPECT_EQ(FindShaderParam("shaderParamTestValue"), nullptr);  // names are case-sensitive
  EXPECT_EQ(FindShaderParam(nullptr), nullptr);
  ShaderParams.removeKey(Str8("ShaderParamTestValue"));
}
