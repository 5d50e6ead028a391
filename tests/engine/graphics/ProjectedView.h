#pragma once
// A test fixture that projects through the drawing matrices as a plain perspective camera
// looking along z: the screen point of a point in view space is (x/z, y/z) (projection scale 1,
// view centre 0), in front beyond the near plane at depth 1, through identity object and view
// matrices (set here: a test before may leave the default camera's view, one unit along z).
// TearDown puts back the near plane it found and the identity matrices.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "math/Vec2.h"

namespace XNTest {
class ProjectedView : public testing::Test {
 protected:
  void SetUp() override {
    // The recording layer creates the display, which applies its own view: set the projection
    // inputs after it exists (the tests' own recorders join this session).
    session_ = std::make_unique<RecordingVtxInd>();
    near_ = XN::D.view.from;
    XN::D.view.fovMode = XN::FOV_Y;
    XN::D.view.from = 1;
    XN::D.projScale = XN::Vec2(1, 1);
    XN::D.viewCenter = XN::Vec2(0, 0);
    XN::ObjMatrix.identity();
    XN::ViewMatrix.identity();
  }
  void TearDown() override {
    XN::D.view.from = near_;
    XN::ObjMatrix.identity();
    XN::ViewMatrix.identity();
    session_.reset();
  }

 private:
  std::unique_ptr<RecordingVtxInd> session_;
  XN::Flt near_ = 0;
};
}  // namespace XNTest
