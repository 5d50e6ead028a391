// Fur shells at full detail on a sphere of about 2,000 triangles at 640 x 360 on llvmpipe
// (FurDraw with the fur material's shell technique: 47 draws, each with its own layer image and
// "Step"), next to a hand-written GL loop of 47 draws of the same vertex and index buffers with
// one program, into a colour and depth target of the same size. The hand loop draws the same
// shells over the same pixels: each pushed out along the normals by the engine's "Step" for that
// shell and bent by the engine's fur force, the fur colour in the ambient light with the
// shell's layer image as alpha, read as the engine reads it (twice repeated over the texture
// coordinates, through the sampler object the engine's frame leaves on the layer's unit), alpha
// blended with the culling and depth writes the engine's frame leaves. One iteration is one
// frame (targets cleared, the shells drawn), finished on the device.
//
// FurShellsPaired draws one frame of each in every iteration, alternating which goes first, so a
// change of the machine's load favours neither: ms_ours and ms_hand are their mean wall times
// per frame, ours_vs_hand the engine's frames per second as a fraction of the hand loop's
// (ms_hand / ms_ours); read the median of the repetitions, e.g. with --benchmark_repetitions=9.
// "triangles" is the sphere's triangle count, "covered" and "covered_hand" the pixels each
// side's last frame covers (equal when both draw the same shells).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "GlDisplayBench.h"
#include "PairedRun.h"
#include "geometry/Ball.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlGpuBuffer.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/VtxDecl.h"
#include "mesh/DrawLists.h"
#include "mesh/Fur.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshRender.h"

using namespace XN;

namespace {
constexpr Int FrameW = 640, FrameH = 360, Shells = 47;

struct FurScene {
  XNBench::GlDisplayBench display;
  Material fur;
  Mesh sphere;
  ShaderTech *tech = nullptr;
  const Matrix at{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
  // The hand-written loop's program over the sphere's own buffers (positions, normals and
  // texture coordinates), the engine's state it copies (read after the engine's first frame),
  // and its targets.
  XNBench::HandMeshes hand;
  GlProgram shells;
  GlBuffer transform;
  Vec2 normalMulAdd{1, 0};
  Vec force{0, 0, 0};
  UInt sampler = 0;
  Bool cull = false, depthWrite = true;
  GLint cullFace = GL_BACK, frontFace = GL_CCW;
  ImageHw *color = nullptr, *depth = nullptr;
  GlAttachments set{};
  Bool ready = false;

  FurScene() {
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    Camera cam;
    cam.setFromAt(Vec(0, 0, -3), Vec(0, 0, 0)).set();
    fur.color = Vec4(0.8f, 0.6f, 0.4f, 1);
    fur.technique = MT_FUR;
    fur.validate();
    sphere.New().base.createSphere(Ball(1, Vec(0, 0, 0)), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0, 46, 23);
    sphere.parts[0].setRender();
    sphere.parts[0].setMaterial(MaterialPtr(&fur));
    tech = sphere.parts[0].variation(0).technique[RM_FUR];
    if (!tech || FurDetail(at) != 1) return;
    if (!shellProgram()) return;
    hand.addRender(sphere.parts[0].render, Vec(0, 0, 0));
    shellAttributes(sphere.parts[0].render);
    color = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    depth = display.images->create(IMAGE_MODE_DEPTH_TEXTURE, IMAGE_INTZ, VecI(FrameW, FrameH, 1), 1, 1);
    if (!color || !depth) return;
    set.color[0] = display.images->attachment(*color);
    set.depth = display.images->attachment(*depth);
    FurLoadAll();
    ready = true;
  }
  ~FurScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    hand.del();
    shells.del();
    transform.del();
    sphere.del();
    fur.del();
    if (color) display.images->release(color);
    if (depth) display.images->release(depth);
  }
  Int triangles() const { return sphere.parts[0].base.triCount + 2 * sphere.parts[0].base.quadCount; }
  // One engine frame into the main colour and depth: both cleared, the material and technique
  // begun as the blend stage's fur records do, the shells drawn.
  void ourFrame() {
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, true);
    D.clearCol(Color(0, 0, 0, 0));
    D.clearDepth();
    SetFurMatrixVel(0, at, Vec(0, 0, 0));
    SetMatrixCount(1);
    DrawListCalls &dev = DrawListDevice.used();
    dev.material(fur, DRAW_PASS_BLEND);
    dev.begin(*tech);
    FurDraw(sphere.parts[0].render, *tech, at);
    RestoreSamplerStates();
  }
  // The hand loop's program: each vertex pushed out by the shell's step (shell.x) along its
  // normal (unpacked by the mul-add pair shell.yz) bent by the fur force (force, per unit of
  // step), the layer's alpha on the lit fur colour (tint).
  Bool shellProgram() {
    if (!shells.create("#version 330 core\nlayout(location = 0) in vec3 pos;\nlayout(location = 1) in vec3 nrm;\n"
                       "layout(location = 2) in vec2 tex;\nlayout(std140) uniform Transform { vec4 cam[3]; vec4 proj[4]; };\n"
                       "uniform vec3 shell;\nuniform vec3 force;\nout vec2 uv;\nvoid main() {\n"
                       "  vec4 p = vec4(pos + (nrm * shell.y + shell.z + force * shell.x) * shell.x, 1.0);\n"
                       "  vec4 v = vec4(dot(p, cam[0]), dot(p, cam[1]), dot(p, cam[2]), 1.0);\n"
                       "  gl_Position = vec4(dot(v, proj[0]), dot(v, proj[1]), dot(v, proj[2]), dot(v, proj[3]));\n  uv = tex;\n}\n",
                       "#version 330 core\nuniform sampler2D layer;\nuniform vec3 tint;\nin vec2 uv;\nout vec4 c;\n"
                       "void main() { c = vec4(tint, texture(layer, uv * 2.0).a); }\n"))
      return false;
    Gl->UniformBlockBinding(shells.glName(), Gl->GetUniformBlockIndex(shells.glName(), "Transform"), 2);
    return true;
  }
  // The normals and texture coordinates of render's own vertex buffer on the hand loop's vertex
  // array, in the render's storage (packed normals as four normalised bytes).
  void shellAttributes(const MeshRender &render) {
    const Bool packed = render.compressMode() & VTX_COMPRESS_NRM;
    normalMulAdd = packed ? Vec2(2, -1) : Vec2(1, 0);
    Gl->BindVertexArray(hand.vao[0]);
    GlGpuBufferBind(*render.vertexBuffer.buffer, GL_ARRAY_BUFFER);
    auto at = [&](UInt flag) { return reinterpret_cast<const void *>(std::uintptr_t(render.vtxOfs(flag))); };
    Gl->EnableVertexAttribArray(1);
    if (packed)
      Gl->VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, render.vtxSize(), at(VERTEX_NORMAL));
    else
      Gl->VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, render.vtxSize(), at(VERTEX_NORMAL));
    Gl->EnableVertexAttribArray(2);
    Gl->VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, render.vtxSize(), at(VERTEX_UV0));
    Gl->BindVertexArray(0);
  }
  // The state the engine's frame left that the hand loop draws with: the camera and projection
  // registers (the frame's projection has the target's aspect), the fur force (gravity) of the
  // object's slot, the sampler object on the unit holding the last shell's layer, the culling
  // and the depth writes.
  void copyEngineStates() {
    force = ObjVelocities[0] / FurLength;
    Flt regs[28];
    XNBench::HandMeshes::TransformRegisters(regs);
    transform.create(GPU_BUFFER_UNIFORM, sizeof(regs), regs);
    const UInt last = display.images->texture(*FurImages[Shells]->hw());
    GLint units = 0;
    Gl->GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint u = 0; u < units; u++) {
      GLint bound = 0;
      Gl->ActiveTexture(GLenum(GL_TEXTURE0 + u));
      Gl->GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      if (UInt(bound) != last) continue;
      GLint s = 0;
      Gl->GetIntegerv(GL_SAMPLER_BINDING, &s);
      sampler = UInt(s);
      break;
    }
    Gl->ActiveTexture(GL_TEXTURE0);
    cull = Gl->IsEnabled(GL_CULL_FACE);
    Gl->GetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    Gl->GetIntegerv(GL_FRONT_FACE, &frontFace);
    GLint writes = GL_TRUE;
    Gl->GetIntegerv(GL_DEPTH_WRITEMASK, &writes);
    depthWrite = writes != 0;
  }
  // One hand-written frame into set: its own state, both cleared, the 47 shells blended, each
  // with its layer image and step.
  void handFrame(const GlAttachments &into) {
    XNBench::HandMeshes::BeginFrame(into, FrameW, FrameH);
    Gl->Enable(GL_BLEND);
    Gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (cull) {
      Gl->Enable(GL_CULL_FACE);
      Gl->CullFace(GLenum(cullFace));
    }
    Gl->FrontFace(GLenum(frontFace));
    Gl->DepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, 2, transform.bind());
    Gl->UseProgram(shells.glName());
    const GLint step = Gl->GetUniformLocation(shells.glName(), "shell");
    Gl->Uniform3f(Gl->GetUniformLocation(shells.glName(), "force"), force.x, force.y, force.z);
    // The fur colour in the ambient light alone, as the engine's shells are lit without a light
    // buffer.
    const Vec tint = Vec(fur.color.x, fur.color.y, fur.color.z) * D.ambColor();
    Gl->Uniform3f(Gl->GetUniformLocation(shells.glName(), "tint"), tint.x, tint.y, tint.z);
    Gl->Uniform1i(Gl->GetUniformLocation(shells.glName(), "layer"), 0);
    Gl->ActiveTexture(GL_TEXTURE0);
    Gl->BindSampler(0, sampler);
    Gl->BindVertexArray(hand.vao[0]);
    for (Int k = 1; k <= Shells; k++) {
      Gl->BindTexture(GL_TEXTURE_2D, display.images->texture(*FurImages[k]->hw()));
      Gl->Uniform3f(step, k * FurLength / Shells, normalMulAdd.x, normalMulAdd.y);
      Gl->DrawElements(GL_TRIANGLES, hand.indexCount[0], hand.indexType[0], nullptr);
    }
    Gl->BindVertexArray(0);
  }
};
FurScene &Scene() {
  static FurScene scene;
  return scene;
}

void FurShellsPaired(benchmark::State &state) {
  FurScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context, display or fur technique");
  // The engine's first frame makes its technique's state, which the hand loop copies.
  s.ourFrame();
  s.copyEngineStates();
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
  XNBench::PairedRun(state, *s.display.images, [&] { s.ourFrame(); }, [&] { s.handFrame(s.set); });
  state.counters["triangles"] = s.triangles();
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  Image target;
  state.counters["covered_hand"] = -1;
  if (target.createEx(FrameW, FrameH, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) {
    GlAttachments one = s.set;
    one.color[0] = s.display.images->attachment(*target.hw());
    s.handFrame(one);
    state.counters["covered_hand"] = XNBench::Covered(target);
  }
  D.resetStates();
  XNBench::RebindRendererTargets(*s.display.images);
}
BENCHMARK(FurShellsPaired)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
