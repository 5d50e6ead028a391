#include "gl/GlShaderDevice.h"

#include <algorithm>
#include <cstring>

#include "gl/GlCalls.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlRenderStates.h"
#include "gl/GlSamplerUnits.h"
#include "memory/Memory.h"
#include "thread/ThreadId.h"

namespace XN {
namespace {
constexpr CChar8 *BlockNames[2] = {"VS_Regs", "PS_Regs"};
constexpr Int FileRegisters[2] = {VertexRegisters, PixelRegisters}, LeastBlockRegisters[2] = {VertexBlockRegisters, PixelRegisters};
// Smallest blocks each stream buffer holds before it is orphaned, once grown; it starts with
// room for the first few draws' blocks (a device that draws little, such as a tool's or a
// test's, never has the whole buffer made).
constexpr Int BlocksPerStream = 256, FirstBlocksPerStream = 16;
}  // namespace

Int GlStageUnit(Int stage) {
  if (stage >= 0 && stage < 16) return stage;
  if (stage >= 257 && stage < SamplerStages) return stage - 257 + 16;
  return -1;
}

GlShaderDevice::GlShaderDevice(GlImageDevice &images) : images_(images), thread_(GetThreadId()) {
  for (Int s = 0; s < 2; s++) {
    RegisterFile &f = files_[s];
    f.bytes = FileRegisters[s] * 16;
    f.least = f.used = LeastBlockRegisters[s] * 16;
    f.copy = static_cast<Byte *>(AllocZero(f.bytes));
    f.dirtyMax = f.bytes;  // the whole block goes at the first apply, which binds it
  }
}

GlShaderDevice::~GlShaderDevice() {
  for (RegisterFile &f : files_) Free(f.copy);
}

Bool GlShaderDevice::ownsThread() const { return GetThreadId() == thread_; }

UInt GlShaderDevice::program(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *samplers, Int count, Str8 &log) {
  UInt program = link(vertex, pixel, samplers, count, log);
  if (!program) return 0;
  std::array<Int, 2> sizes{files_[0].least, files_[1].least};
  for (Int s = 0; s < 2; s++) {
    UInt block = Gl->GetUniformBlockIndex(program, BlockNames[s]);
    if (block == GL_INVALID_INDEX) continue;
    GLint size = 0;
    Gl->GetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    if (size > files_[s].bytes) {
      log = Str8(BlockNames[s]) + " holds " + size + " bytes, more than the " + files_[s].bytes + " of its registers";
      unlink(program);
      return 0;
    }
    sizes[s] = std::max(sizes[s], Int(size));
    Gl->UniformBlockBinding(program, block, s);
  }
  if (sizes[0] > files_[0].least || sizes[1] > files_[1].least) largeBlocks_[program] = sizes;
  GLint previous = 0;
  Gl->GetIntegerv(GL_CURRENT_PROGRAM, &previous);
  Gl->UseProgram(program);
  for (Int i = 0; i < count; i++) {
    Int unit = GlStageUnit(samplers[i].stage);
    GLint location = Gl->GetUniformLocation(program, samplers[i].name);
    if (unit >= 0 && location >= 0) Gl->Uniform1i(location, unit);
  }
  Gl->UseProgram(UInt(previous));
  return program;
}

void GlShaderDevice::programDel(UInt program) {
  largeBlocks_.erase(program);
  if (program && Gl) unlink(program);
}

UInt GlShaderDevice::link(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *, Int, Str8 &log) {
  return GlLinkProgram(vertex, pixel, log);
}

void GlShaderDevice::unlink(UInt program) { Gl->DeleteProgram(program); }

void GlShaderDevice::programUse(UInt program) {
  Gl->UseProgram(program);
  auto large = largeBlocks_.find(program);
  for (Int s = 0; s < 2; s++) files_[s].used = large != largeBlocks_.end() ? large->second[size_t(s)] : files_[s].least;
}

void GlShaderDevice::registers(SHADER_STAGE stage, Int first, CPtr data, Int count) {
  RegisterFile &f = files_[stage];
  Int begin = first * 16, end = begin + count * 16;
  // Registers that already hold these values change nothing: a technique's begin sends all of
  // its parameters, and a block bound again for an unchanged copy is a new state to the driver.
  if (!std::memcmp(f.copy + begin, data, size_t(count) * 16)) return;
  std::memcpy(f.copy + begin, data, size_t(count) * 16);
  if (begin < f.dirtyMin) f.dirtyMin = begin;
  if (end > f.dirtyMax) f.dirtyMax = end;
}

void GlShaderDevice::registersApply() {
  GlSamplerUnitsApply();
  for (Int s = 0; s < 2; s++) {
    RegisterFile &f = files_[s];
    if (f.dirtyMin >= f.dirtyMax && f.used <= f.bound) continue;
    if (!alignment_) {
      GLint align = 0;
      Gl->GetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
      alignment_ = std::max<Long>(align, 16);
    }
    if (!f.stream.glName() && !f.stream.createGrowing(Long(f.least) * FirstBlocksPerStream, Long(f.least) * BlocksPerStream))
      continue;
    Long at = f.stream.append(f.copy, f.used, alignment_);
    if (at < 0) continue;  // a failed map: the block stays changed and goes at the next apply
    Gl->BindBufferRange(GL_UNIFORM_BUFFER, s, f.stream.glName(), at, f.used);
    f.bound = f.used;
    uploadedBytes += std::max(f.dirtyMax - f.dirtyMin, 0);
    f.dirtyMin = f.bytes;
    f.dirtyMax = 0;
  }
}

void GlShaderDevice::texture(Int stage, ImageHw *texture) {
  Int unit = GlStageUnit(stage);
  if (unit < 0) return;
  GlTextureUnitActivate(unit);
  if (texture)
    images_.texture(*texture);
  else
    Gl->BindTexture(GL_TEXTURE_2D, 0);
}

void GlShaderDevice::sampler(Int stage, const StageSampler &states) {
  Int unit = GlStageUnit(stage);
  if (unit >= 0) GlSamplerUnitWant(unit, GlStageSampler(states));
}
}  // namespace XN
