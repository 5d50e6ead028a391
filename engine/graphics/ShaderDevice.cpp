#include "graphics/ShaderDevice.h"

namespace XN {
namespace {
class NoShaderDevice : public ShaderDevice {
 public:
  Bool ownsThread() const override { return true; }
  UInt program(CChar8 *, CChar8 *, const ProgramSampler *, Int, Str8 &log) override {
    log = "no graphics device";
    return 0;
  }
  void programDel(UInt) override {}
  void programUse(UInt) override {}
  void registers(SHADER_STAGE, Int, CPtr, Int) override {}
  void registersApply() override {}
  void texture(Int, ImageHw *) override {}
  void sampler(Int, const StageSampler &) override {}
};
NoShaderDevice NoDevice;
ShaderDevice *InstalledDevice = nullptr;
}  // namespace

void ShaderDeviceUse(ShaderDevice *device) { InstalledDevice = device; }
ShaderDevice &ShaderDev() { return InstalledDevice ? *InstalledDevice : NoDevice; }
Bool ShaderDeviceInstalled() { return InstalledDevice != nullptr; }
}  // namespace XN
