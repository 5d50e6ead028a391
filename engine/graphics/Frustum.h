#pragma once
// The view frustum: the world-space volume the current view can see, and whether a point, ball,
// box, oriented box, capsule or tagged shape may be seen in it (true = possibly visible; a shape
// that is visible is never rejected, one near the edges may be accepted), whether it meets
// another frustum, and whether a shape may cast a shadow of a light into it (again true when it
// may: a shape whose shadow reaches the view is never rejected). Rebuilt from a render viewport
// and the camera matrix whenever either changes, or made for a shadow view: the box of a
// directional light's cascade, or a light's perspective view. Plain value; the globals and draw
// are used on the renderer's main thread only.
#include "base/Types.h"
#include "math/Plane.h"
#include "math/Matrix.h"
#include "math/Vec2.h"

namespace XN {
struct Ball;
struct Box;
struct OBox;
struct Capsule;
struct Shape;
struct RenderViewport;
struct ShadowLight;
struct Color;

struct FrustumClass {
  Vec points[8];
  Int pointCount = 0;
  Int edges[12][2] = {};
  Int edgeCount = 0;
  Bool perspective = true, extraPlane = false;
  Flt range = 0;
  Flt eyeOffset = 0;  // widening of the side planes for stereo views
  Vec2 tanHalf{0, 0}, cosHalf{1, 1};
  Vec orthoSize{0, 0, 0};  // half sizes of the orthographic box: x, y and range / 2
  Vec planeAbs[6];         // |normal| of each plane, for the extent of a box towards it
  Vec extraPlaneAbs{0, 0, 0};
  Plane planes[6];  // world space: right, left, top, bottom, far, near
  Plane extra{};
  Matrix matrix{};  // the camera matrix; orthographic: moved forward to the box's centre

  // Builds the frustum of the viewport seen from camera with the far distance range. mirror, when
  // given, is the surface of a water reflection view with its normal up (what lies below it is
  // rejected); eye_offset widens the side planes for stereo views.
  void setFrom(const RenderViewport &viewport, const Matrix &camera, Flt range, const Plane *mirror = nullptr,
               Flt eye_offset = 0);
  // setFrom with the viewport's own range; then, unless render_mode is 10 (shadow maps), copies
  // the result to FrustumFull and builds FrustumGrass limited to min(grass_range, range). In the
  // editor, while a VR interface is active with an image to render into, a perspective view is
  // widened to hold both eyes: eye_offset becomes half the display's eye distance and the
  // horizontal tangent (c + 1) t, c the first eye's projection centre offset
  // (ProjMatrixEyeOffset[0]).
  void set(const RenderViewport &viewport, const Matrix &camera, Flt grass_range, Int render_mode,
           const Plane *mirror = nullptr, Flt eye_offset = 0);

  // An orthographic frustum of box, given in the space of camera (the faces of the box are its
  // planes; matrix is camera moved to the box's centre).
  void setBox(const Box &box, const Matrix &camera);
  // A perspective frustum seen from light (position and orientation) with the field of view fov
  // on both axes and the far distance range; its near plane passes through the light.
  void setLight(const Matrix &light, Flt fov, Flt range);

  Bool operator()(const Vec &point) const;
  Bool operator()(const Ball &ball) const;
  Bool operator()(const Box &box) const;
  // As the box test; fully_inside becomes false when the box crosses any plane.
  Bool operator()(const Box &box, Bool &fully_inside) const;
  Bool operator()(const Box &box, const Matrix &m) const;
  // The box test under one matrix for many boxes (a mesh group's meshes): each plane's normal is
  // brought into the matrix's space once, so a box's extent towards it is one product with its
  // half size. The same answers as operator()(box, m).
  struct BoxesUnder {
    BoxesUnder(const FrustumClass &frustum, const Matrix &m);
    Bool operator()(const Box &box) const;
    // Four boxes at once, side by side in the processor's lanes: bit i set when boxes[i] may be
    // seen. Each lane does operator()'s sums in its order, so the answers are the same.
    UInt four(const Box *const boxes[4]) const;

   private:
    using Lanes = Flt __attribute__((vector_size(16)));
    struct Lanes3 {
      Lanes x, y, z;
    };
    // A vector's components, each in all four lanes.
    static Lanes3 Spread(const Vec &v) { return {Lanes{} + v.x, Lanes{} + v.y, Lanes{} + v.z}; }

    const FrustumClass &frustum_;
    const Matrix &m_;
    Vec abs_[6], extraAbs_;
    // What four reads, spread over the lanes once: the matrix, the frustum's axes and position,
    // the planes' local normals' absolutes and the frustum's sizes.
    Lanes3 mx_, my_, mz_, mpos_, fx_, fy_, fz_, fpos_, abs4_[6], extraAbs4_, extraPos_, extraNormal_, ortho_;
    Lanes range_, tanX_, tanY_, eyeOffset_, invCosX_, invCosY_;
  };
  Bool operator()(const OBox &obox) const;
  Bool operator()(const Capsule &capsule) const;
  // Types point, box, oriented box, ball and capsule; other types give false.
  Bool operator()(const Shape &shape) const;
  Bool operator()(const Shape *shapes, Int count) const;  // any visible
  // The two volumes overlap: some edge of one, cut to the other's planes, leaves a piece whose
  // middle passes the other's point test.
  Bool operator()(const FrustumClass &other) const;

  // Whether the shape may cast a shadow of light into the frustum. A directional light: false
  // when for some plane the shape and its shadow (the shape swept 16 x range along the light's
  // direction) lie wholly outside. Point, square and cone lights: true when the light lies in
  // the shape; false when the light does not reach the shape, or when for some plane the shape
  // lies outside and no shadow ray within the light's range gets inside. Other light kinds and
  // shape kinds: true.
  Bool castsShadow(const Vec &point, const ShadowLight &light) const;
  Bool castsShadow(const Ball &ball, const ShadowLight &light) const;
  Bool castsShadow(const Box &box, const ShadowLight &light) const;
  Bool castsShadow(const OBox &obox, const ShadowLight &light) const;
  Bool castsShadow(const Capsule &capsule, const ShadowLight &light) const;
  Bool castsShadow(const Shape &shape, const ShadowLight &light) const;
  Bool castsShadow(const Shape *shapes, Int count, const ShadowLight &light) const;  // any
  // For a point, square or cone light: whether the active camera (CameraMatrix) lies outside the
  // shadow the ball casts. False for other light kinds and when the light lies in the ball.
  Bool cameraOutsideShadow(const Ball &ball, const ShadowLight &light) const;

  // Draws the edges as 3-D lines of the immediate drawing layer.
  void draw(const Color &color) const;

 private:
  Vec2 invCosHalf_{1, 1};
  // planes and planeAbs: the camera-space planes local moved to world space by camera.
  void setPlanes(const Plane (&local)[6], const Matrix &camera);
  // The 8 corners of the orthographic box (matrix, orthoSize) and its 12 edges.
  void setOrthoCorners();
  // The plane tests of a box of centre c (world); extent(n) gives its extent towards the unit
  // direction n, extent(plane index) towards a plane's normal.
  template <typename Extent> Bool boxTest(const Vec &c, const Extent &extent, Bool *fully_inside) const;
};
extern FrustumClass Frustum, FrustumFull, FrustumGrass;
}  // namespace XN
