// The material shader files the build makes: every technique the programs can request is in
// them (the list is the shader tool's, MaterialTechList.h), and on llvmpipe a textured, lit
// plane drawn through the techniques the choice picks from the real files shows its albedo
// (texture times material colour) times (ambient + N.L times the light colour) ("Simple", and "Forward" in its no-light
// and directional entries and a further light's additive pass); images built from a colour and
// a bump picture (mesh/MaterialTextures.h) show the bump's relief.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "MaterialTechList.h"
#include "engine/file/FileTestSupport.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/MulAddSigned.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/RendererDraw.h"
#include "mesh/DefaultShader.h"
#include "memory/Memp.h"
#include "mesh/DrawLists.h"
#include "mesh/Material.h"
#include "mesh/MaterialTextures.h"
#include "mesh/MeshPart.h"
#include "shader/ShaderSets.h"
#include "support/MainShaderTarget.h"
#include "support/ShaderFiles.h"

using namespace XN;

TEST(MaterialShaderFiles, EveryReachableTechniqueIsBuilt) {
  MaterialTechNames reachable = MaterialTechsReachable();
  // The renderer's own requests are among them.
  EXPECT_TRUE(reachable["Early Z"].count("T0"));
  EXPECT_TRUE(reachable["Position"].count("T00000"));
  EXPECT_TRUE(reachable["Position"].count("T10000"));
  // Fur: the base and the shells of every skin, size and texture digit.
  EXPECT_EQ(reachable["Fur"].size(), 12u);
  EXPECT_TRUE(reachable["Fur"].count("Base01"));
  EXPECT_TRUE(reachable["Fur"].count("Soft111"));
  EXPECT_TRUE(reachable["Behind"].count("T10"));  // skinned parts'
  EXPECT_TRUE(reachable["Simple"].count("T01010000410"));  // the bone highlight's
  EXPECT_TRUE(reachable["Simple"].count("T11010000410"));
  EXPECT_EQ(reachable.size(), 12u);

  XNTest::RecordingShaderDevice device;
  XNTest::BuiltData data;
  MainShader.path = u"Shader\\GL\\";
  size_t count = 0;
  for (const auto &file : reachable) {
    Shader *shader = Shaders.find(Str(file.first.c_str()));
    if (!shader) shader = Shaders.require(Str(file.first.c_str()));
    ASSERT_NE(shader, nullptr) << file.first;
    for (const std::string &name : file.second) {
      EXPECT_NE(shader->findTech(Str8(name.c_str())), nullptr) << file.first << ": " << name;
      count++;
    }
  }
  EXPECT_GT(count, 100u);
  Shaders.del();
  MainShader.path = Str();
}

namespace {
// The directional light block as the shaders read it.
struct MsLightDir {
  Vec dir, color;
  Flt vol = 0, volExponent = 1, volMix = 0;
};

class MaterialShadersGl : public XNTest::MainShaderTargetTest {
 protected:
  MaterialShadersGl() = default;
  MaterialShadersGl(Int w, Int h) : MainShaderTargetTest(w, h) {}
  void SetUp() override {
    MainShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    type_ = Renderer.typeRequested;
    Renderer.typeRequested = RT_FORWARD;  // forward: every slot of the plane is chosen, forward set included
    ASSERT_TRUE(D.create());
    SolidTexture(texture_, Color(200, 160, 120, 255));
    SolidTexture(flat_, Color(255, 128, 255, 128));  // a flat packed normal image (X in alpha, Y in green) keeps the tangents
    material_.color_map = &texture_;
    material_.normal_map = &flat_;
    material_.color = Vec4(1, 0.5f, 0.75f, 1);
    material_.validate();
    // A plane at depth 0.5 facing the camera (normal -z), wider than the view.
    MeshPart &p = part_;
    p.base.create(4, 0, 0, 1, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_UV0);
    const Vec corners[4] = {Vec(-3, 3, 0.5f), Vec(3, 3, 0.5f), Vec(3, -3, 0.5f), Vec(-3, -3, 0.5f)};
    for (Int i = 0; i < 4; i++) {
      p.base.position[i] = corners[i];
      p.base.normal[i] = Vec(0, 0, -1);
      p.base.tangent[i] = Vec(1, 0, 0);
      p.base.uv0[i] = Vec2(i == 1 || i == 2, i >= 2);
    }
    p.base.quadVertices[0] = VecI4(0, 1, 2, 3);
    p.setRender();
    p.setMaterial(MaterialPtr(&material_));  // chooses the techniques for the render's format
    // The camera at the origin looking along +z, standing still, whatever view a test before left
    // (the default camera's, one unit back, puts the plane beyond the far clip); the projection
    // halves x and y.
    ActiveCamera = Camera();
    ActiveCamera.matrix.identity();
    SetCamera(ActiveCamera.matrix, false);
    SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
    const Flt proj[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MainShader.matrixProj->setStruct(proj);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      part_.del();
      material_.del();
      flat_.del();
      texture_.del();
      // The sets point into the shader files: both go.
      ForwardShaders.del();
      BlendLightShaders.del();
      Shaders.del();
      D.del();
      Renderer.typeRequested = type_;
      ActiveCamera = active_;
      SetCamera(camera_, false);
    }
    MainShaderTargetTest::TearDown();
  }
  static void SolidTexture(Image &image, const Color &c) {
    ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(image.lock(LOCK_WRITE));
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 2; x++) image.setColor(x, y, c);
    image.unlock();
  }
  void draw(ShaderTech *tech) {
    ASSERT_NE(tech, nullptr);
    MaterialClear();
    material_.set();
    SetMulAddSigned(true);
    tech->begin();
    SetVtxHeightmapParam(0);
    part_.render.set();
    part_.render.draw();
  }
  // Every pixel within 2 of rgb (0..1 each), alpha within 1 of a.
  void expectAll(const Vec &rgb, Byte a) {
    for (Int y = 0; y < H; y++)
      for (Int x = 0; x < W; x++) {
        std::vector<Byte> p = pixel(x, y);
        const Flt want[3] = {rgb.x, rgb.y, rgb.z};
        for (Int c = 0; c < 3; c++) EXPECT_NEAR(p[size_t(c)], std::lround(want[c] * 255), 2) << x << "," << y << " channel " << c;
        EXPECT_NEAR(p[3], a, 1) << x << "," << y;
      }
  }
  Vec albedo() const { return Vec(200 / 255.0f * 1, 160 / 255.0f * 0.5f, 120 / 255.0f * 0.75f); }

  Image flat_;
  Material material_;
  MeshPart part_;
  RENDER_PATH type_ = RT_DEFERRED;
  // The camera found, put back at the end.
  const Camera active_ = ActiveCamera;
  const Matrix camera_ = CameraMatrix;
};
}  // namespace

TEST_F(MaterialShadersGl, SimpleLightsTextureTimesMaterialColour) {
  MainShader.ambColor->set(Vec4(0.2f, 0.1f, 0.3f, 1));
  MsLightDir light{Vec(0, 0.6f, -0.8f), Vec(0.5f, 1, 0.25f)};
  FindShaderParam("Light_dir")->setStruct(&light);
  draw(part_.defaultVariation.technique[0]);
  Vec a = albedo();
  expectAll(Vec(a.x * (0.2f + 0.8f * 0.5f), a.y * (0.1f + 0.8f * 1), a.z * (0.3f + 0.8f * 0.25f)), 255);
}

TEST_F(MaterialShadersGl, ForwardAddsAmbientAndDirectionalLight) {
  ForwardSet *set = part_.defaultVariation.forwardSet;
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->unlit);
  MainShader.ambColor->set(Vec4(0.2f, 0.1f, 0.3f, 1));
  MsLightDir light{Vec(0, 0.6f, -0.8f), Vec(0.5f, 1, 0.25f)};
  FindShaderParam("Light_dir")->setStruct(&light);
  draw(set->techs[0]);  // no light: ambient
  Vec a = albedo();
  expectAll(Vec(a.x * 0.2f, a.y * 0.1f, a.z * 0.3f), 255);
  draw(set->techs[1]);  // directional, with the ambient light of a first pass
  expectAll(Vec(a.x * (0.2f + 0.8f * 0.5f), a.y * (0.1f + 0.8f * 1), a.z * (0.3f + 0.8f * 0.25f)), 255);
  // A further light's additive pass ("AmbColor" all 0) adds its light alone.
  draw(set->techs[0]);
  MainShader.ambColor->set(Vec4(0, 0, 0, 0));
  Gl->Enable(GL_BLEND);
  Gl->BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  draw(set->techs[1]);
  Gl->Disable(GL_BLEND);
  expectAll(Vec(a.x * (0.2f + 0.8f * 0.5f), a.y * (0.1f + 0.8f * 1), a.z * (0.3f + 0.8f * 0.25f)), 255);
}

TEST_F(MaterialShadersGl, DeferredWritesAlbedoEncodedNormalAndVelocity) {
  ImageHw *normal = images_.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(W, H, 1), 1, 1), *velocity = images_.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(W, H, 1), 1, 1);
  ASSERT_TRUE(normal && velocity);
  GlAttachments set;
  set.color[0] = images_.attachment(*target_);
  set.color[1] = images_.attachment(*normal);
  set.color[2] = images_.attachment(*velocity);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  material_.glow = 0.25f;
  material_.specular = 0.5f;
  material_.validate();
  draw(part_.defaultVariation.technique[2]);
  expectAll(albedo(), 64);  // alpha: the glow
  // The plane's normal faces the camera: (0, 0, -1) encodes as (0.5, 0.5, 0); alpha the
  // specular. Standing still: velocity 0.5 in each channel.
  Gl->ReadBuffer(GL_COLOR_ATTACHMENT1);
  expectAll(Vec(0.5f, 0.5f, 0), 128);
  Gl->ReadBuffer(GL_COLOR_ATTACHMENT2);
  expectAll(Vec(0.5f, 0.5f, 0.5f), 0);
  Gl->ReadBuffer(GL_COLOR_ATTACHMENT0);
  images_.release(normal);
  images_.release(velocity);
}

namespace {
// Quad q of a highlight plane: vertices 4q to 4q + 3 spanning x0..x1 over the whole height at
// depth 0.5, facing the camera, each with bones and weights.
void HighlightQuad(MeshBase &m, Int q, Flt x0, Flt x1, const VecB4 &bones, const VecB4 &weights) {
  const Vec corners[4] = {Vec(x0, 3, 0.5f), Vec(x1, 3, 0.5f), Vec(x1, -3, 0.5f), Vec(x0, -3, 0.5f)};
  for (Int k = 0; k < 4; k++) {
    Int v = q * 4 + k;
    m.position[v] = corners[k];
    m.normal[v] = Vec(0, 0, -1);
    m.bones[v] = bones;
    m.weights[v] = weights;
  }
  m.quadVertices[q] = VecI4(q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 3);
}

class BoneHighlightGl : public MaterialShadersGl {
 protected:
  struct Case {
    Int bone;         // the skeleton's bone: value bone + 1 in the vertices
    Flt left, right;  // the highlight's share on each half of the view
  };
  // Each case drawn as a highlight of part_'s buffers (rebuilt from its geometry; the highlight
  // draws with its own technique) lit by a white ambient alone: the material colour turned red
  // by the case's share on each half.
  void expectHighlights(std::initializer_list<Case> cases) {
    MainShader.ambColor->set(Vec4(1, 1, 1, 1));
    MsLightDir dark{Vec(0, 0, 1), Vec(0, 0, 0)};
    FindShaderParam("Light_dir")->setStruct(&dark);
    const Vec surface = Vec(1, 0.5f, 0.75f);
    for (const Case &c : cases) {
      Gl->ClearColor(0, 0, 0, 0);
      Gl->Clear(GL_COLOR_BUFFER_BIT);
      MaterialClear();
      SetMulAddSigned(true);
      SetVtxHeightmapParam(0);
      part_.drawBoneHighlight(c.bone);
      for (Int y = 0; y < H; y++)
        for (Int x = 0; x < W; x++) {
          Flt share = x < W / 2 ? c.left : c.right;
          Vec want = surface * (1 - share) + Vec(1, 0, 0) * share;
          std::vector<Byte> got = pixel(x, y);
          const Flt w[3] = {want.x, want.y, want.z};
          for (Int ch = 0; ch < 3; ch++)
            EXPECT_NEAR(got[size_t(ch)], std::lround(w[ch] * 255), 2) << c.bone << " at " << x << "," << y << " channel " << ch;
        }
    }
  }
};
}  // namespace

// The bone highlight turns each vertex red by the weight it gives the bone: the plane's left
// half is all bone value 1, its right half half 1 and half 2.
TEST_F(BoneHighlightGl, ShowsTheBonesWeightInRed) {
  part_.base.create(8, 0, 0, 2, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | VERTEX_WEIGHTS);
  HighlightQuad(part_.base, 0, -3, 0, VecB4(1, 0, 0, 0), VecB4(255, 0, 0, 0));
  HighlightQuad(part_.base, 1, 0, 3, VecB4(2, 1, 0, 0), VecB4(128, 127, 0, 0));
  ASSERT_TRUE(part_.render.create(part_.base, 0xFFFFFFFF, false, true));
  expectHighlights({{0, 1, 127 / 255.0f}, {1, 0, 128 / 255.0f}, {5, 0, 0}});
}

// With bone splits each split names the bone by its own local index. Fifteen quads out of view
// fill the first split with bone values 1 to 60; the left half (value 61) and the right half
// (value 62) go to the second split as its local bones 0 and 1.
TEST_F(BoneHighlightGl, SplitsNameTheBoneByTheirOwnIndex) {
  part_.base.create(17 * 4, 0, 0, 17, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int q = 0; q < 15; q++) {
    Byte b = Byte(1 + 4 * q);
    HighlightQuad(part_.base, q, 10, 11, VecB4(b, b + 1, b + 2, b + 3), VecB4(64, 64, 64, 63));
  }
  HighlightQuad(part_.base, 15, -3, 0, VecB4(61, 0, 0, 0), VecB4(255, 0, 0, 0));
  HighlightQuad(part_.base, 16, 0, 3, VecB4(62, 0, 0, 0), VecB4(255, 0, 0, 0));
  ASSERT_TRUE(part_.render.create(part_.base, 0xFFFFFFFF, false, true));
  ASSERT_EQ(part_.render.splitCount, 2);
  ASSERT_EQ(part_.render.splits[1].boneCount, 2);
  // Bone 0 (value 1) is only in the first split: the second, which has no such bone, shows
  // nothing, though its local bone 0 is value 61.
  expectHighlights({{60, 1, 0}, {61, 0, 1}, {0, 0, 0}});
}

namespace {
// A larger target, so that every bone of a posed grid covers pixels.
class SkinnedDrawGl : public MaterialShadersGl {
 protected:
  SkinnedDrawGl() : MaterialShadersGl(32, 32) {}
};

// Bone b's pose: a tilt of 0.12 radians about a horizontal axis of its own direction through the
// grid's centre (0, 0, 0.5), so that every bone turns its vertices' normals differently.
Matrix BonePose(Int b) {
  Flt angle = 0.7f * Flt(b);
  Matrix m;
  m.setRotate(Vec(std::cos(angle), std::sin(angle), 0), 0.12f);
  Vec centre(0, 0, 0.5f), turned = centre;
  turned *= static_cast<const Matrix3 &>(m);
  m.pos = centre - turned;
  return m;
}
}  // namespace

// A posed grid skinned by 61 bones (values 1 to 61, two splits) and drawn by the vertex stage
// shows, within 2 of 255 per channel, what the same grid skinned on the processor
// (MeshBase::animate) and drawn unskinned shows.
TEST_F(SkinnedDrawGl, SplitSkinningMatchesTheProcessorsPose) {
  constexpr Int N = 9, Bones = 61;  // N x N vertices over more than the view
  MeshBase grid(N * N, 0, 0, (N - 1) * (N - 1), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int i = 0; i < N * N; i++) {
    grid.position[i] = Vec(-3.5f + 7.0f * Flt(i % N) / (N - 1), 3.5f - 7.0f * Flt(i / N) / (N - 1), 0.5f);
    grid.normal[i] = Vec(0, 0, -1);
    grid.bones[i] = VecB4(Byte(1 + i % Bones), Byte(1 + (i * 7 + 3) % Bones), 0, 0);
    grid.weights[i] = VecB4(160, 95, 0, 0);
  }
  for (Int y = 0; y + 1 < N; y++)
    for (Int x = 0; x + 1 < N; x++) grid.quadVertices[y * (N - 1) + x] = VecI4(y * N + x, y * N + x + 1, (y + 1) * N + x + 1, (y + 1) * N + x);
  Matrix pose[Bones + 1];
  for (Int b = 0; b <= Bones; b++) pose[b] = BonePose(b);

  MainShader.ambColor->set(Vec4(0.2f, 0.2f, 0.2f, 1));
  MsLightDir light{Vec(0.5f, 0.3f, -0.81f), Vec(0.6f, 0.8f, 1)};
  FindShaderParam("Light_dir")->setStruct(&light);
  Shader *simple = Shaders.require(u"Simple");
  FindShaderParam("BoneHighlight")->set(-1);  // the techniques below highlight no bone

  ASSERT_TRUE(part_.render.create(grid, 0xFFFFFFFF, false, true));
  ASSERT_EQ(part_.render.splitCount, 2);
  for (Int b = 0; b <= Bones; b++) SetMatrix(Byte(b), pose[b]);
  SetMatrixCount(Bones + 1);
  draw(simple->getTech(Str8("T11010000410")));
  std::vector<Byte> gpu = readPixels(w_, h_);

  MeshBase posed(grid, 0xFFFFFFFF);
  posed.animate(Memp<Matrix>(pose, Bones + 1));
  ASSERT_TRUE(part_.render.create(posed, ~UInt(VERTEX_BONES | VERTEX_WEIGHTS), false, true));
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  draw(simple->getTech(Str8("T01010000410")));
  std::vector<Byte> cpu = readPixels(w_, h_);

  ASSERT_EQ(gpu.size(), cpu.size());
  Int lowest = 255, highest = 0;
  for (size_t i = 0; i < gpu.size(); i++) {
    if (i % 4 == 3) continue;
    EXPECT_NEAR(gpu[i], cpu[i], 2) << "pixel " << i / 4 << " channel " << i % 4;
    if (i % 4 == 0) lowest = std::min<Int>(lowest, gpu[i]), highest = std::max<Int>(highest, gpu[i]);
  }
  EXPECT_GT(highest - lowest, 10);  // the pose shows in the light (the flat grid is one colour)
}

namespace {
// A generated colour picture (stone grey with a faint pattern) and a bump rising linearly to a
// ridge along its middle row, 32 x 64.
void RidgePictures(Image &color, Image &bump, Bool across_x = false) {
  const Int w = across_x ? 64 : 32, h = across_x ? 32 : 64;
  color.create(w, h, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  bump.create(w, h, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      const Byte tint = Byte(170 + (x + y) % 3);
      color.setColor(x, y, Color(tint, tint, tint, 255));
      const Byte height = Byte(std::lround(255 - std::fabs((across_x ? x : y) - 31.5f) * 7));
      bump.setColor(x, y, Color(height, height, height, 255));
    }
}

// The plane drawn with images built from the ridge pictures, saved as engine image files and
// loaded back as device textures.
class BuiltTexturesGl : public MaterialShadersGl {
 protected:
  BuiltTexturesGl() : MaterialShadersGl(16, 16) {}
  void TearDown() override {
    material_.color_map = nullptr;
    material_.normal_map = nullptr;
    color_.del();
    normal_.del();
    MaterialShadersGl::TearDown();
  }
  // The mean red of the target's rows y0..y1 - 1.
  Flt meanRed(Int y0, Int y1, Int x0 = 0, Int x1 = -1) {
    if (x1 < 0) x1 = w_;
    const std::vector<Byte> all = readPixels(w_, h_);
    Flt sum = 0;
    for (Int y = y0; y < y1; y++)
      for (Int x = x0; x < x1; x++) sum += all[size_t((y * w_ + x) * 4)];
    return sum / Flt((y1 - y0) * (x1 - x0));
  }
  // The material's images built from the ridge pictures, saved as engine image files and loaded
  // back as textures, on the plane.
  void useBuilt(Bool across_x) {
    Image color, bump, none, built_color, built_normal;
    RidgePictures(color, bump, across_x);
    const UInt flags = BuildMaterialTextures(built_color, built_normal, color, none, bump, none, none, none, true, false);
    ASSERT_EQ(flags, UInt(MTF_COLOR | MTF_BUMP));
    XNTest::TempFolder dir;
    const Str color_path = XNTest::Name(dir / "color.gfx"), normal_path = XNTest::Name(dir / "normal.gfx");
    Image texture;
    ASSERT_TRUE(built_color.copyTry(texture, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1) && texture.save(color_path));
    ASSERT_TRUE(built_normal.copyTry(texture, -1, -1, -1, -1, IMAGE_MODE_TEXTURE, 1) && texture.save(normal_path));
    ASSERT_TRUE(color_.load(color_path) && normal_.load(normal_path));
    ASSERT_EQ(normal_.mode(), IMAGE_MODE_TEXTURE);
    material_.color_map = &color_;
    material_.normal_map = &normal_;
    material_.color = Vec4(1, 1, 1, 1);
    material_.texturesChanged(0, flags);
    part_.setMaterial(MaterialPtr(&material_));
    ASSERT_NE(part_.defaultVariation.forwardSet, nullptr);
    MainShader.ambColor->set(Vec4(0.1f, 0.1f, 0.1f, 1));
  }
  // The plane drawn anew through the forward directional technique, light towards to_light.
  void drawLit(const Vec &to_light) {
    MsLightDir light{to_light, Vec(1, 1, 1)};
    FindShaderParam("Light_dir")->setStruct(&light);
    Gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(part_.defaultVariation.forwardSet->techs[1]);
  }
  Image color_, normal_;
};
}  // namespace

// Light from above lights the slope of the ridge facing up more than the one facing down, light
// from below the other way; the bake of the same material agrees. The target's rows, as the
// texture's, run from the top of the view down.
TEST_F(BuiltTexturesGl, BumpReliefShowsInTheLitPlane) {
  useBuilt(false);
  ASSERT_FALSE(HasFatalFailure());

  drawLit(Vec(0, 0.6f, -0.8f));
  const Flt upper = meanRed(1, h_ / 2 - 1), lower = meanRed(h_ / 2 + 1, h_ - 1);
  EXPECT_GT(upper, lower + 20) << upper << " " << lower;
  drawLit(Vec(0, -0.6f, -0.8f));
  EXPECT_GT(meanRed(h_ / 2 + 1, h_ - 1), meanRed(1, h_ / 2 - 1) + 20);

  Image baked;
  const Vec travel(0, -0.6f, 0.8f);  // the light from above, as the direction it travels
  ASSERT_TRUE(BakeMaterialTexture(baked, material_, IMAGE_R8G8B8A8, 0, &travel, 1, 0.1f));
  ASSERT_TRUE(baked.lockRead());
  EXPECT_GT(baked.color(16, 16).r, baked.color(16, 48).r + 20);
  baked.unlockRead();
}

// A ridge running along y bends the normal through normal X (the packed image's alpha): light
// from one side and then the other brightens the two halves in turn.
TEST_F(BuiltTexturesGl, SideRidgeShowsThroughNormalX) {
  useBuilt(true);
  ASSERT_FALSE(HasFatalFailure());
  drawLit(Vec(0.6f, 0, -0.8f));
  const Flt left = meanRed(0, h_, 1, w_ / 2 - 1), right = meanRed(0, h_, w_ / 2 + 1, w_ - 1);
  drawLit(Vec(-0.6f, 0, -0.8f));
  const Flt left2 = meanRed(0, h_, 1, w_ / 2 - 1), right2 = meanRed(0, h_, w_ / 2 + 1, w_ - 1);
  EXPECT_GT(std::fabs(left - right), 20) << left << " " << right;
  EXPECT_LT((left - right) * (left2 - right2), 0) << "the brighter half changes with the light's side";
}

