// Shader images and parameters by name (declared in graphics/ShaderParam.h and
// shader/MainShader.h), and the full-target drawing helpers of the main shader.
#include <cstring>

#include "services/ErrorExit.h"
#include "graphics/ShaderParam.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"
#include "calc/TextValue.h"

namespace XN {
namespace {
constexpr size_t MaxBaseName = 1023;  // longer base names are refused
}

// Tries the whole name first, so an element view made once, such as "Bones[3]", is later found
// directly. Otherwise the text before the bracket names the base parameter and the number after it
// the element, and a view of that element is entered in ShaderParams under the full name.
ShaderParam *FindShaderParam(CChar8 *name) {
  if (!name) return nullptr;
  // The key's buffer stays with the thread: the lookups of drawing loops allocate nothing.
  thread_local Str8 key;
  key = name;
  if (ShaderParam *p = ShaderParams.find(key)) return p;
  CChar8 *bracket = std::strchr(name, '[');
  if (!bracket) return nullptr;
  size_t base_length = size_t(bracket - name);
  if (base_length > MaxBaseName) return nullptr;
  Str8 base_name;
  base_name.reserve(Int(base_length));
  for (size_t i = 0; i < base_length; i++) base_name += name[i];
  Int index = TextInt(bracket + 1);
  ShaderParam *base = ShaderParams.find(base_name);
  // As unsigned, a negative index becomes huge, so one comparison refuses both -1 and an index
  // equal to elements.
  if (!base || UInt(index) >= UInt(base->elements)) return nullptr;
  ShaderParams.lock();
  ShaderParam *view = ShaderParams.get(key);
  // Another thread may have set up the same view between the find above and the lock; a cpuSize
  // other than zero shows that and leaves the view alone.
  if (view && !view->cpuSize) view->setElementOf(*base, index);
  ShaderParams.unlock();
  return view;
}

// For names that must exist: a miss ends the program through ErrorExit, so callers need no null
// check.
ShaderParam *GetShaderParam(CChar8 *name) {
  if (ShaderParam *p = FindShaderParam(name)) return p;
  ErrorExit(Str("Shader Param \"") + name + "\" not found.");
}

ShaderImage *FindShaderImage(CChar8 *name) { return name ? ShaderImages.find(Str8(name)) : nullptr; }

ShaderImage *GetShaderImage(CChar8 *name) {
  if (ShaderImage *i = FindShaderImage(name)) return i;
  ErrorExit(Str("Shader Image \"") + name + "\" not found.");
}

void ShaderDrawColor(const Vec4 &color, const Rect *rect) {
  MainShader.color[0]->set(color);
  MainShader.setCol->draw(nullptr, rect);
}

void ShaderDrawColor2(const Image *image, const Vec4 &c0, const Vec4 &c1, const Rect *rect) {
  MainShader.color[0]->set(c0);
  MainShader.color[1]->set(c1);
  MainShader.drawC->draw(image, rect);
}

void ShaderDrawColor2(const Image *image, const Color &c0, const Color &c1, const Rect *rect) {
  MainShader.color[0]->set(c0);
  MainShader.color[1]->set(c1);
  MainShader.drawC->draw(image, rect);
}

void ShaderDrawTech(const Image *image, const Rect *rect) { MainShader.draw->draw(image, rect); }
}  // namespace XN
