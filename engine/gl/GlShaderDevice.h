#pragma once
// GlShaderDevice: the shader system's device on GL (graphics/ShaderDevice.h).
//
// The float4 constant registers become two std140 uniform blocks, "VS_Regs" of vec4 at binding
// 0 and "PS_Regs" of vec4 at binding 1, each with a processor-side copy of the whole register
// file (VertexRegisters, PixelRegisters): an upload copies into the copy and widens its changed
// range (an upload of the values the copy holds already changes nothing), and registersApply
// writes the current program's block of each changed copy into a fresh range of its stream
// buffer (gl/GlStreamBuffer.h) and binds that range; a block whose copy did not change stays
// bound as it is, unless the program now in use reads a larger block than the bound range
// holds. A block rewritten in place would make the driver wait for (or, on a software
// rasteriser, flush) every queued draw reading it, once per draw; a fresh range never waits.
// A program's block size is GL's size of its declared block, at least VertexBlockRegisters or
// PixelRegisters registers (those of Direct3D 9, which most programs declare), so only the
// programs declaring more send more. Register layouts are those of Direct3D 9, bit for bit;
// uploadedBytes counts the changed register bytes sent.
//
// Programs: linked from the GLSL texts (refused, with the reason in the log, when a block is
// larger than its register file), then each block bound to its binding and each sampler
// (a uniform named as its shader image) to its unit: stages 0-15 are units 0-15, the vertex
// stages 257-260 units 16-19 (stage 256 has none). Textures come from the image device's
// objects (GlImageDevice::texture); sampler states are sampler objects per unit (GlSamplerCache),
// bound when a technique is made ready to draw or a draw needs them (GlSamplerUnits).
//
// Threads: the thread that made the device owns it (ownsThread); every call but ownsThread runs
// there with the context current. The stream buffers (growing ones, gl/GlStreamBuffer.h) are
// made at the first apply and deleted with the device.
#include <array>
#include <unordered_map>

#include "gl/GlStreamBuffer.h"
#include "graphics/ShaderDevice.h"

namespace XN {
class GlImageDevice;

class GlShaderDevice : public ShaderDevice {
 public:
  explicit GlShaderDevice(GlImageDevice &images);
  ~GlShaderDevice() override;
  GlShaderDevice(const GlShaderDevice &) = delete;
  GlShaderDevice &operator=(const GlShaderDevice &) = delete;

  Bool ownsThread() const override;
  UInt program(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *samplers, Int count, Str8 &log) override;
  void programDel(UInt program) override;
  void programUse(UInt program) override;
  void registers(SHADER_STAGE stage, Int first, CPtr data, Int count) override;
  void registersApply() override;
  void texture(Int stage, ImageHw *texture) override;
  void sampler(Int stage, const StageSampler &states) override;

  Long uploadedBytes = 0;  // changed register bytes sent to GL so far

 protected:
  // The program linked from the texts (GlLinkProgram), which program then prepares, and its
  // deletion: a device that keeps programs for later devices (tests on contexts sharing their
  // objects) overrides both.
  virtual UInt link(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *samplers, Int count, Str8 &log);
  virtual void unlink(UInt program);

 private:
  struct RegisterFile {
    Byte *copy = nullptr;
    Int bytes = 0, dirtyMin = 0, dirtyMax = 0;  // changed byte range, empty when min >= max
    Int least = 0;  // bytes of the smallest block
    Int used = 0;   // bytes of the block of the program in use
    Int bound = 0;  // bytes of the bound range
    GlStreamBuffer stream;
  };
  GlImageDevice &images_;
  UInt thread_;
  Long alignment_ = 0;  // GL's uniform block offset alignment, read at the first apply
  RegisterFile files_[2];
  // The block bytes of the programs whose blocks pass the smallest (vertex, pixel).
  std::unordered_map<UInt, std::array<Int, 2>> largeBlocks_;
};

// The texture unit of a sampler stage; -1 for stages without one.
Int GlStageUnit(Int stage);
}  // namespace XN
