#pragma once
// The main shader object (MainShader): the folder of shader files, the loaded "Main" file and
// direct pointers to what the graphics code uses of it: 28 shader images, the engine parameters
// and the technique families, each resolved once by name at create, so that per-frame code never
// composes or looks up a name.
//
// path: every file the "Shader" cache loads is read from path + its name ("Shader\GL\" here; the
// engine's '\' becomes '/' at the OS boundary). create sets it for the display's shader model;
// tests point it at their own folder.
//
// create loads "Main" (a file that cannot be loaded stops the program through the cache), takes
// every image (created when absent), parameter (absent: "Shader Param \"name\" not found.") and
// technique (a required one absent: "Error accessing ShaderTech ..."; an optional one stays
// null), binds "ShdMap" to the renderer's shadow map, fills the six sampler presets and makes
// itself the immediate drawing layer's source of default techniques (VtxIndTechFinder, read by
// InitVtxInd, which therefore runs after create). del forgets shader and that source, empties
// the "Shader" cache and the effect shader sets (shader/EffectShaders.h); the other pointers must
// not be used until the next create.
//
// Names of the families: the base text, then per index in the order of the array's dimensions a
// letter present for index 1, or a number; e.g. draw3DTex[at][f] is "Draw3DTex" + "AT" + "F".
//
// Threads: main thread (create runs inside the display's creation).
#include "graphics/ShaderImage.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class Image;
class Shader;
class ShaderParam;
class ShaderTech;
struct Rect;
struct Vec4;
struct Color;

struct MainShaderClass {
  Str path;  // with a trailing separator, or empty: names are relative to the data folder
  Shader *shader = nullptr;

  // Images, in lookup order.
  ShaderImage *col = nullptr, *col1 = nullptr, *col2 = nullptr, *col3 = nullptr, *colMS = nullptr, *nrm = nullptr, *nrm1 = nullptr, *nrm2 = nullptr,
              *nrm3 = nullptr, *nrmMS = nullptr, *det = nullptr, *det1 = nullptr, *det2 = nullptr, *det3 = nullptr, *mac = nullptr, *mac1 = nullptr,
              *mac2 = nullptr, *mac3 = nullptr, *rfl = nullptr, *pos = nullptr, *depthMS = nullptr, *lum = nullptr, *lumMS = nullptr, *shdMap = nullptr,
              *shdMap1 = nullptr, *cub = nullptr, *vol = nullptr, *vol1 = nullptr;

  // Parameters, in the order of the list; "AmbColor" and "Highlight" are kept for the renderer.
  ShaderParam *pixSize = nullptr, *imgSize = nullptr, *rtSizeI = nullptr, *pixelOffset = nullptr, *coords = nullptr, *viewport = nullptr,
              *matrixAngVelCam = nullptr, *matrixAngVel = nullptr, *matrixVel = nullptr, *matrixVel0 = nullptr, *matrixOC = nullptr,
              *matrixOC0 = nullptr, *matrixCam = nullptr, *matrixProj = nullptr, *clipPlane = nullptr, *material = nullptr, *multiMaterial[4] = {},
              *lightDirParam = nullptr, *lightPointParam = nullptr, *lightSqrParam = nullptr, *lightConeParam = nullptr, *step = nullptr,
              *color[4] = {}, *behindBias = nullptr, *allowBackFlip = nullptr, *vtxSkinning = nullptr, *vtxHeightmap = nullptr,
              *vtxNrmMulAdd = nullptr, *fontShadow = nullptr, *fontContrast = nullptr, *fontShade = nullptr, *fontDepth = nullptr,
              *lightMapScale = nullptr, *lightMapColAdd = nullptr, *lightMapSpecular = nullptr, *bendFactor = nullptr, *volume = nullptr,
              *sun = nullptr, *skyFracMulAdd = nullptr, *skyDnsMulAdd = nullptr, *skyDnsExp = nullptr, *skyHorExp = nullptr,
              *skyBoxBlend = nullptr, *skyHorCol = nullptr, *skySkyCol = nullptr, *skyStarOrn = nullptr, *skySunHighlight = nullptr,
              *skySunPos = nullptr, *fogColorDensity = nullptr, *localFogColorDensity = nullptr, *localFogInside = nullptr,
              *vertexFogMulAdd = nullptr, *vertexFogColor = nullptr, *shdStencilVec = nullptr, *shdStencilRange = nullptr,
              *shdJitterDir = nullptr, *shdJitter = nullptr, *shdRange = nullptr, *shdRangeMulAdd = nullptr, *shdOpacity = nullptr,
              *shdStep[6] = {}, *shdMatrix = nullptr, *shdMatrix4[6] = {}, *particleFrames = nullptr, *decalParams = nullptr,
              *overlayParams = nullptr, *eyeToSource = nullptr, *eyeRotationStart = nullptr, *eyeRotationEnd = nullptr;
  ShaderParam *ambColor = nullptr, *highlight = nullptr;

  // Techniques, family by family in the order of the table.
  ShaderTech *draw2DFlat = nullptr, *draw3DFlat = nullptr, *draw2DCol = nullptr, *draw3DCol = nullptr, *draw2DTex = nullptr, *draw2DTexC = nullptr,
             *draw2DTexCol = nullptr, *draw3DTex[2][2] = {}, *draw3DTexCol[2][2] = {};
  ShaderTech *drawTexX = nullptr, *drawTexZ = nullptr, *drawTexW = nullptr, *drawTexXC = nullptr, *drawTexWC = nullptr, *drawTexXCD = nullptr,
             *drawTexWCD = nullptr, *drawTexNrm = nullptr, *drawTexHQ = nullptr, *drawTexHQC = nullptr, *drawTexHQ1 = nullptr, *drawTexHQD = nullptr,
             *drawTexHQRGB = nullptr, *drawTexHQRGBD = nullptr;
  ShaderTech *drawMask = nullptr, *drawCubeFace = nullptr, *font = nullptr, *fontD = nullptr, *laser = nullptr, *laserN = nullptr, *simple = nullptr,
             *setCol = nullptr, *draw = nullptr, *drawC = nullptr, *drawA = nullptr, *drawMs1 = nullptr, *drawMsN = nullptr, *drawMsM = nullptr,
             *yuv = nullptr;
  ShaderTech *blurX[2] = {}, *blurY[2] = {}, *blurX_X = nullptr, *blurX_W = nullptr, *blurY_X = nullptr, *blurY_W = nullptr, *maxX = nullptr,
             *maxY = nullptr, *colTrans = nullptr, *colTransHB = nullptr, *colTransHSB = nullptr, *ripple = nullptr, *rippleF = nullptr,
             *titles = nullptr, *fade = nullptr;
  ShaderTech *outline = nullptr, *outlineDS = nullptr, *outlineClip = nullptr, *outlineApply = nullptr, *edgeDetect = nullptr,
             *edgeDetectApply = nullptr, *edgeMaskCol = nullptr, *edgeMaskNrm = nullptr, *edgeMaskDepth = nullptr;
  ShaderTech *linearizeDepthRAWZ[2] = {}, *linearizeDepth[2][3] = {}, *rebuildDepth[2] = {}, *resolveDepth = nullptr, *setDepth = nullptr,
             *clearSkyVel = nullptr, *drawPos = nullptr, *dither = nullptr, *ditherC = nullptr, *combine = nullptr, *combineMS = nullptr, *combineSS = nullptr,
             *combineSSAlpha = nullptr;
  ShaderTech *sunRaysPre = nullptr, *sunRaysH = nullptr, *sunRays = nullptr, *sunRaysSoft = nullptr, *skyTF[2][2] = {}, *skyT[2][3] = {},
             *skyAF[2][2][2] = {}, *skyA[2][2][2][3] = {};
  ShaderTech *fog = nullptr, *fogN = nullptr, *fogM = nullptr, *fogBox = nullptr, *fogBox0 = nullptr, *fogBox1 = nullptr, *fogHgt = nullptr,
             *fogHgt0 = nullptr, *fogHgt1 = nullptr, *fogBall = nullptr, *fogBall0 = nullptr, *fogBall1 = nullptr, *volume0 = nullptr,
             *volume1 = nullptr, *volume2 = nullptr;
  ShaderTech *shdDir[6][2][2] = {}, *shdPnt[2] = {}, *shdCone[2] = {}, *shdStencilDir = nullptr, *shdStencilDirS = nullptr,
             *shdStencilPnt = nullptr, *shdStencilPntS = nullptr, *shdBlur[2] = {};
  ShaderTech *lightDir[2][2][2] = {}, *lightPnt[2][2][2] = {}, *lightSqr[2][2][2] = {}, *lightCone[2][2][2][2] = {}, *colLight[3][2][2] = {};
  ShaderTech *fxaa = nullptr, *mlaaEdge = nullptr, *mlaaBlend = nullptr, *mlaa = nullptr, *smaaEdgeColor = nullptr, *smaaBlend = nullptr,
             *smaa = nullptr;
  ShaderTech *bilb = nullptr, *particleTex[2][2][3][2] = {}, *particleDraw = nullptr, *bloomDS[2][2][2] = {}, *bloom[2] = {};

  // The renderer's shadow map for "ShdMap" (null: none); the renderer installs it.
  const Image *(*shadowMapSource)() = nullptr;

  void create();
  void del();
  // Every image, parameter and technique lookup of create, in its order.
  void getTechniques();
  void getLightTechniques();
  // A technique of shader by name: stopping the program when absent (get) or null (find).
  ShaderTech *get(const Str8 &name);
  ShaderTech *find(const Str8 &name);
  // "ShdMap" = the renderer's shadow map; nothing before create.
  void setShadowMapImage();
};
extern MainShaderClass MainShader;

// Shader images and parameters by name. Find gives null when absent (FindShaderImage creates
// nothing); Get stops the program with "Shader Image \"name\" not found." or "Shader Param
// \"name\" not found.". FindShaderParam makes the view of element i for a name base + "[" + i +
// "]..." that is not in the map when base is an array of more than i elements; null for a base
// name of 1024 characters or more.
ShaderImage *FindShaderImage(CChar8 *name);
ShaderImage *GetShaderImage(CChar8 *name);
ShaderParam *GetShaderParam(CChar8 *name);

// Full-target helpers through ShaderTech::draw (rect null: the whole target): "SetCol" with
// "Color[0]" = color; image through "DrawC" with "Color[0]" and "Color[1]"; image through "Draw".
void ShaderDrawColor(const Vec4 &color, const Rect *rect = nullptr);
void ShaderDrawColor2(const Image *image, const Color &c0, const Color &c1, const Rect *rect = nullptr);
void ShaderDrawColor2(const Image *image, const Vec4 &c0, const Vec4 &c1, const Rect *rect = nullptr);
void ShaderDrawTech(const Image *image, const Rect *rect = nullptr);
}  // namespace XN
