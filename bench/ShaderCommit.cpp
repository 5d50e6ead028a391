// Per draw, three parameters set and sent through a technique's commit (a matrix read by the
// vertex shader, a colour and a factor read by the pixel shader, so both register blocks change),
// against a hand-written loop sending the same bytes with glBufferSubData into two uniform
// buffers, side by side on llvmpipe. The technique's loop reports the register bytes it sent per
// draw ("bytes_per_draw"). Compare with --benchmark_repetitions=12
// --benchmark_enable_random_interleaving: the machine's load moves both figures.
#include <benchmark/benchmark.h>

#include <cstring>

#include "GlBenchScene.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlShaderDevice.h"
#include "graphics/ShaderParam.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec4.h"
#include "shader/Shader.h"

namespace {
using XNBench::Scene;
using namespace XN;

// Draws one triangle per iteration by two routes fed from the same kind of draw counter. The first
// builds a Shader in memory, binds three parameters to registers and leaves the upload to the
// technique's commit; the second fills two uniform buffers with direct GL calls. Both compile the
// same shader texts, bind the scene's framebuffer before the timed loop and call Finish after it.
// The Scene has to be created first, because the programs, buffers and devices that follow need
// its GL context.
constexpr CChar8 BenchVertex[] =
    "#version 330 core\nlayout(std140) uniform VS_Regs { vec4 vr[256]; };\nlayout(location = 0) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos, 0, 1) + vr[0] * 0.0; }\n";
// Reads the colour from register 0 and the factor from the x of register 1, which fixes the
// register numbers given to Bind and the byte offsets 0 and 16 of the hand-written loop.
constexpr CChar8 BenchPixel[] =
    "#version 330 core\nlayout(std140) uniform PS_Regs { vec4 pr[224]; };\nout vec4 c;\nvoid main() { c = pr[0] * pr[1].x; }\n";

// Copies the characters without the terminating zero, so the element count alone marks the end of
// the text.
void Text(ShaderCode &code, CChar8 *text) {
  code.code.setNum(Int(std::strlen(text)));
  std::memcpy(code.code.data(), text, size_t(code.code.elms()));
}

// Defines the parameter while its cpuSize is still zero; the benchmark function can be entered
// several times, and later entries take the parameter as it is.
ShaderParam &Param(CChar8 *name, Int gpu) {
  ShaderParam &p = *ShaderParams.get(Str8(name));
  if (!p.cpuSize) p.define(gpu, gpu, 0);
  return p;
}

// Copies the parameter's fields as they are now, so it must be defined before this call. The
// binding also keeps the addresses of the parameter and its vec4s, so the parameter must outlive
// it.
void Bind(ShaderParamBinding &b, ShaderParam &p, Int reg) { b = {reg, p.vec4s, &p.vec4s, p.data, p.changed, &p}; }

void TechniqueCommitDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  GlShaderDevice device(scene.device);
  ShaderDeviceUse(&device);
  {
    // Sizes are in bytes at 16 per register: the matrix fills vertex registers 0 to 2, the colour
    // and the factor one pixel register each.
    ShaderParam &matrix = Param("BenchMatrix", 48), &color = Param("BenchColor", 16), &factor = Param("BenchFactor", 16);
    Shader shader;
    shader.vs.setNum(1);
    shader.ps.setNum(1);
    Text(shader.vs[0], BenchVertex);
    Text(shader.ps[0], BenchPixel);
    shader.techs.setNum(1);
    ShaderTech &tech = shader.techs[0];
    tech.vsIndex = tech.psIndex = 0;
    tech.vsParams.setNum(1);
    tech.psParams.setNum(2);
    Bind(tech.vsParams[0], matrix, 0);
    Bind(tech.psParams[0], color, 0);
    Bind(tech.psParams[1], factor, 1);
    if (!tech.validate(shader)) return state.SkipWithError("technique not usable");
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
    tech.begin();
    // Taken after begin, so bytes sent before the first draw stay out of bytes_per_draw.
    Long draws = 0, bytes = device.uploadedBytes;
    Matrix m(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
    for (auto _ : state) {
      // The three masks change all three values on each draw: draw 17 gives x 1, green 1, factor
      // 1, and draw 18 gives 2, 0, 2.
      m.pos.x = Flt(draws & 15);
      matrix.set(m);
      color.set(Vec4(1, Flt(draws & 1), 0, 1));
      factor.set(Flt(draws & 3));
      tech.commit();
      Gl->DrawArrays(GL_TRIANGLES, 0, 3);
      draws++;
    }
    state.counters["bytes_per_draw"] = Dbl(device.uploadedBytes - bytes) / Dbl(draws ? draws : 1);
    Gl->Finish();
  }
  // The inner block has ended by now, so the Shader was destroyed while the device was still in
  // use.
  ShaderDeviceUse(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TechniqueCommitDraws);

void HandWrittenUploadDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  GlProgram program;
  if (!program.create(BenchVertex, BenchPixel)) return state.SkipWithError("program");
  UInt program_name = program.glName(), buffers[2];
  Gl->GenBuffers(2, buffers);
  // Whole blocks are allocated, though a draw rewrites just the first 48 bytes of one and 32 of
  // the other.
  const Int sizes[2] = {VertexBlockRegisters * 16, PixelRegisters * 16};
  CChar8 *blocks[2] = {"VS_Regs", "PS_Regs"};
  for (Int i = 0; i < 2; i++) {
    Gl->BindBuffer(GL_UNIFORM_BUFFER, buffers[i]);
    Gl->BufferData(GL_UNIFORM_BUFFER, sizes[i], nullptr, GL_DYNAMIC_DRAW);
    Gl->BindBufferBase(GL_UNIFORM_BUFFER, i, buffers[i]);
    // Ties the named block to binding point i, where buffer i was just attached; the two indices
    // must agree.
    Gl->UniformBlockBinding(program_name, Gl->GetUniformBlockIndex(program_name, blocks[i]), i);
  }
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
  Gl->UseProgram(program_name);
  Long draws = 0;
  Matrix m(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  for (auto _ : state) {
    m.pos.x = Flt(draws & 15);
    GpuMatrix g(m);
    // The factor is widened to four floats because an element of a std140 vec4 array takes 16
    // bytes.
    Vec4 color(1, Flt(draws & 1), 0, 1), factor(Flt(draws & 3), 0, 0, 0);
    Gl->BindBuffer(GL_UNIFORM_BUFFER, buffers[0]);
    Gl->BufferSubData(GL_UNIFORM_BUFFER, 0, 48, &g);
    Gl->BindBuffer(GL_UNIFORM_BUFFER, buffers[1]);
    Gl->BufferSubData(GL_UNIFORM_BUFFER, 0, 16, &color);
    Gl->BufferSubData(GL_UNIFORM_BUFFER, 16, 16, &factor);
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
    draws++;
  }
  Gl->Finish();
  Gl->DeleteBuffers(2, buffers);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HandWrittenUploadDraws);
}  // namespace
