// The renderer's creation with the display and its deletion, the calls the application's frame
// makes into it (RendererCalls' own steps), and the engine's answers to what the display and
// immediate drawing ask of the shaders and materials (ShadingCalls.h) and to what the display's
// device asks of the engine (DisplayDeviceCalls.h), installed here because the display's
// creation links this unit into every program that has a display.
#include "animation/ParticlesCache.h"
#include "services/Log.h"
#include "services/ProcessCalls.h"
#include "services/Time.h"
#include "renderer/AntiAliasTables.h"
#include "renderer/Clouds.h"
#include "graphics/Display.h"
#include "graphics/DisplayDeviceCalls.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "graphics/ShadingCalls.h"
#include "renderer/RendererPartsEngine.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"
#include "renderer/VolumeMeshes.h"
#include "renderer/Water.h"
#include "graphics/VtxDecl.h"
#include "graphics/VtxInd.h"
#include "mesh/Fur.h"
#include "mesh/DefaultShader.h"
#include "mesh/Material.h"
#include "mesh/MeshPtr.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
struct EngineShadingCalls final : ShadingCalls {
  void mainShaderCreate() override { MainShader.create(); }
  void mainShaderDelete() override { MainShader.del(); }
  void begin(ShaderTech &tech) override { tech.begin(); }
  // Immediate drawing replaces the state of the single material and of the first slot of a
  // multi-material set.
  void materialForget() override {
    MaterialCurrent = nullptr;
    MaterialMulti[0] = nullptr;
  }
};
constinit EngineShadingCalls EngineShading;

// The window and the application's screen mode come from the process calls; the targets are the
// renderer's, the buffer immediate drawing's.
struct EngineDisplayDeviceCalls final : DisplayDeviceCalls {
  SDL_Window *window() override { return ProcessServices.used().window(); }
  Bool screenModeRestore(Display &d) override {
    return !ProcessServices.used().flagged(APP_FULL_SCREEN_WINDOW) || d.changeScreenMode(ProcessServices.used().active());
  }
  Bool targetsCreate() override { return Renderer.rtCreate(); }
  void targetsDelete() override { Renderer.rtDel(); }
  void targetPoolClear(Flt grey) override { ClearRenderTargetPool(grey); }
  void buffersLost() override { VtxInd::lost(); }
  void buffersRestore() override { VtxInd::createBuffer(); }
  void resetDone() override { Time.skipUpdate(2); }
};
constinit EngineDisplayDeviceCalls EngineDisplayDevice;

struct EngineCallsInstall {
  EngineCallsInstall() {
    Shading.use(&EngineShading);
    DeviceCalls.use(&EngineDisplayDevice);
  }
} InstallEngineCalls;
}  // namespace

void RendererCalls::update() { Renderer.timingUpdate(); }

void RendererClass::create() {
  if (LogFlag) LogLine("RendererClass.create");
  RendererParts.use(&EngineRendererParts);
  // The shared techniques the draw lists batch material-less parts under: early-Z of
  // positions, and shadows of positions alone and of skinned positions. Only with the main
  // shader (a display that runs shaders) are the material shader files there.
  if (MainShader.shader) {
    earlyZTech = DefaultShader(RM_EARLY_Z, nullptr, VTX_POS, 0, true);
    shadowTech = DefaultShader(RM_SHADOW, nullptr, VTX_POS, 0, true);
    defaultShadowTech = DefaultShader(RM_SHADOW, nullptr, VTX_POS | VTX_MATRIX | VTX_BLEND, 0, true);
    FurLoad();
  }
  if (D.shaderModel != SM_2) {
    mlaaArea = AntiAliasTableLoad(MlaaAreaTable);
    smaaArea = AntiAliasTableLoad(SmaaAreaTable);
    smaaSearch = AntiAliasTableLoad(SmaaSearchTable);
  }
  Material::loadUserEnums();
  // The display's technique refresh reaches the "Mesh" cache.
  D.refreshMeshes = [] { RefreshMeshShaders(nullptr); };
  VolumeMeshesCreate();
  Sky.create();
  Clouds.layered.create();
  Water.create();
}

void RendererClass::del() {
  FurDel();
  Sky.del();
  Astros.clear();
  Clouds.layered.del();
  Water.del();
  if (&RendererParts.used() == &EngineRendererParts) RendererParts.use(nullptr);
  cleanup();
  getResult_.clear();
  mlaaArea.clear();
  smaaArea.clear();
  smaaSearch.clear();
  VolumeMeshesDel();
  VR.deleteMeshes();
  ParticlesCacheDel();
  // Their shader files go with the "Shader" cache.
  earlyZTech = shadowTech = defaultShadowTech = nullptr;
  D.refreshMeshes = nullptr;
}
}  // namespace XN
