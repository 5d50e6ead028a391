#pragma once
// Celestial objects: the Sun and the application's list Astros, each a camera-facing image at
// the far end of the view in a direction from the camera, and the sun's screen-space rays (a
// mask of where the sky is seen around the sun's screen position, drawn at full, half or
// quarter resolution and added onto the scene). AstrosEnabled false turns all of them off.
//
// The Astro field `on` is the object's draw switch (drawn and lit); without an image an object
// is neither drawn nor lit; one drawn lights the scene as a directional light with shadow, whose
// id is the object itself.
//
// Main thread only; AstrosDraw, SunRaysUpdate and SunRaysDraw run inside the renderer's frame.
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
struct Astro {
  Bool on = true;     // drawn and lit
  Bool blend = true;  // the image's blend: ALPHA_BLEND_FACTOR, else ALPHA_ADD_FACTOR
  Byte glow = 0;      // the blend factor's alpha while drawn; not 0 sets the renderer's glow
  Flt size = 0.15f;   // of the view range
  Vec pos{-0.5773503f, 0.5773503f, -0.5773503f};  // unit direction from the camera
  Color imageColor{255, 255, 255, 255};
  ImagePtr image;
  Vec lightColor{0, 0, 0};
  Flt lightVol = 0, lightVolExponent = 1, lightVolMix = 0.5f;

  Astro &reset();  // the defaults above
  // Adds its directional light (along -pos, lightColor, the volumetric values) with shadow;
  // nothing when off or without an image.
  void light() const;
  // The image at camera + pos x (range - 0.01), size x range across; nothing when off, without
  // an image or outside the view frustum.
  void draw() const;
};

class SunClass : public Astro {
 public:
  Flt highlightFront = 0.1f, highlightBack = 0.07f;  // "SkySunHighlight"
  Int raysMode = 2;                                  // 0 off, 1 normal, 2 high quality
  Bool raysSoft = false;    // softened: at half resolution while added, at quarter the mask blurred
  Byte raysResolution = 2;  // 0 full, 1 half, 2 quarter; larger act as 2
  Vec raysColor{0.1f, 0.1f, 0.1f};
  Int raysState = 0;       // per frame: 0 none, 1 normal, 2 high quality
  Vec2 screenPos{0, 0};    // per frame

  SunClass();
  Int raysResolutionUsed() const { return raysResolution < 2 ? raysResolution : 2; }
  // Whether the sun is drawn (and highlights the sky): on with an image.
  Bool shows() const { return on && image; }
  // The rays' colour for the sun at view-space z (its direction turned into the camera's axes):
  // raysColor x clamp(z x 5.5555553, 0, 1), times what a global fog that affects the sky lets
  // through over the view range.
  Vec raysColorAt(Flt view_z) const;
};
extern SunClass Sun;
extern Bool AstrosEnabled;
extern Memc<Astro> Astros;

// The light-gathering stage: the sun's light, then every astro's (nothing unless AstrosEnabled).
void AstrosLights();
// After the sky: the sun, then every astro, onto the scene's colour with its depth.
void AstrosDraw();
// The sun's rays state and screen position of this frame.
void SunRaysUpdate();
// The rays pass after the scene.
void SunRaysDraw();
}  // namespace XN
