#pragma once
// The global Water: the infinite water plane with its own material (the WaterMtrl it derives
// from, which water meshes without a material use too), the per-frame preparation the renderer
// runs before the scene, and the state water meshes read and write while the application's
// render callback runs in RM_WATER.
//
// Preparation (prepare, the renderer's waterPrepare seam), each frame:
// 1. The last written material is forgotten, the under-water state cleared, planeVisible false.
// 2. With draw: the square of half side the view range around the camera's point on the plane
//    (as thick as the waves) against the view frustum gives planeVisible and quad; the plane
//    calls setUnder with its own material, so a camera below it is under water.
// 3. pass 2, the callback in RM_WATER: water meshes under whose surface the camera's near point
//    (the camera lowered by the near distance + 0.1) lies call setUnder.
// 4. With the plane visible and the camera not fully under water: the plane's share of the
//    view's height ("WaterYMulAdd", yMulAdd) from where the plane crosses the screen's left and
//    right edges; none (the plane hidden) when it lies wholly beyond the view; with reflection
//    and the material's reflect above 2e-4 the plane requests the renderer's reflection with
//    priority 1.
// 5. With reflection, reflect above 2e-4, outside the reflection's own view and not fully under
//    water: pass 1, the callback in RM_WATER again, where flat water meshes below the camera
//    request reflections of priority 0 (Renderer::requestReflection keeps the higher priority,
//    the first of equals).
//
// Drawing (drawSurfaces, the renderer's waterDraw seam for the direct drawing, after the lights):
// the plane's grid when visible, then pass 0 of the callback in RM_WATER (water meshes in the
// view frustum call drawMesh), unless the camera is fully under water of another material. The
// first surface of a frame loads the "Water" shader file, sets the first directional light's
// values (or the default light), copies the scene's colour as the refraction image ("Col1"),
// binds the reflection ("Col2") and, with a linear depth, the scene's depth ("Pos"), marks the
// renderer's water flag (the direct stage then rebuilds the linear depth, since the water wrote
// depth), and draws onto the scene's colour with its depth (tested and written, whatever the
// stages before left), culling off, the identity draw matrix; the L technique of the
// family (ocean, lake, river) with F for a reflection cube, the first directional light's shadow
// cascades (its shadow mode 1) and S with the linear depth. Water pixels are marked in the
// stencil (32).
//
// Separate targets (separateTargets: drawDirect off in a deferred frame with a linear depth): the
// surfaces go before the lights, with the techniques without L, into Renderer.water[0] (the unlit
// colour, alpha the water's share over the scene) and water[1] (normals), with the scene's depth
// ("Pos", for the thickness); the renderer fills water[2] with the linear depth including them,
// the light stage fills water[3] with the ambient colour and every deferred light adds into it
// where the stencil marks water (LightDrawWater, Lights.h); apply puts them onto the scene after
// the lights. The reflection cube (F) shows only in direct drawing.
//
// The renderer's underwater stage (RendererClass::underwater) reads underMaterial, underStrength
// and underPlane.
//
// Main thread only.
#include "geometry/Quad.h"
#include "math/Plane.h"
#include "math/Vec2.h"
#include "mesh/MeshRender.h"
#include "renderer/WaterMtrl.h"

namespace XN {
class ShaderTech;

enum WATER_PASS : Byte { WATER_PASS_DRAW, WATER_PASS_REFLECTION, WATER_PASS_UNDER };

class WaterClass : public WaterMtrl {
 public:
  Bool draw = false;        // the infinite plane is drawn
  Bool reflection = true;   // planar reflections allowed
  Bool reflectionKeepShadows = false;
  Byte reflectionShift = 2;  // both passed to Renderer::requestReflection
  Plane plane{Vec(0, 0, 0), Vec(0, 1, 0)};
  Bool drawDirect = true;    // false: the deferred path with a depth target draws into separate targets

  // Per frame.
  Bool planeVisible = false, separateTargets = false, depthTarget = false;
  Byte pass = WATER_PASS_DRAW;  // what water meshes do in RM_WATER
  Byte shadowMaps = 0;
  Flt underStrength = 0;                 // 0..1: how far the camera is under underMaterial's water
  const WaterMtrl *underMaterial = nullptr;  // the material of the water the camera is in
  Plane underPlane{Vec(0, 0, 0), Vec(0, 1, 0)};  // its surface, moved by the near distance + 0.1
  Vec2 offset{0, 0};                     // "WaterOfs", advanced by update
  Vec2 yMulAdd{0, 1};                    // "WaterYMulAdd"
  Quad quad;                             // the plane's visible square
  MeshRender grid;                       // the plane's grid (create)
  // The plane without waves: two triangles over the water's rows of the screen. The plane is
  // flat, so the perspective-correct interpolation between its corners gives the same points,
  // depths and texture coordinates as the grid, for a fraction of the triangles.
  MeshRender flat;

  // 0..2, 2 by default. m <= 0 is refused while the device exists and writes fewer than 4
  // targets at once, else becomes 0; above 2 becomes 2. A change to 0 with a device of shader
  // model 1 to 6 (SHADER_MODEL) sets the display's samples to 1; a change refreshes the
  // techniques (Display::refreshShaders).
  Int mode() const { return mode_; }
  WaterClass &mode(Int m);

  void update(const Vec2 &speed);  // offset += speed x the frame's delta
  // The camera is under water of plane and material by strength 1 - (the camera's distance above
  // plane - the near distance) x 10; kept when above 2e-4 and above the current strength, with
  // the plane moved by the near distance + 0.1 along its normal.
  void setUnder(const Plane &p, const WaterMtrl *material);
  Bool fullyUnder() const { return underMaterial && underStrength >= 1; }
  // The camera's near point: its position lowered by the near distance + 0.1.
  static Vec NearPoint();

  // The renderer's create step: the grid of 80 x 130 vertices over the unit square, (x, 1 - y,
  // 0), the border ring pushed out six times as far from the centre, and the flat quad over the
  // unit square; del deletes them.
  void create();
  void del();
  void prepare();
  void drawSurfaces();
  // With separateTargets, after the lights: the water's targets (colour, normal, its light
  // buffer and depth) put onto the scene's colour where the stencil marks water (32), with this
  // material's values, refracting a copy of the scene and mirroring the renderer's reflection.
  void apply();
  // One surface: mesh (the grid, or a water mesh's render) in family 0 ocean, 1 lake, 2 river,
  // with material.
  void drawMesh(const MeshRender &mesh, Int family, const WaterMtrl &material);

 private:
  Int mode_ = 2;
  void planeRows();
  Bool drawBegin();
  ShaderTech *technique(Int family) const;
  // The render callback in RM_WATER with Water.pass = pass (then back to drawing); the mode is
  // put back.
  static void RunPass(Byte pass);
};
extern WaterClass Water;
}  // namespace XN
