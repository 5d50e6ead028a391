#pragma once
// Counted references to the renderer's pooled render targets, and the description a target is
// asked for by.
//
// A render-target type names a purpose ("RGBA", "F32", "DS" ...) and stands for a list of
// candidate pixel formats, tried in order; the renderer keeps one list per sample class (one
// sample, more) and moves a format the device refused to the end of its list, so later requests
// start with one that works (RendererClass, Renderer.h).
//
// ImageRTPtr holds one reference to a pool entry (ImageRT::users counts them); it never owns the
// image: the pool does, and entries live until RendererClass::rtClean or rtDel, so a holder clears
// its pointer before the pool is emptied. find takes a free entry of the asked size, format and
// sample count, creating one at its sorted place when none is free.
//
// Main thread only; creation runs under the display lock. Failure: find answers false and leaves
// the pointer empty when no candidate format can be created; get stops the program instead.
#include "base/Types.h"

namespace XN {
struct ImageRT;

enum RENDER_TARGET_TYPE : Int {
  RT_RGBA,
  RT_RGB,
  RT_RGBA_F,
  RT_RGB_F,
  RT_F32,
  RT_F16,
  RT_ONE,
  RT_TWO,
  RT_DS,
  RT_NUM
};
// "RGBA", "RGB", "RGBA_F", "RGB_F", "F32", "F16", "ONE", "TWO", "DS"; "" outside the enumeration.
CChar8 *RenderTargetTypeName(Int rt_type);

struct ImageRTDesc {
  Byte samples = 1;     // 0 counts as 1
  Int rtType = RT_RGBA;  // a RENDER_TARGET_TYPE
  Int w = 0, h = 0;
  Int type = 0;  // the IMAGE_TYPE tried last, filled by ImageRTPtr::find

  ImageRTDesc() = default;
  ImageRTDesc(Int w, Int h, Int rt_type, Byte samples = 1) : samples(samples), rtType(rt_type), w(w), h(h) {}
};

class ImageRTPtr {
 public:
  constexpr ImageRTPtr() = default;
  ImageRTPtr(ImageRT *target);
  ImageRTPtr(const ImageRTPtr &src);
  ~ImageRTPtr() { clear(); }
  // Nothing when the target is held already; else the held reference is dropped and the new one
  // taken (with the search hint of src).
  ImageRTPtr &operator=(const ImageRTPtr &src);
  ImageRTPtr &operator=(ImageRT *target);

  ImageRT *operator->() const { return data_; }
  ImageRT &operator*() const { return *data_; }
  ImageRT *data() const { return data_; }
  explicit operator Bool() const { return data_ != nullptr; }
  // The pool position where the target was found, a search hint; -1 when unknown.
  Int index() const { return index_; }

  // Drops the reference.
  ImageRTPtr &clear();
  // Drops the held reference, then takes a free pool entry of desc's size, sample count and the
  // first of its type's candidate formats that the device creates (desc.type tells which), making
  // one when none is free. False, empty, when no candidate can be created (a rtType outside the
  // enumeration, or a size the device refuses in every candidate).
  Bool find(ImageRTDesc &desc);
  Bool find(Int w, Int h, Int rt_type, Byte samples = 1);
  // find, else the program stops with "Can't create Render Target WxH TYPE, samples:N".
  ImageRTPtr &get(ImageRTDesc &desc);
  ImageRTPtr &get(Int w, Int h, Int rt_type, Byte samples = 1);
  // The depth-stencil for a target of that size and sample count: the renderer's main depth when
  // it is exactly that, else the target of its main-depth reference when set and exactly that,
  // else get of type RT_DS.
  ImageRTPtr &getDS(Int w, Int h, Byte samples = 1);

 private:
  void take(ImageRT *target, Int index);

  ImageRT *data_ = nullptr;
  Int index_ = -1;
};
}  // namespace XN
