// The engine's shader parameters and images, declared once for every shader file (the
// declaration forms are those of engine/shader/ShaderDecl.h). Registers are float4 registers;
// structure fields follow the order in which the engine writes the packed value.

// Targets and screen.
PARAM float2 PixSize;      // 1 / the source image's size in pixels
PARAM float4 ImgSize;      // the source image: 1 / size, size
PARAM float2 RTSizeI;      // the bound target's size
PARAM float2 PixelOffset;  // (0, 0) on GL
PARAM float4 Coords;       // display coordinates to clip space: xy scale, zw offset
PARAM float4 Viewport[6];  // from, range, first and last pixel centres ... (24 floats)

// Matrices.
PARAM float3 MatrixAngVelCam;
PARAM float3 MatrixAngVel;
PARAM float3 MatrixVel[60];    // one velocity per object matrix
PARAM float4x3 MatrixOC[60];   // object to camera, three registers each
PARAM float4x3 MatrixCam;      // world to camera
PARAM float4x4 MatrixProj;     // camera to clip
PARAM float4 ClipPlane;        // clip space; every vertex stage writes gl_ClipDistance[0] from it

// Materials and lights.
PARAM struct {float4 color; float3 ambient; float specular; float sss; float glow; float roughness; float bump; float texScale; float detScale; float detPower; float reflect;} Material;  // 64 bytes
PARAM struct {float4 color; float4 base; float4 detail; float4 macro; float2 bumpReflect;} MultiMaterial0;  // 72 bytes each
PARAM struct {float4 color; float4 base; float4 detail; float4 macro; float2 bumpReflect;} MultiMaterial1;
PARAM struct {float4 color; float4 base; float4 detail; float4 macro; float2 bumpReflect;} MultiMaterial2;
PARAM struct {float4 color; float4 base; float4 detail; float4 macro; float2 bumpReflect;} MultiMaterial3;
PARAM struct {float3 dir; float3 color; float vol; float volExponent; float volMix;} Light_dir;            // 36 bytes
PARAM struct {float power; float vol; float volMax; float3 pos; float3 color;} Light_point;               // 36 bytes
PARAM struct {float range; float vol; float volMax; float3 pos; float3 color;} Light_sqr;                // 36 bytes
PARAM struct {float2 falloff; float vol; float volMax; float3 color; float length; float scale; float4x3 mtrx;} Light_cone;  // 84 bytes
PARAM float Light_point_range;
PARAM float3 VolMax;  // the volumetric lights: the most they bring to a pixel of the scene

// Drawing.
PARAM float Step;
PARAM float4 Color[4];
PARAM float BehindBias;
PARAM float AllowBackFlip;
PARAM float VtxSkinning;
PARAM float BoneHighlight;  // the bone value the bone-highlight techniques show, -1 none
PARAM float VtxHeightmap;
PARAM float2 VtxNrmMulAdd;  // set to (2, -1) by the main shader: signed normals
PARAM float FontShadow;
PARAM float FontContrast;
PARAM float FontShade;
PARAM float FontDepth;
PARAM float LightMapScale;
PARAM float3 LightMapColAdd;
PARAM float LightMapSpecular;
PARAM float4 BendFactor;
PARAM float4 AmbColor;
PARAM float4 Highlight;
// Screen effects: the colour matrix, hue-saturation-brightness, ripple and titles values.
PARAM float4x3 ColTransMatrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
PARAM float3 ColTransHsb = {0, 1, 1};
PARAM struct {float4 wave; float time; float step; float2 alpha; float2 center;} Rppl = {60, 40, 60, 35, 0, 0.005, 0, 1, 0.5, 0.5};  // 40 bytes
PARAM struct {float time; float center; float range; float soft; float swirl;} Ttls = {0, 0.5, 0.4, 0.1, 0.015};  // 20 bytes
PARAM struct {float samples; float samplesMax; float density; float densityScale; float3 size; float3 imageSize; float3 inside;} Volume;  // 52 bytes

// Sky and sun.
PARAM struct {float2 screen; float3 pos; float3 color; float power;} Sun;  // 36 bytes
PARAM float2 SkyFracMulAdd;
PARAM float2 SkyDnsMulAdd;
PARAM float SkyDnsExp;
PARAM float SkyHorExp;
PARAM float SkyBoxBlend;
PARAM float4 SkyHorCol;
PARAM float4 SkySkyCol;
PARAM float3x3 SkyStarOrn;
PARAM float2 SkySunHighlight;
PARAM float3 SkySunPos;

// Clouds: the layered clouds' layers and values; the volumetric clouds' values with the view
// range and the camera's position.
PARAM struct {float4 color; float2 scale; float2 position;} CL[4];  // 32 bytes each
PARAM float LCScaleY;
PARAM float2 LCMaskContrast;
PARAM struct {float shape0; float shadow; float shape2; float density; float height; float2 offset; float3 colorA; float3 colorB; float range; float3 camPos;} Cloud;  // 68 bytes

// Water (the "Water" file): a material's values (renderer/WaterMtrl.h), then the drawing's.
PARAM float2 WaterDns;  // the share the water keeps per unit of depth (clamped), the least share
PARAM float WaterScaleDif;
PARAM float WaterScaleNrm;
PARAM float WaterScaleBump;
PARAM float WaterRgh_2;
PARAM float WaterRflFake;
PARAM float WaterRfl;
PARAM float WaterRfr;
PARAM float WaterRfrRfl;
PARAM float WaterSpc;
PARAM float WaterWave;
PARAM float WaterFresnelPow;
PARAM float WaterFresnelRough;
PARAM float3 WaterFresnelColor;
PARAM float3 WaterCol;
PARAM float3 WaterUnderCol0;
PARAM float3 WaterUnderCol1;
PARAM float4 WaterBumpDot;
PARAM float2 WaterMaps;  // 1 where the material has its colour (x) and normal (y) image, else 0
PARAM float WaterFlow;
PARAM float2 WaterOfs;
PARAM float2 WaterYMulAdd;
PARAM float3 WaterPlnPos;
PARAM float3 WaterPlnNrm;
PARAM float4 WaterClamp;
PARAM float4 WaterRflMulAdd;
PARAM float WaterUnder;     // the underwater stage: how far the camera is under (0..1)
PARAM float WaterUnderRfr;  // and how far it shifts the scene

// Fog.
PARAM float4 FogColor_Density;
PARAM float4 LocalFogColor_Density;
PARAM float3 LocalFogInside;
PARAM float2 VertexFogMulAdd;
PARAM float3 VertexFogColor;

// Shadows.
PARAM float3 ShdStencilVec;
PARAM float2 ShdStencilRange;
PARAM float2 ShdJitterDir;
PARAM float2 ShdJitter;
PARAM float ShdRange;
PARAM float2 ShdRangeMulAdd;
PARAM float ShdOpacity;
PARAM float ShdSoft;  // passes reading the maps: the softening radius in screen pixels (0 hard)
PARAM float ShdStep[6];
PARAM float4x3 ShdMatrix;
PARAM float4x4 ShdMatrix4[6];

// Screen effects (the display's settings write them): eye adaptation, bloom, motion blur,
// depth of field and ambient occlusion. ImgClamp: the texture rectangle taps keep inside (min,
// max) in the passes over a view that does not cover its target.
PARAM float HdrExposure;
PARAM float HdrContrast;
PARAM float HdrMaxDark;
PARAM float HdrMaxBright;
PARAM float BloomOriginal;
PARAM float BloomScale;
PARAM float BloomCut;
PARAM float2 BloomContrast;
PARAM float MotionScale_2;
PARAM float DofPower;
PARAM float DofZ;
PARAM float DofRange;
PARAM float AmbContrast;
PARAM float2 AmbRange;
PARAM float AmbScale;
PARAM float AmbBias;
PARAM float4 ImgClamp;

// Particles, decals, overlays, and the VR front-end's three.
PARAM float2 ParticleFrames;
PARAM float4 DecalParams;
// The overlay: the depth from which it fades out towards its box's faces, its opacity, and its
// box (the cube -1..1 under mtrx) in the space of the mesh it was cut from.
PARAM struct {float fade; float alpha; float2 unused; float4x3 mtrx;} OverlayParams;  // 64 bytes
PARAM float4 EyeToSource;
PARAM float4x3 EyeRotationStart;
PARAM float4x3 EyeRotationEnd;

// Images.
SAMPLER2D(Col) SAMPLER2D(Col1) SAMPLER2D(Col2) SAMPLER2D(Col3) SAMPLER2DMS(ColMS)
SAMPLER2D(Nrm) SAMPLER2D(Nrm1) SAMPLER2D(Nrm2) SAMPLER2D(Nrm3) SAMPLER2DMS(NrmMS)
SAMPLER2D(Det) SAMPLER2D(Det1) SAMPLER2D(Det2) SAMPLER2D(Det3)
SAMPLER2D(Mac) SAMPLER2D(Mac1) SAMPLER2D(Mac2) SAMPLER2D(Mac3)
SAMPLERCUBE(Rfl) SAMPLER2D(Pos) SAMPLER2DMS(DepthMS) SAMPLER2D(Lum) SAMPLER2DMS(LumMS)
SAMPLERCUBE(ShdMap) SAMPLERCUBE(ShdMap1) SAMPLERCUBE(Cub) SAMPLER3D(Vol) SAMPLER3D(Vol1)
