#pragma once
// ShaderDevice: what a graphics device does for the shader system (techniques, their register
// uploads, their textures and sampler states). The shader system calls only the installed
// device; without one (a program or test with no display) every call does nothing and program
// gives 0 with "no graphics device" in its log, so no technique becomes usable.
//
// Registers: float4 constant registers numbered as Direct3D 9's, up to 1024 for the vertex
// shader (the uniform block size every GL 3.3 device takes: the 60 bone matrices and velocities
// of a skinned draw with a lit material's parameters pass Direct3D 9's 256) and 224 for the
// pixel shader. A program's block holds the registers its stage reads, and at least
// VertexBlockRegisters or PixelRegisters, so that the programs within those read one block size
// and a change between them never sends registers again. registers copies a run of them
// from a parameter's data into the device's copy of that shader's register file;
// registersApply makes the changed part of both copies visible to the next draw (the shader
// system calls it at the end of each technique begin and commit).
//
// Sampler stages: Direct3D 9's numbering, pixel samplers 0-15, the displacement-map sampler 256,
// vertex samplers 257-260. Textures are the device objects of images (ImageHw), null for none.
//
// Threads: everything on the main thread, except ownsThread, which any thread may ask.
#include "base/Types.h"
#include "string/Str8.h"

namespace XN {
struct ImageHw;

constexpr Int VertexRegisters = 1024, PixelRegisters = 224;
// The registers of the smallest vertex block (Direct3D 9's vertex register count).
constexpr Int VertexBlockRegisters = 256;
// Sampler stages (one past the last).
constexpr Int SamplerStages = 261;

// The states of one sampler stage (the SAMPLER_FILTER and SAMPLER_ADDRESS values of
// graphics/RenderStates.h).
struct StageSampler {
  Int minFilter, magFilter, mipFilter;
  Int address[3];  // u, v, w
  Int anisotropy;  // 1: off
};

// A sampler a program reads: its name in the shader text and its stage.
struct ProgramSampler {
  CChar8 *name;
  Int stage;
};

enum SHADER_STAGE : Int { SHADER_VS, SHADER_PS };

class ShaderDevice {
 public:
  virtual ~ShaderDevice() = default;
  // Whether the calling thread may make programs (the device's own thread).
  virtual Bool ownsThread() const = 0;
  // A program of the vertex and pixel shader texts whose samplers read their stages; 0 when it
  // cannot be made, with the reason (the driver's log) in log.
  virtual UInt program(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *samplers, Int count, Str8 &log) = 0;
  virtual void programDel(UInt program) = 0;
  virtual void programUse(UInt program) = 0;
  // count registers from first, read from data (count * 16 bytes); the caller keeps first and
  // count inside the register file of stage.
  virtual void registers(SHADER_STAGE stage, Int first, CPtr data, Int count) = 0;
  virtual void registersApply() = 0;
  virtual void texture(Int stage, ImageHw *texture) = 0;
  virtual void sampler(Int stage, const StageSampler &states) = 0;
};

// A device that does nothing: its programs fail with "no graphics device" (ShaderDev's device
// while none is installed), or, made with succeed, are all name 1 (benchmarks of the calling
// side).
class NullShaderDevice : public ShaderDevice {
 public:
  explicit NullShaderDevice(Bool succeed = false) : succeed_(succeed) {}
  Bool ownsThread() const override { return true; }
  UInt program(CChar8 *vertex, CChar8 *pixel, const ProgramSampler *samplers, Int count, Str8 &log) override;
  void programDel(UInt) override {}
  void programUse(UInt) override {}
  void registers(SHADER_STAGE, Int, CPtr, Int) override {}
  void registersApply() override {}
  void texture(Int, ImageHw *) override {}
  void sampler(Int, const StageSampler &) override {}

 private:
  Bool succeed_;
};

// Installs the device (null: none); the caller keeps it alive while it is installed.
void ShaderDeviceUse(ShaderDevice *device);
// The installed device, or the one that does nothing.
ShaderDevice &ShaderDev();
// Whether a real device is installed.
Bool ShaderDeviceInstalled();
}  // namespace XN
