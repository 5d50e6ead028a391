/*
 * Checks how object matrices, velocities and the projection reach the shader parameters. The
 * fixture defines the parameters by name in the shared ShaderParams table, the tests call the
 * setters and upload functions, then read the raw register floats and the changed marks back.
 * Matrix count, render mode, camera and view are globals that steer the results, so the order of
 * calls within a test matters.
 */
#include "graphics/ObjectMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "math/MathConstants.h"
#include "support/ShaderFiles.h"

using namespace XN;

namespace {

class ObjectMatrices : public testing::Test {
 protected:
  void SetUp() override {
    oc = Define("MatrixOC", 64 * 48);  // 64 matrices: 192 registers
    oc0 = Define("MatrixOC[0]", 48);
    vel = Define("MatrixVel", 64 * 16);
    vel0 = Define("MatrixVel[0]", 16);
    ang = Define("MatrixAngVel", 16);
    skin = Define("VtxSkinning", 16);
    proj = Define("MatrixProj", 64);
  }
  // The parameter table and these globals outlive the test, so they are put back for the next one.
  void TearDown() override {
    XNTest::ForgetShaderParams({"MatrixOC", "MatrixOC[0]", "MatrixVel", "MatrixVel[0]", "MatrixAngVel", "VtxSkinning", "MatrixProj"});
    Renderer.mode = RM_NONE;
    ActiveCamera.vel = Vec(0, 0, 0);
    ViewMatrix = MatrixIdentity;
    ViewportPixelOffset = Vec2(0, 0);
  }
  static ShaderParam *Define(CChar8 *name, Int bytes) {
    ShaderParam *p = ShaderParams.get(Str8(name));
    p->define(bytes, bytes, 0);
    return p;
  }
  // The index counts floats, four to a register: component c of register r is at 4 * r + c.
  static Flt At(const ShaderParam *p, Int float_index) {
    Flt f;
    std::memcpy(&f, p->data + float_index * 4, 4);
    return f;
  }
  // Clears the marks so that a later check sees only what the calls after this one changed.
  static void Unmark(std::initializer_list<ShaderParam *> params) {
    for (ShaderParam *p : params) *p->changed = 0;
  }
  static Vec Near(const Vec &v) {  // exact zeros for tiny rounding
    auto r = [](Flt f) { return std::fabs(f) < 1e-6f ? 0.0f : f; };
    return Vec(r(v.x), r(v.y), r(v.z));
  }

  ShaderParam *oc, *oc0, *vel, *vel0, *ang, *skin, *proj;
};
}  // namespace

TEST_F(ObjectMatrices, CountsSkinningFlagAndUploadSizes) {
  SetMatrixCount(300);
  EXPECT_EQ(ObjMatrixNum, 256);
  EXPECT_EQ(oc->vec4s, 192);  // all its registers: fewer than 3 x 256
  EXPECT_EQ(At(skin, 0), 1);
  SetMatrixCount(1);
  EXPECT_EQ(At(skin, 0), 0);
  // One matrix takes three registers and one velocity a single register.
  EXPECT_EQ(oc->vec4s, 3);
  EXPECT_EQ(vel->vec4s, 1);
  Unmark({skin});
  SetMatrixCount(2);
  EXPECT_EQ(At(skin, 0), 1);
  EXPECT_EQ(oc->vec4s, 6);
  EXPECT_EQ(*skin->changed, 1);
  Unmark({skin});
  UpdateMatrixCount(2);
  SetMatrixCount(3);  // still several: the flag is not marked again
  EXPECT_EQ(*skin->changed, 0);

  // SetOneMatrix marks the flag and the angular velocity only when they change.
  SetMatrixCount(5);
  // Five matrices and a nonzero angular velocity give the first SetOneMatrix both values to
  // change; the second call finds them already set.
  SetAngVelShader(Vec(1, 2, 3));
  Unmark({skin, ang});
  SetOneMatrix(MatrixIdentity);
  EXPECT_TRUE(*skin->changed && *ang->changed);
  Unmark({skin, ang});
  SetOneMatrix(MatrixIdentity);
  EXPECT_FALSE(*skin->changed || *ang->changed);
  EXPECT_EQ(ObjMatrixNum, 1);
}

TEST_F(ObjectMatrices, UploadsLimitAndIndexedClamp) {
  for (Int i = 0; i < ObjMatrixCapacity; i++) {
    // Matrix i has x position i and x velocity i, so a value read back tells which matrix was
    // sent.
    SetMatrixVel(Byte(i), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(Flt(i), 0, 0)), Vec(Flt(i), 0, 0));
  }
  // SetMatrixVel writes velocity registers itself, so they are zeroed to show only what the upload
  // sends.
  std::memset(oc->data, 0, size_t(oc->gpuSize));
  std::memset(vel->data, 0, size_t(vel->gpuSize));
  SetMatrixCount(100);
  Renderer.mode = RM_SOLID;
  UploadMatrixes();
  // A matrix takes 12 floats, and float 3, the last of its first register, is the x position: 59 *
  // 12 + 3 = 711.
  EXPECT_EQ(At(oc, 59 * 12 + 3), 59);  // the x position of matrix 59
  EXPECT_EQ(At(oc, 60 * 12 + 3), 0);   // matrix 60 is not sent
  EXPECT_EQ(At(vel, 59 * 4), 59);
  Renderer.mode = RM_SOLID_M;
  std::memset(vel->data, 0, size_t(vel->gpuSize));
  UploadMatrixes();
  EXPECT_EQ(At(vel, 59 * 4), 0);  // velocities only in the solid and blend modes

  SetMatrixCount(10);
  Renderer.mode = RM_BLEND;
  const Byte index[3] = {200, 4, 9};
  UploadMatrixesIndexed(index, 3);
  EXPECT_EQ(At(oc, 0 * 12 + 3), 9);  // 200 clamped to the last in use
  EXPECT_EQ(At(oc, 1 * 12 + 3), 4);
  // The velocity follows the same clamped index as its matrix.
  EXPECT_EQ(At(vel, 0), 9);
}

TEST_F(ObjectMatrices, VelocitiesRelativeToTheCameraAndFurForces) {
  ActiveCamera.vel = Vec(1, 2, 3);
  SetMatrixVel(7, MatrixIdentity, Vec(1, 2, 3));
  EXPECT_EQ(ObjVelocities[7], Vec(0, 0, 0));
  // Turned into view space by the view's axes.
  ViewMatrix = Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(5, 5, 5));
  SetMatrixVel(8, MatrixIdentity, Vec(2, 2, 3));
  // Relative to the camera the velocity is (1, 0, 0), which the view's x axis turns into (0, 1,
  // 0).
  EXPECT_EQ(Near(ObjVelocities[8]), Vec(0, 1, 0));
  EXPECT_EQ(At(vel, 8 * 4 + 1), 1);
  ViewMatrix = MatrixIdentity;

  const struct {
    const char *what;
    Matrix m;
    Vec vel, expected;
  } cases[] = {
      {"identity, at rest", MatrixIdentity, Vec(0, 0, 0), Vec(0, -0.92f, 0)},
      {"quarter turn about z", Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0)), Vec(0, 0, 0), Vec(-0.92f, 0, 0)},
      {"scaled by 2", Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(0, 0, 0)), Vec(0, 0, 0), Vec(0, -0.92f, 0)},
      {"moving: -0.75 x (0, 0, 0.4) plus gravity, short", MatrixIdentity, Vec(0, 0, 0.4f), Vec(0, -0.92f / std::sqrt(1.09f), -0.276f / std::sqrt(1.09f))},
      {"flat frame", Matrix(Vec(0, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), Vec(0, 0, 0), Vec(0, 0, 0)},
  };
  for (const auto &c : cases) {
    // The camera still moves at (1, 2, 3), yet an object at rest expects plain gravity: the force
    // takes the object's own velocity. It is expressed in the object's axes without their scale,
    // so the quarter turn puts world down on -x. In the moving case (0, -1, -0.3) has length
    // sqrt(1.09) and is shortened to 0.92, about (0, -0.881, -0.264).
    SetFurMatrixVel(3, c.m, c.vel);
    EXPECT_NEAR(ObjVelocities[3].x, c.expected.x, 1e-6f) << c.what;
    EXPECT_NEAR(ObjVelocities[3].y, c.expected.y, 1e-6f) << c.what;
    EXPECT_NEAR(ObjVelocities[3].z, c.expected.z, 1e-6f) << c.what;
    EXPECT_NEAR(At(vel, 3 * 4 + 1), c.expected.y, 1e-6f) << c.what;
  }
}

TEST_F(ObjectMatrices, ProjectionShiftAndFirstMatrix) {
  ProjMatrix = Matrix4(Vec4(1, 0, 0, 2), Vec4(0, 1, 0, 3), Vec4(0, 0, 1, 1), Vec4(0, 0, 0, 4));
  ViewportPixelOffset = Vec2(-1.0f / 800, 1.0f / 600);
  SetProjMatrix(nullptr);
  // Column-wise registers: register 0 holds x of each row, register 1 y, register 3 w.
  EXPECT_FLOAT_EQ(At(proj, 0), 1 - 2.0f / 800);     // row x: x += w * ox
  EXPECT_FLOAT_EQ(At(proj, 4 + 1), 1 + 3.0f / 600);  // row y: y += w * oy
  EXPECT_FLOAT_EQ(At(proj, 3), -4.0f / 800);         // row pos
  const Flt eye = 0.5f;
  SetProjMatrix(&eye);
  // The eye offset adds to the pixel offset in x. Each call starts from the unshifted ProjMatrix;
  // if shifts piled up, this would be 1.995 instead of 1.9975.
  EXPECT_FLOAT_EQ(At(proj, 0), 1 + 2 * (0.5f - 1.0f / 800));

  ViewMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 10));
  SetMatrixCount(4);
  SetDrawMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(1, 2, 3)));
  // Float 11 is the last of the third register. The matrix arrives combined with the view, and
  // drawing it drops the count from 4 to 1.
  EXPECT_EQ(At(oc0, 11), 13);  // z of the position: 3 + 10
  EXPECT_EQ(ObjMatrixNum, 1);
}
