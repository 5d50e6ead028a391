/*
 * Turns a module type number into a new module of the matching class. A new kind of module needs
 * its header and a case here, or its number yields null.
 */
#include "NoiseCreate.h"

#include "NoiseAbsolute.h"
#include "NoiseAddition.h"
#include "NoiseBlend.h"
#include "NoiseCheckerboard.h"
#include "NoiseClamp.h"
#include "NoiseConstant.h"
#include "NoiseCurve.h"
#include "NoiseExponent.h"
#include "NoiseInvert.h"
#include "NoiseMaximum.h"
#include "NoiseMinimum.h"
#include "NoiseMultiply.h"
#include "NoisePerlin.h"
#include "NoisePower.h"
#include "NoiseRidgedMulti.h"
#include "NoiseScaleBias.h"
#include "NoiseScalePoint.h"
#include "NoiseSelect.h"
#include "NoiseTerrace.h"
#include "NoiseTranslatePoint.h"
#include "NoiseTurbulence.h"
#include "NoiseVoronoi.h"

namespace noise {
// The module is allocated with new and passes to the caller, who has to delete it or hand it to an
// owner. The parameter is a plain UInt, so numbers that match no MODULE_ value can arrive here.
Module *CreateModule(XN::UInt type) {
  switch (type) {
    case MODULE_PERLIN: return new PerlinModule;
    // BillowModule has no include named after it above; its declaration comes in through one of
    // the other headers.
    case MODULE_BILLOW: return new BillowModule;
    case MODULE_ADDITION: return new AdditionModule;
    case MODULE_ABSOLUTE: return new AbsoluteModule;
    case MODULE_BLEND: return new BlendModule;
    case MODULE_CHECKERBOARD: return new CheckerboardModule;
    case MODULE_CLAMP: return new ClampModule;
    case MODULE_CONSTANT: return new ConstantModule;
    case MODULE_CURVE: return new CurveModule;
    case MODULE_EXPONENT: return new ExponentModule;
    case MODULE_INVERT: return new InvertModule;
    case MODULE_MAXIMUM: return new MaximumModule;
    case MODULE_MINIMUM: return new MinimumModule;
    case MODULE_MULTIPLY: return new MultiplyModule;
    case MODULE_POWER: return new PowerModule;
    case MODULE_RIDGED_MULTI: return new RidgedMultiModule;
    case MODULE_SCALE_BIAS: return new ScaleBiasModule;
    case MODULE_SELECT: return new SelectModule;
    case MODULE_SCALE_POINT: return new ScalePointModule;
    case MODULE_TURBULENCE: return new TurbulenceModule;
    case MODULE_TERRACE: return new TerraceModule;
    case MODULE_TRANSLATE_POINT: return new TranslatePointModule;
    case MODULE_VORONOI: return new VoronoiModule;
    // An unknown number is not fatal here: the caller gets null and has to test for it before
    // using the result.
    default: return nullptr;
  }
}
}  // namespace noise
