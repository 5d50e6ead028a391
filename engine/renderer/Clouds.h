#pragma once
// Clouds: the layered clouds (up to four scrolling cloud images on an inside-out dome around the
// camera) and the volumetric clouds (a 3-D density image ray-marched by the clouds stage), kept
// together in the global Clouds, and CloudsCreate, which grows cloud volume images with a
// cellular automaton.
//
// The renderer's clouds stage (CloudsVolumetric, in the sky stage after the astros) draws the
// volumetric clouds, the layered clouds, then runs the application's callback in RM_CLOUD for
// clouds of its own. Layers merged into the sky are drawn by the sky's flat techniques that
// include them; when the sky is drawn fading over the scene (which has no such techniques) they
// are drawn by themselves as if not merged, so that they never go missing. The volumetric
// clouds also cast a shadow through directional lights' shadow views (castsShadow, drawShadow).
// Setters of values the shaders read write "LCScaleY" and "LCMaskContrast" when a shader file
// has defined them.
//
// Main thread only, but CloudsCreate, which any thread may call for its own images (it draws
// GlobalRandom, which is not locked).
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "mesh/MeshRender.h"

namespace XN {
class Str;

struct CloudLayer {
  Color color{255, 255, 255, 255};
  Flt scale = 0.5f;
  Vec2 position{0, 0}, velocity{0, 0};  // CloudLayersMove moves position by velocity
  ImagePtr image;
};

class LayeredClouds {
 public:
  static constexpr Int MaxLayers = 4;
  Bool mergeWithSky = false;  // drawn inside the sky pass instead of by itself
  CloudLayer layer[MaxLayers];

  LayeredClouds() { reset(); }
  // The layers' defaults, the values below and their parameters; create also builds the dome
  // (an inside-out ball of resolution 7), del deletes it and releases the four images.
  void create();
  void del();
  // layerCount = min(count, 4) (at least 0); a set image goes to every active layer, null keeps them.
  LayeredClouds &layers(Int count, const ImagePtr &image);
  LayeredClouds &scaleY(Flt y);           // clamped to 1..2, "LCScaleY"
  LayeredClouds &maskContrast(Flt c);     // at least 1, "LCMaskContrast" = (c, 0.5 - c / 2)
  LayeredClouds &depthBlend(Bool on);
  // Loads "Layered Clouds" and writes "CL[i]" (colour, scale x 5 twice, position) of the active
  // layers (the others with colour 0, so that the sky's four-layer techniques skip them) and
  // binds their images as "Col" to "Col3", repeating; unbind takes them back (and the sampler
  // stages the draws set).
  void setShader() const;
  void unbind() const;
  // Whether the sky is to draw the layers: merged into it, with layers, the first one visible
  // (an image, alpha above 0).
  Bool inSky() const;
  // The dome at the view range (x 0.9 with a depth target) around the camera onto the scene's
  // colour (and the sun-ray mask in high quality) with its depth, blended; nothing without
  // layers, or when merged into the sky unless the sky is drawn fading over the scene.
  void draw() const;

  Int layerCount() const { return layerCount_; }
  Flt scaleYGet() const { return scaleY_; }
  Flt maskContrastGet() const { return maskContrast_; }
  Bool depthBlendGet() const { return depthBlend_; }
  const MeshRender &dome() const { return dome_; }

 private:
  Bool depthBlend_ = true;
  Byte layerCount_ = 0;
  Flt scaleY_ = 1.05f, maskContrast_ = 4;
  MeshRender dome_;

  void reset();
};

// The densities a volumetric cloud image is made of: byte channels of one value per voxel of a
// size.x x size.y x size.z grid (x fastest), the one the image takes, and whether its blur
// clamps along x and z (else wraps).
struct CloudVolumeSource {
  Byte channel = 0;
  Bool clamp = false;
  VecI size{0, 0, 0};
  Int voxels = 0;
  Memc<Mems<Byte>> channels;
};

class VolumetricClouds {
 public:
  CloudVolumeSource source;
  Byte resolution = 1;  // 0 full, 1 half, 2 quarter of the render size (larger acts as 2)
  ImagePtr volume, detail;
  Flt shape0 = 3, shadow = 0.5f, shape2 = 0.25f, density = 0.03f, height = 0.77f;
  Vec2 offset{0, 0};
  Vec colorA{0.38f, 0.38f, 0.38f}, colorB{0.7f, 0.7f, 0.7f};

  // The settings file (53 bytes, little-endian): version 0, shape0, shadow, shape2, density,
  // height, offset, colorA, colorB; the images are not stored. load leaves the object unchanged
  // and answers false for another version or a short file; save writes a sibling "name@new" and
  // renames it over name, so a failed save keeps the previous file.
  Bool load(const Str &name);
  Bool save(const Str &name) const;
  // With a volume texture: marches the layer into a pooled target of the render size >>
  // resolution ("Clouds", or "CloudsD" with detail) and blends it over the scene's colour.
  void draw() const;
  // Whether directional lights' shadows take the clouds' shadow: a volume texture, shadow above
  // 2e-4 and a shader model above 2.0.
  Bool castsShadow() const;
  // Into the bound face of the cloud shadow map over its viewport, for the shadow view applied
  // now (camera and projection; the scene's camera is CenterCameraMatrix and its view the one
  // ShadowPass saved): the share of light that passes the layer along the view ("CloudsMap").
  void drawShadow() const;
};

struct CloudsClass {
  LayeredClouds layered;
  VolumetricClouds volumetric;
};
extern CloudsClass Clouds;

// The renderer's clouds stage: with a depth target the volumetric clouds, then the layered
// clouds, then (with a depth target) the callback in RM_CLOUD per eye onto the scene's colour,
// blended, without depth writes, after the scene's sky fade parameter.
void CloudsVolumetric();

// An ellipsoid of cloud growth (a ball of radius at (x, y, z) in cells).
struct CloudEllipsoid {
  Int radius, x, y, z;
};

// Grows a cloud volume into dest (an L8 volume texture): w, h and d are raised to powers of two;
// ellipsoids > 0 with list null makes that many at random (centred: in the middle third of every
// axis, the radius at most the distance to each border); within each ellipsoid the cells' cloud
// survival, humidity supply and activation chances (percent) rise to BlendSqr(distance / radius)
// x (90, 4, 0.01), outside they are 0; without ellipsoids (the short form) they hold everywhere.
// 24 steps of the automaton from random bits (GlobalRandom); 255 where a cloud remains; blurred
// by blur along each axis (wrapping); with detail (an L8-readable volume) every value times
// (detail / 255 x 2.75 + 0.25) at the cell and at half the detail's size away; the first and
// last row of every slice cleared. False with dest empty for sizes below 1, a side above the
// device's texture size, more than 2^30 cells (sizes in 64 bits), or a texture the device refuses.
Bool CloudsCreate(Image &dest, const Image *detail, Int w, Int h, Int d, Int blur, Bool centred, Int ellipsoids,
                  const CloudEllipsoid *list);
Bool CloudsCreate(Image &dest, Int w, Int h, Int d);

// Per frame: every layer in use of Clouds.layered moves by its velocity x the frame time.
void CloudLayersMove();
// Per frame: the volumetric clouds' offset moves by wind x the frame time / the view range x 0.25.
void CloudsVolumeMove(const Vec2 &wind);
// The volumetric clouds' source as a software A8 volume of its grid without mip maps, each voxel
// the two's-complement negation of the chosen channel's byte (256 - v, 0 staying 0); false with
// image empty when the grid is empty, its voxel count is not x y z, the channel is missing or
// short, or the image cannot be made. The blurred form then blurs along x (the source's clamp),
// y (clamped) and z (the source's clamp) by range.
Bool CloudVolumeImage(Image &image);
Bool CloudVolumeImageBlurred(Image &image, Int range);
}  // namespace XN
