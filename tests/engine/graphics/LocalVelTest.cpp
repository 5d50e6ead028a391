#include <gtest/gtest.h>

#include <vector>

#include "graphics/ObjectMatrices.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix.h"

using namespace XN;

namespace {
// A "MatrixVel" parameter of three registers in the shader parameter table while the test runs.
class LocalVel : public testing::Test {
 protected:
  void SetUp() override {
    param = ShaderParams.get(Str8("MatrixVel"));
    param->define(36, 48, 3);
    *param->changed = 0;
  }
  void TearDown() override { ShaderParams.removeKey(Str8("MatrixVel")); }

  Vec registerVec(Int i) const {
    const Flt *f = reinterpret_cast<const Flt *>(param->data) + 4 * i;
    return Vec(f[0], f[1], f[2]);
  }
  std::vector<Byte> registers() const { return std::vector<Byte>(param->data, param->data + 48); }

  ShaderParam *param = nullptr;
  // A quarter turn about z, scaled by 2, somewhere: the position plays no part.
  const Matrix frame{Vec(0, 2, 0), Vec(-2, 0, 0), Vec(0, 0, 2), Vec(5, 5, 5)};
};
}  // namespace

TEST_F(LocalVel, StoresTheVelocityInTheFramesAxesWithoutItsScale) {
  SetLocalVel(1, frame, Vec(1, 2, 3));
  // Dot products with the axes (4, -2, 6), divided by the x axis' length 2.
  EXPECT_EQ(ObjVelocities[1], Vec(2, -1, 3));
  EXPECT_EQ(registerVec(1), Vec(2, -1, 3));
  EXPECT_EQ(registerVec(0), Vec(0, 0, 0));
  EXPECT_EQ(*param->changed, 1);
}

TEST_F(LocalVel, SlotBeyondTheParameterStillFillsTheArray) {
  SetLocalVel(255, frame, Vec(0, 0, 4));
  EXPECT_EQ(ObjVelocities[255], Vec(0, 0, 4));
  EXPECT_EQ(*param->changed, 0);
  EXPECT_EQ(registers(), std::vector<Byte>(48, 0));
}

TEST_F(LocalVel, WithoutTheParameterOnlyTheArrayIsFilled) {
  ShaderParams.removeKey(Str8("MatrixVel"));
  SetLocalVel(2, frame, Vec(2, 0, 0));
  EXPECT_EQ(ObjVelocities[2], Vec(0, -2, 0));
}

TEST_F(LocalVel, FrameWithZeroXAxisStoresNoMotion) {
  Matrix flat = frame;
  flat.x = Vec(0, 0, 0);
  SetLocalVel(0, flat, Vec(1, 2, 3));
  EXPECT_EQ(ObjVelocities[0], Vec(0, 0, 0));
  EXPECT_EQ(registerVec(0), Vec(0, 0, 0));
  EXPECT_EQ(*param->changed, 1);
}
