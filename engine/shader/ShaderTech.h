#pragma once
// ShaderTech: one technique of a shader file, a vertex and a pixel shader with the bindings that
// connect their float4 registers and sampler stages to the global shader parameters and images
// (graphics/ShaderParam.h, graphics/ShaderImage.h). Drawing code looks a technique up once
// (Shader::findTech, getTech), keeps the pointer, and per draw sets parameters and images, calls
// begin, draws and calls RestoreSamplerStates; between further draws with the same technique it
// calls commit, which uploads only the parameters whose changed flag is set.
//
// On the device a technique is one program per (vertex, pixel) pair of its Shader, linked from
// the shaders' GLSL texts at validate on the device's thread; validated on another thread it is
// provisional (usable, no program yet) and links at its first begin. A shader text that does not
// compile or link then stops the program with the driver's log: shader files are checked when
// they are built. Register uploads copy into the device's register files (ShaderDevice.h), whose
// changed ranges reach the device at the end of begin and commit, before the draw.
//
// Bindings point into the global maps and into the binding itself (countPtr at count): a
// technique's binding lists are filled at their final size and never resized. Main thread only,
// except validate, which any thread may call (it takes the display lock when it has work).
#include "memory/Mems.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class Image;
class Shader;
class ShaderParam;
struct ShaderImage;
struct Rect;

struct ShaderImageBinding {
  Int stage;  // 0-15 pixel samplers, 257 + s vertex sampler s (at most 260)
  ShaderImage *image;
};

struct ShaderParamBinding {
  Int reg;         // first register
  Int count;       // registers
  Int *countPtr;   // what an upload reads: &count, or the parameter's vec4s when the binding covers it all
  Byte *data;      // the parameter's data plus the binding's byte offset
  Byte *changed;   // the parameter's changed flag
  ShaderParam *param;
};

class ShaderTech {
 public:
  Str8 name;
  Int vsIndex = -1, psIndex = -1;  // into the Shader's vs and ps; -1 none
  Mems<ShaderImageBinding> images;
  Mems<ShaderParamBinding> vsParams, psParams;
  UInt program = 0;  // the device program, 0 until linked

  // Makes the technique usable: true when its program exists or is provisional. False when
  // either shader index is outside owner's lists or no device is installed.
  Bool validate(Shader &owner, Str *messages = nullptr);
  // Makes the technique current and uploads everything: textures (and sampler presets), every
  // register binding, last to first, clearing the flags.
  void begin();
  // Uploads the bindings whose parameter is marked changed, vertex then pixel, and clears the
  // flags of all of them afterwards (a parameter read by both stages reaches both).
  void commit();
  // Binds the textures whose stage holds another one (no sampler presets).
  void commitImages();
  // Draws the technique once over a quad through the immediate drawing layer: the whole viewport
  // without rect, else rect (screen units) clipped to the viewport; src is the image "Col" and
  // sets "PixSize". Nothing is drawn when the rect misses the viewport or no vertices can be had.
  void draw(const Image *src = nullptr, const Rect *rect = nullptr);
  // The same with the texture coordinates of tex at the quad's corners (the whole viewport
  // without rect, whatever it covers).
  void drawRT(const Image *src, const Rect *rect, const Rect &tex);

 private:
  friend class Shader;
  void link(Shader &owner);
  // Whether the program exists or is provisional; read without the display lock (workers
  // validate while the device thread links), so program and provisional_ are read and written
  // atomically.
  Bool usable() const;
  Shader *provisional_ = nullptr;  // validated off the device thread: link at begin
};

// The technique begin made current last.
extern ShaderTech *CurrentShaderTech;
}  // namespace XN
