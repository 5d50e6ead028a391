#include "graphics/ImageRTPtr.h"

#include <algorithm>

#include "services/ErrorExit.h"
#include "services/Time.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr CChar8 *RTTypeNames[RT_NUM] = {"RGBA", "RGB", "RGBA_F", "RGB_F", "F32", "F16", "ONE", "TWO", "DS"};

// A pool entry's sort key: width, height, format, then samples as an unsigned byte.
struct RTKey {
  Int w, h, type;
  Byte samples;
};
Int CompareRTKey(const ImageRT &rt, const RTKey &key) {
  const Int a[4] = {rt.size().x, rt.size().y, rt.type(), Byte(rt.samples())}, b[4] = {key.w, key.h, key.type, key.samples};
  for (Int i = 0; i < 4; i++)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// Creates image as a pooled target of key: a format with depth bits as a depth texture, else as a
// depth-stencil surface; any other as a render target. The frame timer skips the next step after
// a creation (it stalls the frame).
Bool CreateRTImage(Image &image, const RTKey &key) {
  Bool ok;
  if (ImageTypeRow(key.type).d)
    ok = image.createEx(key.w, key.h, 1, key.type, IMAGE_MODE_DEPTH_TEXTURE, 1, key.samples, 0) ||
         image.createEx(key.w, key.h, 1, key.type, IMAGE_MODE_DEPTH_SURFACE, 1, key.samples, 0);
  else
    ok = image.createEx(key.w, key.h, 1, key.type, IMAGE_RT, 1, key.samples, 0);
  if (ok) Time.skipUpdate(1);
  return ok;
}
}  // namespace

CChar8 *RenderTargetTypeName(Int rt_type) { return UInt(rt_type) < UInt(RT_NUM) ? RTTypeNames[rt_type] : ""; }

ImageRTPtr::ImageRTPtr(ImageRT *target) { take(target, -1); }
ImageRTPtr::ImageRTPtr(const ImageRTPtr &src) { take(src.data_, src.index_); }

ImageRTPtr &ImageRTPtr::operator=(const ImageRTPtr &src) {
  if (src.data_ != data_) {
    clear();
    take(src.data_, src.index_);
  }
  return *this;
}

ImageRTPtr &ImageRTPtr::operator=(ImageRT *target) {
  if (target != data_) {
    clear();
    take(target, -1);
  }
  return *this;
}

void ImageRTPtr::take(ImageRT *target, Int index) {
  data_ = target;
  index_ = index;
  if (data_) data_->users++;
}

ImageRTPtr &ImageRTPtr::clear() {
  if (data_) data_->users--;
  data_ = nullptr;
  return *this;
}

Bool ImageRTPtr::find(ImageRTDesc &desc) {
  clear();
  if (UInt(desc.rtType) >= UInt(RT_NUM) || desc.w <= 0 || desc.h <= 0) return false;
  Byte samples = desc.samples ? desc.samples : 1;
  Int sample_class = samples > 1;
  SyncLocker locker(D.lock);
  Memx<ImageRT> &pool = Renderer.rtPool();
  Byte(&candidates)[8] = Renderer.rtCandidates[sample_class][desc.rtType];
  // Every list holds at most 7 formats, so after 8 turns its first place is empty.
  for (Int turn = 0; turn < 8; turn++) {
    desc.type = candidates[0];
    if (!desc.type) return false;
    RTKey key{desc.w, desc.h, desc.type, samples};
    Int at = index_;
    Bool found = UInt(at) < UInt(pool.elms()) && !CompareRTKey(pool[at], key);
    if (!found) found = pool.binarySearch(&key, at, CompareRTKey);
    if (found) {
      // The first free entry among the equal ones, towards lower positions first.
      for (Int i = at; i >= 0 && !CompareRTKey(pool[i], key); i--)
        if (!pool[i].users) return take(&pool[i], i), true;
      for (Int i = at + 1; i < pool.elms() && !CompareRTKey(pool[i], key); i++)
        if (!pool[i].users) return take(&pool[i], i), true;
    }
    Byte &created = Renderer.rtCreated[sample_class][desc.type];
    if (created == 2) {
      ImageRT &entry = pool.NewAt(at);
      if (!CreateRTImage(entry, key)) {
        pool.removeValid(at, true);
        ErrorExit("Can't create Render Target");
      }
      return take(&entry, at), true;
    }
    if (created == 0) {
      Image made;
      created = CreateRTImage(made, key) ? 2 : 1;
      if (created == 2) {
        ImageRT &entry = pool.NewAt(at);
        Swap(entry, made);
        return take(&entry, at), true;
      }
    }
    // The format fails (now or before, also for another purpose's list): the next one first.
    std::rotate(candidates, candidates + 1, candidates + 8);
  }
  return false;
}

Bool ImageRTPtr::find(Int w, Int h, Int rt_type, Byte samples) {
  ImageRTDesc desc(w, h, rt_type, samples);
  return find(desc);
}

ImageRTPtr &ImageRTPtr::get(ImageRTDesc &desc) {
  if (!find(desc))
    ErrorExit(Str("Can't create Render Target ") + desc.w + "x" + desc.h + " " + RenderTargetTypeName(desc.rtType) +
              ", samples:" + Int(desc.samples));
  return *this;
}

ImageRTPtr &ImageRTPtr::get(Int w, Int h, Int rt_type, Byte samples) {
  ImageRTDesc desc(w, h, rt_type, samples);
  return get(desc);
}

ImageRTPtr &ImageRTPtr::getDS(Int w, Int h, Byte samples) {
  auto exact = [&](const ImageRT &rt) { return rt.size().x == w && rt.size().y == h && rt.samples() == (samples ? samples : 1); };
  if (exact(Renderer.mainDepth)) return *this = &Renderer.mainDepth;
  if (Renderer.mainDepthRef && exact(*Renderer.mainDepthRef)) return *this = Renderer.mainDepthRef.data();
  return get(w, h, RT_DS, samples);
}
}  // namespace XN
