#pragma once
// The effect shader sets: for eight screen effects with shader files of their own, one global
// record holding the loaded Shader and the pointers to its techniques (and, for two, parameters),
// filled by load the first time the effect draws. load does nothing once the Shader is set;
// otherwise it loads the file through the "Shader" cache (a missing file stops the program) and
// looks up the table in order, each family from its last entry to its first. Required lookups
// stop the program when absent (Shader::getTech, GetShaderParam); optional ones stay null.
//
// Water at shader model SM_2: the "Ocean" entries hold the "Lake" techniques of the same f, and
// the number in the "OceanL", "LakeL", "RiverL" names is 0 for every n ("OceanL" entries hold
// the "LakeL" ones).
//
// EffectShadersForget empties every record; MainShaderClass::del calls it before the cache is
// emptied, so no record keeps a pointer into a released file and a display created again loads
// each file anew. Threads: main thread.
#include "base/Types.h"

namespace XN {
class Shader;
class ShaderParam;
class ShaderTech;

struct ShaderAmbientOcclusionClass {
  Shader *shader = nullptr;
  ShaderTech *ao[4][2][2] = {};  // "AO" + q + J + N
  ShaderTech *aoBlur[3] = {};    // "AOBlur" + i
  void load();
};
struct ShaderDepthOfFieldClass {  // all optional
  Shader *shader = nullptr;
  ShaderTech *dofDS = nullptr, *dofDSH = nullptr, *dofDSC = nullptr, *dofDSHC = nullptr, *dofCopy = nullptr, *dofBX = nullptr, *dofBY = nullptr,
             *dof[2] = {}, *dofBXH = nullptr, *dofBYH = nullptr;
  void load();
};
struct ShaderHdrClass {
  Shader *shader = nullptr;
  ShaderTech *hdrDS0[2] = {}, *hdrDS1 = nullptr, *hdrUpdate = nullptr, *hdr = nullptr;
  void load();
};
struct ShaderLayeredCloudsClass {
  Shader *shader = nullptr;
  ShaderParam *cl[4] = {};             // "CL[0]" ... "CL[3]"
  ShaderTech *clouds[4][2][2] = {};    // "Clouds" + (n + 1) + B + M
  void load();
};
struct ShaderMotionBlurClass {  // all optional
  Shader *shader = nullptr;
  ShaderTech *mtnExplosion = nullptr, *mblurConvert = nullptr, *mblurConvertC = nullptr, *mblurConvertH = nullptr, *mblurConvertHC = nullptr,
             *overlapX = nullptr, *overlapXH = nullptr, *overlapY = nullptr, *overlapYH = nullptr, *leakRemove = nullptr, *leakRemoveC = nullptr,
             *leakRemoveH = nullptr, *leakRemoveHC = nullptr, *mblur[2][2][2] = {};  // "MBlur" + H + C + D
  void load();
};
struct ShaderVolumetricCloudsClass {  // the file only: the cloud code looks its techniques up itself
  Shader *shader = nullptr;
  void load();
};
struct ShaderVolumetricLightsClass {
  Shader *shader = nullptr;
  ShaderParam *lightPointRange = nullptr;  // "Light_point_range"
  ShaderTech *volDir[6][2] = {};           // "VolDir" + (n + 1) + C
  ShaderTech *volPnt = nullptr, *volSqr = nullptr, *volCone = nullptr, *volumetric = nullptr, *volumetricA = nullptr;
  void load();
};
struct ShaderWaterClass {
  Shader *shader = nullptr;
  ShaderTech *ocean[2] = {}, *lake[2] = {}, *river[2] = {};                   // + F
  ShaderTech *oceanL[2][7][2] = {}, *lakeL[2][7][2] = {}, *riverL[2][7][2] = {};  // [f][n][s]: + number + S + F
  ShaderTech *apply[2][2] = {}, *under[2] = {};                               // optional: "Apply" + R + D, "Under" + R
  void load();
};

extern ShaderAmbientOcclusionClass ShaderAmbientOcclusion;
extern ShaderDepthOfFieldClass ShaderDepthOfField;
extern ShaderHdrClass ShaderHdr;
extern ShaderLayeredCloudsClass ShaderLayeredClouds;
extern ShaderMotionBlurClass ShaderMotionBlur;
extern ShaderVolumetricCloudsClass ShaderVolumetricClouds;
extern ShaderVolumetricLightsClass ShaderVolumetricLights;
extern ShaderWaterClass ShaderWater;

// Empties all eight records (null pointers, nothing loaded).
void EffectShadersForget();
}  // namespace XN
