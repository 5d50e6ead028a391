/*
 * Resolves by name, once, what drawing code uses of the "Main" shader file and keeps the pointers
 * in the global MainShader. create chooses the folder, loads the file and has getTechniques fill
 * the images, parameters and techniques; later drawing reads the members directly. The technique
 * helpers go back through MainShader.get and find, so shader has to be set before a technique is
 * asked for. del takes the shared state apart again, with the "Shader" cache emptied last.
 */
#include "shader/MainShader.h"

#include <string>

#include "services/ErrorExit.h"
#include "services/Log.h"
#include "graphics/Display.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "shader/EffectShaders.h"
#include "math/Vec2.h"
#include "shader/Shader.h"
#include "shader/ShaderSets.h"
#include "shader/ShaderText.h"

namespace XN {
namespace {
// Filters: 1 point, 2 linear; address: 1 wrap, 3 clamp.
void MainFill(SamplerPreset &p, Int filter, Int u, Int vw) { p = {filter, filter, u, vw, vw}; }


// While a shader is loaded, a missing or unusable technique stops the program here, so pointers
// taken this way need no null test after create.
ShaderTech *MainReq(const std::string &name) { return MainShader.get(Str8(name.c_str())); }
// A missing technique gives null and the program goes on, so code drawing with a pointer taken
// this way has to test it first.
ShaderTech *MainOpt(const std::string &name) { return MainShader.find(Str8(name.c_str())); }
// Stops the program when the name is unknown, which is why getTechniques can write through
// vtxNrmMulAdd without a test.
ShaderParam *MainParam(CChar8 *name) { return GetShaderParam(name); }
ShaderImage *MainImage(CChar8 *name) { return ShaderImages.get(Str8(name)); }

// The immediate drawing layer's default techniques come from here.
ShaderTech *MainTechOfVtxInd(CChar8 *name) { return MainShader.find(Str8(name)); }

// Required families of one letter index: base + ("" or letter).
void MainPair(ShaderTech *(&t)[2], const std::string &base, CChar8 *letter, Bool required) {
  // Index 1 carries the letter and index 0 the bare base: "BlurX" with "H" puts "BlurXH" in t[1]
  // and "BlurX" in t[0].
  for (Int i = 1; i >= 0; i--) t[i] = required ? MainReq(base + TechLetter(i, letter)) : MainOpt(base + TechLetter(i, letter));
}
}  // namespace

// Null without a loaded shader, even for a required name: Shader::getTech, which stops the
// program, is reached only between create and del.
ShaderTech *MainShaderClass::get(const Str8 &name) { return shader ? shader->getTech(name) : nullptr; }
ShaderTech *MainShaderClass::find(const Str8 &name) { return shader ? shader->findTech(name) : nullptr; }

// The steps depend on each other: path before the load, the load before the lookups, and the
// lookups before the shadow map image is bound.
void MainShaderClass::create() {
  LogStep("MainShaderClass.create");
  Byte model = D.shaderModel;
  // Set before the load below, because the cache reads files from path + name. SM_4 and higher
  // share one folder, and a model matching none of the three tests takes the GL folder.
  path = model >= SM_4 ? u"Shader\\4\\" : model == SM_3 ? u"Shader\\3\\" : model == SM_2 ? u"Shader\\2\\" : u"Shader\\GL\\";
  shader = Shaders.require(u"Main");
  if (!shader) ErrorExit("Can't load the Main Shader");
  getTechniques();
  // Comes after getTechniques because shdMap is null until then on a first create, and the call
  // would do nothing.
  setShadowMapImage();
  MainFill(SamplerPresetPoint, 1, 3, 3);
  MainFill(SamplerPresetWrap, 2, 1, 1);
  // The u axis wraps while v and w clamp: the arguments 2, 1, 3 fill the preset as {2, 2, 1, 3,
  // 3}.
  MainFill(SamplerPresetWrapU, 2, 1, 3);
  MainFill(SamplerPresetClamp, 2, 3, 3);
  MainFill(SamplerPresetClouds, 2, 1, 1);
  MainFill(SamplerPresetShadow, 2, 3, 3);
  VtxIndTechFinder = MainTechOfVtxInd;
}

void MainShaderClass::del() {
  // Nulled first, so that from here on get and find answer null and do not reach into a Shader
  // that is about to be deleted.
  shader = nullptr;
  // Cleared only while it still is this file's function; a finder that other code has installed
  // since create is left in place.
  if (VtxIndTechFinder == MainTechOfVtxInd) VtxIndTechFinder = nullptr;
  EffectShadersForget();
  // The material technique sets point into the shader files about to be deleted: a display made
  // again makes them again from its own files.
  BlendLightShaders.del();
  ForwardShaders.del();
  Shaders.del();
}

// The source is asked once per call and the result is stored, so a shadow map that is made anew
// reaches shdMap only through another call. Without a source the image is set to null, which also
// drops one bound earlier.
void MainShaderClass::setShadowMapImage() {
  if (shdMap) shdMap->image = shadowMapSource ? shadowMapSource() : nullptr;
}

// Needs shader to be set: without it the technique lookups would quietly give null, even the
// required ones. In the technique families below, the loop variables are the array indexes and
// also choose the letters and numbers of the name, so an array's dimensions and its name have to
// be changed together.
void MainShaderClass::getTechniques() {
  // Images.
  ShaderImage **images[] = {&col, &col1, &col2, &col3, &colMS, &nrm, &nrm1, &nrm2, &nrm3, &nrmMS, &det, &det1, &det2, &det3,
                            &mac, &mac1, &mac2, &mac3, &rfl, &pos, &depthMS, &lum, &lumMS, &shdMap, &shdMap1, &cub, &vol, &vol1};
  // Paired with images by position alone: entry 4 is &colMS there and "ColMS" here. A new image
  // has to go in at the same place in both lists.
  CChar8 *image_names[] = {"Col", "Col1", "Col2", "Col3", "ColMS", "Nrm", "Nrm1", "Nrm2", "Nrm3", "NrmMS", "Det", "Det1", "Det2", "Det3",
                           "Mac", "Mac1", "Mac2", "Mac3", "Rfl", "Pos", "DepthMS", "Lum", "LumMS", "ShdMap", "ShdMap1", "Cub", "Vol", "Vol1"};
  // Checks the two lengths against the loop bound below, not the order: two swapped names would
  // still compile and would bind the wrong images.
  static_assert(sizeof(images) / sizeof(*images) == 28 && sizeof(image_names) / sizeof(*image_names) == 28);
  for (Int i = 0; i < 28; i++) *images[i] = MainImage(image_names[i]);
  // The images keep the address of the preset, not its values, so it does not matter that create
  // fills the presets only after this method returns.
  shdMap->sampler = shdMap1->sampler = &SamplerPresetShadow;
  pos->sampler = &SamplerPresetPoint;

  // General parameters.
  pixSize = MainParam("PixSize"), imgSize = MainParam("ImgSize"), rtSizeI = MainParam("RTSizeI"), pixelOffset = MainParam("PixelOffset");
  coords = MainParam("Coords"), viewport = MainParam("Viewport"), matrixAngVelCam = MainParam("MatrixAngVelCam"), matrixAngVel = MainParam("MatrixAngVel");
  // A name ending in "[0]" asks for a view of the array's first element, so matrixVel stands for
  // the whole array and matrixVel0 for that element.
  matrixVel = MainParam("MatrixVel"), matrixVel0 = MainParam("MatrixVel[0]"), matrixOC = MainParam("MatrixOC"), matrixOC0 = MainParam("MatrixOC[0]");
  matrixCam = MainParam("MatrixCam"), matrixProj = MainParam("MatrixProj"), clipPlane = MainParam("ClipPlane"), material = MainParam("Material");
  // Four separate parameters, "MultiMaterial0" to "MultiMaterial3", unlike Color below, where
  // "Color[0]" to "Color[3]" name the elements of one array.
  for (Int i = 0; i < 4; i++) multiMaterial[i] = MainParam(("MultiMaterial" + TechNumber(i)).c_str());
  lightDirParam = MainParam("Light_dir"), lightPointParam = MainParam("Light_point"), lightSqrParam = MainParam("Light_sqr"), lightConeParam = MainParam("Light_cone");
  step = MainParam("Step");
  for (Int i = 0; i < 4; i++) color[i] = MainParam(("Color[" + TechNumber(i) + "]").c_str());
  behindBias = MainParam("BehindBias"), allowBackFlip = MainParam("AllowBackFlip"), vtxSkinning = MainParam("VtxSkinning"), vtxHeightmap = MainParam("VtxHeightmap");
  vtxNrmMulAdd = MainParam("VtxNrmMulAdd");
  // With these factors a stored 0 becomes -1, 0.5 becomes 0 and 1 stays 1.
  vtxNrmMulAdd->set(Vec2(2, -1));  // signed normals: n * 2 - 1
  fontShadow = MainParam("FontShadow"), fontContrast = MainParam("FontContrast"), fontShade = MainParam("FontShade"), fontDepth = MainParam("FontDepth");
  lightMapScale = MainParam("LightMapScale"), lightMapColAdd = MainParam("LightMapColAdd"), lightMapSpecular = MainParam("LightMapSpecular");
  bendFactor = MainParam("BendFactor");
  ambColor = MainParam("AmbColor"), highlight = MainParam("Highlight");

  // Fog volumes.
  fogBox = MainOpt("FogBox"), fogBox0 = MainOpt("FogBox0"), fogBox1 = MainOpt("FogBox1"), fogHgt = MainOpt("FogHgt"), fogHgt0 = MainOpt("FogHgt0");
  fogHgt1 = MainOpt("FogHgt1"), fogBall = MainOpt("FogBall"), fogBall0 = MainOpt("FogBall0"), fogBall1 = MainOpt("FogBall1");
  volume = MainParam("Volume");
  volume0 = MainOpt("Volume0"), volume1 = MainOpt("Volume1"), volume2 = MainOpt("Volume2");

  // Drawing.
  draw2DFlat = MainReq("Draw2DFlat"), draw3DFlat = MainReq("Draw3DFlat"), draw2DCol = MainReq("Draw2DCol"), draw3DCol = MainReq("Draw3DCol");
  draw2DTex = MainReq("Draw2DTex"), draw2DTexC = MainReq("Draw2DTexC"), draw2DTexCol = MainReq("Draw2DTexCol");
  for (Int at = 1; at >= 0; at--)
    for (Int f = 1; f >= 0; f--) {
      // draw3DTex[1][0] is "Draw3DTexAT", [0][1] is "Draw3DTexF" and [0][0] is plain "Draw3DTex".
      // All of them are required.
      draw3DTex[at][f] = MainReq("Draw3DTex" + TechLetter(at, "AT") + TechLetter(f, "F"));
      draw3DTexCol[at][f] = MainReq("Draw3DTexCol" + TechLetter(at, "AT") + TechLetter(f, "F"));
    }
  drawTexX = MainOpt("DrawTexX"), drawTexZ = MainOpt("DrawTexZ"), drawTexW = MainOpt("DrawTexW"), drawTexXC = MainOpt("DrawTexXC"), drawTexWC = MainOpt("DrawTexWC");
  drawTexXCD = MainOpt("DrawTexXCD"), drawTexWCD = MainOpt("DrawTexWCD"), drawTexNrm = MainOpt("DrawTexNrm"), drawTexHQ = MainOpt("DrawTexHQ");
  drawTexHQC = MainOpt("DrawTexHQC"), drawTexHQ1 = MainOpt("DrawTexHQ1"), drawTexHQD = MainOpt("DrawTexHQD"), drawTexHQRGB = MainOpt("DrawTexHQRGB");
  drawTexHQRGBD = MainOpt("DrawTexHQRGBD");
  drawMask = MainReq("DrawMask"), drawCubeFace = MainReq("DrawCubeFace"), font = MainReq("Font"), fontD = MainReq("FontD"), laser = MainReq("Laser");
  laserN = MainReq("LaserN"), simple = MainReq("Simple"), setCol = MainReq("SetCol"), draw = MainReq("Draw"), drawC = MainReq("DrawC"), drawA = MainReq("DrawA");
  drawMs1 = MainOpt("DrawMs1"), drawMsN = MainOpt("DrawMsN"), drawMsM = MainOpt("DrawMsM");
  yuv = MainReq("YUV");
  // Blur and colour transforms.
  MainPair(blurX, "BlurX", "H", true);
  MainPair(blurY, "BlurY", "H", true);
  blurX_X = MainReq("BlurX_X"), blurX_W = MainReq("BlurX_W"), blurY_X = MainReq("BlurY_X"), blurY_W = MainReq("BlurY_W"), maxX = MainReq("MaxX"), maxY = MainReq("MaxY");
  colTrans = MainReq("ColTrans"), colTransHB = MainReq("ColTransHB"), colTransHSB = MainReq("ColTransHSB"), ripple = MainReq("Ripple"), rippleF = MainReq("RippleF");
  titles = MainReq("Titles"), fade = MainReq("Fade");
  // Outline, edges, depth, dither, combine.
  outline = MainOpt("Outline"), outlineDS = MainOpt("OutlineDS"), outlineClip = MainOpt("OutlineClip"), outlineApply = MainOpt("OutlineApply");
  edgeDetect = MainOpt("EdgeDetect"), edgeDetectApply = MainOpt("EdgeDetectApply");
  edgeMaskCol = MainReq("EdgeMaskCol"), edgeMaskNrm = MainReq("EdgeMaskNrm"), edgeMaskDepth = MainReq("EdgeMaskDepth");
  MainPair(linearizeDepthRAWZ, "LinearizeDepthRAWZ", "P", false);
  // The number is part of every name, also for 0: linearizeDepth[1][2] is "LinearizeDepthP2" and
  // [0][0] is "LinearizeDepth0".
  for (Int p = 1; p >= 0; p--)
    for (Int n = 2; n >= 0; n--) linearizeDepth[p][n] = MainOpt("LinearizeDepth" + TechLetter(p, "P") + TechNumber(n));
  MainPair(rebuildDepth, "RebuildDepth", "P", false);
  resolveDepth = MainOpt("ResolveDepth"), setDepth = MainOpt("SetDepth");
  clearSkyVel = MainReq("ClearSkyVel"), drawPos = MainReq("DrawPos");
  dither = MainOpt("Dither"), ditherC = MainOpt("DitherC");
  combine = MainReq("Combine"), combineMS = MainOpt("CombineMS"), combineSS = MainReq("CombineSS"), combineSSAlpha = MainReq("CombineSSAlpha");

  // Sky, sun rays.
  skyFracMulAdd = MainParam("SkyFracMulAdd"), skyDnsMulAdd = MainParam("SkyDnsMulAdd"), skyDnsExp = MainParam("SkyDnsExp"), skyHorExp = MainParam("SkyHorExp");
  skyBoxBlend = MainParam("SkyBoxBlend"), skyHorCol = MainParam("SkyHorCol"), skySkyCol = MainParam("SkySkyCol"), skyStarOrn = MainParam("SkyStarOrn");
  skySunHighlight = MainParam("SkySunHighlight"), skySunPos = MainParam("SkySunPos"), sun = MainParam("Sun");
  sunRaysPre = MainReq("SunRaysPre"), sunRaysH = MainReq("SunRaysH"), sunRays = MainReq("SunRays");
  sunRaysSoft = MainOpt("SunRaysSoft");
  // The first number in the name counts from 1 while the index counts from 0: skyTF[0][1] is
  // "SkyTF1C" and skyT[1][2] is "SkyT22".
  for (Int t = 1; t >= 0; t--) {
    for (Int c = 1; c >= 0; c--) skyTF[t][c] = MainOpt("SkyTF" + TechNumber(t + 1) + TechLetter(c, "C"));
    for (Int m = 2; m >= 0; m--) skyT[t][m] = MainOpt("SkyT" + TechNumber(t + 1) + TechNumber(m));
  }
  for (Int v = 1; v >= 0; v--)
    for (Int s = 1; s >= 0; s--) {
      for (Int c = 1; c >= 0; c--) skyAF[v][s][c] = MainOpt("SkyAF" + TechLetter(v, "V") + TechLetter(s, "S") + TechLetter(c, "C"));
      // A letter is left out for index 0 but the number stays: skyA[1][0][1][2] is "SkyAVD2" and
      // skyA[0][0][0][0] is "SkyA0".
      for (Int d = 1; d >= 0; d--)
        for (Int m = 2; m >= 0; m--) skyA[v][s][d][m] = MainOpt("SkyA" + TechLetter(v, "V") + TechLetter(s, "S") + TechLetter(d, "D") + TechNumber(m));
    }

  // Fog.
  fogColorDensity = MainParam("FogColor_Density"), localFogColorDensity = MainParam("LocalFogColor_Density"), localFogInside = MainParam("LocalFogInside");
  fog = MainReq("Fog"), fogN = MainOpt("FogN"), fogM = MainOpt("FogM");
  vertexFogMulAdd = MainParam("VertexFogMulAdd"), vertexFogColor = MainParam("VertexFogColor");

  // Shadows.
  shdStencilVec = MainParam("ShdStencilVec"), shdStencilRange = MainParam("ShdStencilRange"), shdJitterDir = MainParam("ShdJitterDir");
  shdJitter = MainParam("ShdJitter"), shdRange = MainParam("ShdRange"), shdRangeMulAdd = MainParam("ShdRangeMulAdd"), shdOpacity = MainParam("ShdOpacity");
  for (Int i = 0; i < 6; i++) shdStep[i] = MainParam(("ShdStep[" + TechNumber(i) + "]").c_str());
  shdMatrix = MainParam("ShdMatrix");
  for (Int i = 0; i < 6; i++) shdMatrix4[i] = MainParam(("ShdMatrix4[" + TechNumber(i) + "]").c_str());
  // The name counts from 1, so n = 5 with c = 1 asks for "ShdDir6C". The last index does not enter
  // the name: both of its entries hold the same pointer, as do the two of shdPnt and of shdCone
  // below.
  for (Int n = 5; n >= 0; n--)
    for (Int c = 1; c >= 0; c--) shdDir[n][c][0] = shdDir[n][c][1] = MainOpt("ShdDir" + TechNumber(n + 1) + TechLetter(c, "C"));
  shdPnt[0] = shdPnt[1] = MainOpt("ShdPnt");
  shdCone[0] = shdCone[1] = MainOpt("ShdCone");
  shdStencilDir = MainReq("ShdStencilDir"), shdStencilDirS = MainReq("ShdStencilDirS"), shdStencilPnt = MainReq("ShdStencilPnt");
  shdStencilPntS = MainReq("ShdStencilPntS");
  MainPair(shdBlur, "ShdBlur", "H", true);

  // Lights.
  for (Int n = 2; n >= 0; n--)
    for (Int a = 1; a >= 0; a--)
      for (Int c = 1; c >= 0; c--) colLight[n][a][c] = MainOpt("ColLight" + TechNumber(n) + TechLetter(a, "A") + TechLetter(c, "C"));
  getLightTechniques();

  // Anti-aliasing (not at shader model 2).
  if (D.shaderModel != SM_2) {
    fxaa = MainOpt("FXAA"), mlaaEdge = MainOpt("MLAAEdge"), mlaaBlend = MainOpt("MLAABlend"), mlaa = MainOpt("MLAA");
    smaaEdgeColor = MainOpt("SMAAEdgeColor"), smaaBlend = MainOpt("SMAABlend"), smaa = MainOpt("SMAA");
  } else {
    // Written as null and not just skipped, so that pointers from an earlier create at another
    // shader model cannot remain.
    fxaa = mlaaEdge = mlaaBlend = mlaa = smaaEdgeColor = smaaBlend = smaa = nullptr;
  }

  // Billboards and particles.
  bilb = MainReq("Bilb");
  particleFrames = MainParam("ParticleFrames");
  // Index a has three values, giving "", "A" and "AA": particleTex[1][0][2][1] is
  // "ParticleTexPAAM" and [0][1][1][0] is "ParticleTexSA". The lookups are required ones, so
  // "Main" must hold all 24 combinations.
  for (Int p = 1; p >= 0; p--)
    for (Int s = 1; s >= 0; s--)
      for (Int a = 2; a >= 0; a--)
        for (Int m = 1; m >= 0; m--) particleTex[p][s][a][m] = MainReq("ParticleTex" + TechLetter(p, "P") + TechLetter(s, "S") + (a == 2 ? "AA" : TechLetter(a, "A")) + TechLetter(m, "M"));
  particleDraw = MainReq("ParticleDraw");

  // Decals, overlays, bloom, and the VR front-end's slots.
  decalParams = MainParam("DecalParams"), overlayParams = MainParam("OverlayParams");
  // The G stands before "DS" and the other two letters after it: bloomDS[1][0][1] is "BloomGDSH".
  for (Int g = 1; g >= 0; g--)
    for (Int c = 1; c >= 0; c--)
      for (Int h = 1; h >= 0; h--) bloomDS[g][c][h] = MainReq("Bloom" + TechLetter(g, "G") + "DS" + TechLetter(c, "C") + TechLetter(h, "H"));
  MainPair(bloom, "Bloom", "D", true);
  eyeToSource = MainParam("EyeToSource"), eyeRotationStart = MainParam("EyeRotationStart"), eyeRotationEnd = MainParam("EyeRotationEnd");
}

// Without a shader the pointers are left as they are, not set to null. With one, every entry is
// written again, and a technique that is absent becomes null.
void MainShaderClass::getLightTechniques() {
  if (!shader) return;
  for (Int s = 1; s >= 0; s--)
    for (Int m = 1; m >= 0; m--)
      for (Int q = 1; q >= 0; q--) {
        // Q is used only without M. For m = 1 both values of q give the same name, so
        // lightDir[1][1][0] and [1][1][1] are both "LightDirSM", while lightDir[1][0][1] is
        // "LightDirSQ".
        std::string suffix = TechLetter(s, "S") + TechLetter(q && !m, "Q"), end = TechLetter(m, "M");
        lightDir[s][m][q] = MainOpt("LightDir" + suffix + end);
        lightPnt[s][m][q] = MainOpt("LightPnt" + suffix + end);
        lightSqr[s][m][q] = MainOpt("LightSqr" + suffix + end);
        // The letters do not follow the array's dimensions here: the order is S, Q, I, M, so
        // lightCone[1][1][0][1] is "LightConeSQI" and lightCone[1][1][1][0] is "LightConeSIM".
        for (Int i = 1; i >= 0; i--) lightCone[s][i][m][q] = MainOpt("LightCone" + suffix + TechLetter(i, "I") + end);
      }
}
}  // namespace XN
