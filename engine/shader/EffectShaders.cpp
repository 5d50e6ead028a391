/*
 * Fills one global record per effect with pointers to its shader file's techniques and parameters.
 * Each load first calls LoadFile, which lets the lookups run only when the record was empty and
 * the file is now there. Need and Maybe then fetch techniques by names assembled from the table
 * indices, so index and name must stay in step. EffectShadersForget empties the records, after
 * which the next load starts again from the cache.
 */
#include "shader/EffectShaders.h"

#include "graphics/Display.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderText.h"

namespace XN {
ShaderAmbientOcclusionClass ShaderAmbientOcclusion;
ShaderDepthOfFieldClass ShaderDepthOfField;
ShaderHdrClass ShaderHdr;
ShaderLayeredCloudsClass ShaderLayeredClouds;
ShaderMotionBlurClass ShaderMotionBlur;
ShaderVolumetricCloudsClass ShaderVolumetricClouds;
ShaderVolumetricLightsClass ShaderVolumetricLights;
ShaderWaterClass ShaderWater;

namespace {
// The record's file through the cache; false when the record was loaded already.
Bool LoadFile(Shader *&shader, CChar *name) {
  // The shader pointer alone marks a record as loaded; the technique pointers are not examined.
  if (shader) return false;
  // shader refers to the record's own member, so this assignment is what makes later loads return
  // at once. A null result skips the lookups and leaves the record open to another try.
  shader = Shaders.require(name);
  return shader != nullptr;
}
ShaderTech *Need(Shader *s, const std::string &name) { return s->getTech(Str8(name.c_str())); }
// A missing technique leaves null in the table, so code drawing with such an entry has to test it
// first.
ShaderTech *Maybe(Shader *s, const std::string &name) { return s->findTech(Str8(name.c_str())); }
}  // namespace

void ShaderAmbientOcclusionClass::load() {
  if (!LoadFile(shader, u"Ambient Occlusion")) return;
  // The loops count down to keep the lookup order from last entry to first: q 3, j 1, n 1 is asked
  // for first and q 0, j 0, n 0 last.
  for (Int q = 3; q >= 0; q--)
    for (Int j = 1; j >= 0; j--)
      for (Int n = 1; n >= 0; n--) ao[q][j][n] = Need(shader, "AO" + TechNumber(q) + TechLetter(j, "J") + TechLetter(n, "N"));
  for (Int i = 2; i >= 0; i--) aoBlur[i] = Need(shader, "AOBlur" + TechNumber(i));
}

void ShaderDepthOfFieldClass::load() {
  if (!LoadFile(shader, u"Depth of Field")) return;
  // The comma operator evaluates left to right, so these lookups run in the order written.
  dofDS = Maybe(shader, "DofDS"), dofDSH = Maybe(shader, "DofDSH"), dofDSC = Maybe(shader, "DofDSC"), dofDSHC = Maybe(shader, "DofDSHC");
  dofCopy = Maybe(shader, "DofCopy"), dofBX = Maybe(shader, "DofBX"), dofBY = Maybe(shader, "DofBY");
  for (Int d = 1; d >= 0; d--) dof[d] = Maybe(shader, "Dof" + TechLetter(d, "D"));
  dofBXH = Maybe(shader, "DofBXH"), dofBYH = Maybe(shader, "DofBYH");
}

void ShaderHdrClass::load() {
  if (!LoadFile(shader, u"Hdr")) return;
  for (Int w = 1; w >= 0; w--) hdrDS0[w] = Need(shader, "HdrDS0" + TechLetter(w, "W"));
  hdrDS1 = Need(shader, "HdrDS1"), hdrUpdate = Need(shader, "HdrUpdate"), hdr = Need(shader, "Hdr");
}

void ShaderLayeredCloudsClass::load() {
  if (!LoadFile(shader, u"Layered Clouds")) return;
  // Parameters are found by name alone, without the shader, so this has to follow LoadFile. Unlike
  // the technique families, these go from first to last.
  for (Int i = 0; i < 4; i++) cl[i] = GetShaderParam(("CL[" + TechNumber(i) + "]").c_str());
  // The names count from 1 and the table from 0: clouds[3] holds the "Clouds4" techniques and
  // clouds[0] the "Clouds1" ones.
  for (Int n = 3; n >= 0; n--)
    for (Int b = 1; b >= 0; b--)
      for (Int m = 1; m >= 0; m--) clouds[n][b][m] = Need(shader, "Clouds" + TechNumber(n + 1) + TechLetter(b, "B") + TechLetter(m, "M"));
}

void ShaderMotionBlurClass::load() {
  if (!LoadFile(shader, u"Motion Blur")) return;
  mtnExplosion = Maybe(shader, "MtnExplosion"), mblurConvert = Maybe(shader, "MBlurConvert"), mblurConvertC = Maybe(shader, "MBlurConvertC");
  mblurConvertH = Maybe(shader, "MBlurConvertH"), mblurConvertHC = Maybe(shader, "MBlurConvertHC"), overlapX = Maybe(shader, "OverlapX");
  overlapXH = Maybe(shader, "OverlapXH"), overlapY = Maybe(shader, "OverlapY"), overlapYH = Maybe(shader, "OverlapYH");
  leakRemove = Maybe(shader, "LeakRemove"), leakRemoveC = Maybe(shader, "LeakRemoveC"), leakRemoveH = Maybe(shader, "LeakRemoveH");
  leakRemoveHC = Maybe(shader, "LeakRemoveHC");
  for (Int h = 1; h >= 0; h--)
    for (Int c = 1; c >= 0; c--)
      for (Int d = 1; d >= 0; d--) mblur[h][c][d] = Maybe(shader, "MBlur" + TechLetter(h, "H") + TechLetter(c, "C") + TechLetter(d, "D"));
}

// With no table to fill, the result of LoadFile is not needed.
void ShaderVolumetricCloudsClass::load() { LoadFile(shader, u"Volumetric Clouds"); }

void ShaderVolumetricLightsClass::load() {
  if (!LoadFile(shader, u"Volumetric Lights")) return;
  lightPointRange = GetShaderParam("Light_point_range");
  // As with the clouds, the number in the name is one above the index: volDir[5] holds "VolDir6".
  for (Int n = 5; n >= 0; n--)
    for (Int c = 1; c >= 0; c--) volDir[n][c] = Need(shader, "VolDir" + TechNumber(n + 1) + TechLetter(c, "C"));
  volPnt = Need(shader, "VolPnt"), volSqr = Need(shader, "VolSqr"), volCone = Need(shader, "VolCone");
  volumetric = Need(shader, "Volumetric"), volumetricA = Need(shader, "VolumetricA");
}

void ShaderWaterClass::load() {
  if (!LoadFile(shader, u"Water")) return;
  // Read once per load, so the aliases below stay as chosen until the record is emptied and loaded
  // again.
  Bool sm2 = D.shaderModel == SM_2;
  for (Int f = 1; f >= 0; f--) {
    // lake comes before ocean because at SM_2 the ocean entry copies the lake pointer just stored;
    // the other order would copy null.
    lake[f] = Need(shader, "Lake" + TechLetter(f, "F"));
    ocean[f] = sm2 ? lake[f] : Need(shader, "Ocean" + TechLetter(f, "F"));
    river[f] = Need(shader, "River" + TechLetter(f, "F"));
  }
  for (Int f = 1; f >= 0; f--)
    for (Int n = 6; n >= 0; n--)
      for (Int s = 1; s >= 0; s--) {
        // At SM_2 all seven values of n ask for number 0, so n 5 and n 2 end up with the same
        // technique and callers can index by n at either model. Otherwise n 5 asks for "LakeL5".
        std::string tail = TechNumber(sm2 ? 0 : n) + TechLetter(s, "S") + TechLetter(f, "F");
        lakeL[f][n][s] = Need(shader, "LakeL" + tail);
        // Depends on the lakeL entry filled just above, for the same reason as ocean.
        oceanL[f][n][s] = sm2 ? lakeL[f][n][s] : Need(shader, "OceanL" + tail);
        riverL[f][n][s] = Need(shader, "RiverL" + tail);
      }
  for (Int r = 1; r >= 0; r--) {
    for (Int d = 1; d >= 0; d--) apply[r][d] = Maybe(shader, "Apply" + TechLetter(r, "R") + TechLetter(d, "D"));
    under[r] = Maybe(shader, "Under" + TechLetter(r, "R"));
  }
}

// Assigning an empty record sets shader to null, which lets the next load run again. Only the
// pointers are dropped; the records delete nothing. Until that load, the tables hold null even for
// required techniques.
void EffectShadersForget() {
  ShaderAmbientOcclusion = {};
  ShaderDepthOfField = {};
  ShaderHdr = {};
  ShaderLayeredClouds = {};
  ShaderMotionBlur = {};
  ShaderVolumetricClouds = {};
  ShaderVolumetricLights = {};
  ShaderWater = {};
}
}  // namespace XN
