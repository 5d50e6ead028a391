#include "gl/GlImageDevice.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "geometry/Rect.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlFormat.h"
#include "gl/GlRenderStates.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlThreadCheck.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "gl/GlWorkerContexts.h"
#include "graphics/Display.h"
#include "image/ImageColorFill.h"
#include "math/Color.h"

namespace XN {
namespace {
// Modes with a GL texture: all but the plain surfaces, which are processor memory only.
Bool GlTexturedMode(Int mode) { return !(mode >= IMAGE_MODE_SCRATCH_SURFACE && mode <= IMAGE_MODE_DEVICE_SURFACE); }

// A device operation on framebuffers of its own: for its life the scissor test is off (a clear
// scissors its rectangle with clearRect) and every colour channel is written; at its end the
// framebuffers bound before are bound again and the scissor and colour writes in force come
// back. What is in force is known, never read back from GL: the bindings from GlDev.framebuffers,
// the scissor and the colour-write masks from the render-state cache (D), whose values match GL
// (its defaults are GL's while no render-state device is installed).
class TargetWork {
 public:
  TargetWork() : draw_(GlDev.framebuffers.drawBound()), read_(GlDev.framebuffers.readBound()) {
    if (D.scissor) GlScissorTest(false);
    for (Byte i = 0; i < 4; i++)
      if (D.colorWriteMask[i] != 0x0F) GlColorWrite(0x0F, i);
  }
  ~TargetWork() {
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, draw_);
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, read_);
    if (scissored_) GlScissorRect(D.scissorRect);
    if (scissored_ != D.scissor) GlScissorTest(D.scissor);
    for (Byte i = 0; i < 4; i++)
      if (D.colorWriteMask[i] != 0x0F) GlColorWrite(D.colorWriteMask[i], i);
  }
  TargetWork(const TargetWork &) = delete;
  TargetWork &operator=(const TargetWork &) = delete;
  // The scissor test on rect until the end.
  void clearRect(const RectI &rect) {
    if (!scissored_) GlScissorTest(true);
    scissored_ = true;
    GlScissorRect(rect);
  }

 private:
  UInt draw_, read_;
  Bool scissored_ = false;
};

// A single-sampled copy of colour 0 of a multisampled framebuffer (w x h in format f), living
// for one read; framebuffer() is 0 when GL could not make it.
class ResolvedCopy {
 public:
  ResolvedCopy(UInt source, const GlFormat &f, Int w, Int h) {
    GlWorkTextureUnit work;
    Gl->GenTextures(1, &texture_);
    Gl->BindTexture(GL_TEXTURE_2D, texture_);
    Gl->TexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), w, h, 0, f.format, f.type, nullptr);
    Gl->GenFramebuffers(1, &framebuffer_);
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, framebuffer_);
    Gl->FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    complete_ = Gl->CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) return;
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, source);
    Gl->BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  ~ResolvedCopy() {
    GlDev.framebuffers.deleteOwn(framebuffer_);
    Gl->DeleteTextures(1, &texture_);
  }
  ResolvedCopy(const ResolvedCopy &) = delete;
  ResolvedCopy &operator=(const ResolvedCopy &) = delete;
  UInt framebuffer() const { return complete_ ? framebuffer_ : 0; }

 private:
  UInt texture_ = 0, framebuffer_ = 0;
  Bool complete_ = false;
};
}  // namespace

// Lockable modes keep their levels in processor memory (the staging copy of the texture).
struct GlImageDevice::Object final : ImageHwLevels, GlPending {
  UInt name = 0;
  Memc<Bool> dirty;   // [face * mipMaps + mip]
  Memc<Bool> behind;  // [face * mipMaps + mip]: the texture holds newer pixels (writeDirect)
  // A worker's context made or updated the texture (GlWorkerContexts.h): the fence after its
  // upload, which the next upload waits for (on the GPU), on whichever context; main_seen once
  // the main thread has touched the texture, from when on workers leave its updates to the main
  // thread.
  void *fence = nullptr;
  Bool main_seen = false;

  Object(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples)
      : ImageHwLevels(mode, type, size, mip_maps, samples, ImageModeLockable(mode)) {
    dirty.setNumZero(faces * mip_maps);
    behind.setNumZero(faces * mip_maps);
  }
  // A GL texture stands behind the object: not for surfaces, nor for NULL targets.
  Bool textured() const { return GlTexturedMode(mode) && type != IMAGE_NULL; }
  UInt target() const {
    if (!textured()) return 0;
    if (mode == IMAGE_MODE_VOLUME) return GL_TEXTURE_3D;
    if (faces == 6) return GL_TEXTURE_CUBE_MAP;
    return samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
  }
  void make();
  // Makes the current context wait for the fence of a worker's upload, which then goes.
  void waitFence();
  // A level behind the texture read back into its staging memory: main thread only, false
  // elsewhere.
  Bool catchUp(Int mip, Int face);
  // One level's pixels into the texture; fresh: the texture was just made (its levels not yet
  // given).
  void uploadLevel(Int mip, Int face, const Byte *data, Bool fresh);
  Long upload() override;
  // The levels changed (D.lock held): uploaded now on a worker's context, else queued.
  void changed();
  // Queues the texture and its fence for deletion and leaves the queue.
  void forget();
};

void GlImageDevice::Object::uploadLevel(Int mip, Int face, const Byte *data, Bool fresh) {
  const GlFormat &f = GlFormatOf(type);
  UInt t = target();
  UInt face_target = t == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : t;
  Int w = ImageWidthOfMip(size.x, size.y, mip, type), h = ImageHeightOfMip(size.x, size.y, mip, type);
  if (ImageTypeRow(type).compressed) {
    // GL sizes a compressed level in pixels, halving down to 1 (the data still whole blocks):
    // a level given as its whole blocks (4 x 4 for 2 x 1) would leave the texture incomplete.
    w = std::max(1, size.x >> mip), h = std::max(1, size.y >> mip);
    GLsizei bytes = GLsizei(levelBytes(mip));
    if (t == GL_TEXTURE_3D)
      Gl->CompressedTexImage3D(t, mip, f.internal, w, h, depth(mip), 0, bytes, data);
    else
      Gl->CompressedTexImage2D(face_target, mip, f.internal, w, h, 0, bytes, data);
  } else if (t == GL_TEXTURE_3D) {
    Gl->TexImage3D(t, mip, GLint(f.internal), w, h, depth(mip), 0, f.format, f.type, data);
  } else if (fresh) {
    Gl->TexImage2D(face_target, mip, GLint(f.internal), w, h, 0, f.format, f.type, data);
  } else {
    // The level exists at this size: its pixels replaced in place, without giving GL a new
    // image to make (what a texture changed every frame, such as a video plane, would pay).
    Gl->TexSubImage2D(face_target, mip, 0, 0, w, h, f.format, f.type, data);
  }
}

void GlImageDevice::Object::make() {
  const GlFormat &f = GlFormatOf(type);
  UInt t = target();
  Gl->GenTextures(1, &name);
  Gl->BindTexture(t, name);
  if (t == GL_TEXTURE_2D_MULTISAMPLE) {
    Gl->TexImage2DMultisample(t, samples, f.internal, size.x, size.y, GL_TRUE);
    return;
  }
  Gl->TexParameteri(t, GL_TEXTURE_MAX_LEVEL, mipMaps - 1);
  const GLint swizzle[4] = {f.swizzle[0], f.swizzle[1], f.swizzle[2], f.swizzle[3]};
  Gl->TexParameteriv(t, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // Staged textures upload their levels next; the others get their storage now.
  if (!ImageModeLockable(mode))
    for (Int face = 0; face < faces; face++)
      for (Int mip = 0; mip < mipMaps; mip++) uploadLevel(mip, face, nullptr, true);
}

void GlImageDevice::Object::waitFence() {
  if (!fence) return;
  Gl->WaitSync(static_cast<GLsync>(fence), 0, GL_TIMEOUT_IGNORED);
  Gl->DeleteSync(static_cast<GLsync>(fence));
  fence = nullptr;
}

Long GlImageDevice::Object::upload() {
  waitFence();
  if (!GlWorkerContexts::Current()) main_seen = true;
  Bool fresh = !name;
  if (fresh) make();
  else Gl->BindTexture(target(), name);
  if (!ImageModeLockable(mode)) return 0;
  Long bytes = 0;
  for (Int face = 0; face < faces; face++)
    for (Int mip = 0; mip < mipMaps; mip++) {
      Bool &d = dirty[face * mipMaps + mip];
      if (behind[face * mipMaps + mip]) d = false;  // the texture is newer than the staging memory
      if (!d && !fresh) continue;
      uploadLevel(mip, face, level(mip, face), fresh);
      bytes += levelBytes(mip);
      d = false;
    }
  return bytes;
}

Bool GlImageDevice::Object::catchUp(Int mip, Int face) {
  Bool &b = behind[face * mipMaps + mip];
  if (!b) return true;
  if (!GlOnThread() || GlWorkerContexts::Current()) return false;
  const GlFormat &f = GlFormatOf(type);
  GlWorkTextureUnit work;
  Gl->BindTexture(target(), name);
  Gl->GetTexImage(target(), mip, f.format, f.type, level(mip, face));
  b = false;
  return true;
}

void GlImageDevice::Object::changed() {
  if (!textured()) return;
  if (main_seen || !GlWorkerContexts::Current()) return GlUploadQueue(*this);
  GlUploadCancel(*this);
  upload();  // after an earlier upload, perhaps on another worker's context
  Gl->BindTexture(target(), 0);  // the worker's context keeps no hold on the texture
  fence = Gl->FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (fence) Gl->Flush();  // the main context can wait only for a fence that was flushed
  else Gl->Finish();  // nothing to wait for: the upload is done before the main thread sees it
}

void GlImageDevice::Object::forget() {
  GlUploadCancel(*this);
  GlDeleteLater(GPU_OBJECT_TEXTURE, name);
  GlDeleteLater(GPU_OBJECT_SYNC, reinterpret_cast<uintptr_t>(fence));
}

void GlImageDevice::contextEnds() {
  for (ImageHwLevels *live : live()) {
    Object &o = *static_cast<Object *>(live);
    o.forget();
    o.name = 0;
    o.fence = nullptr;
    o.main_seen = false;
  }
  GlDeleteQueued();
}

GlImageDevice::~GlImageDevice() {
  for (ImageHwLevels *object : live()) static_cast<Object *>(object)->forget();
}

void GlImageDevice::destroy(ImageHwLevels *object) {
  Object *o = static_cast<Object *>(object);
  for (Object *&target : targets_)
    if (target == o) target = nullptr;
  if (depth_ == o) depth_ = nullptr;
  o->forget();
  delete o;
}

ImageHw *GlImageDevice::create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) {
  if (UInt(mode) >= IMAGE_MODE_NUM || mode == IMAGE_MODE_MEMORY || !GlFormatUsable(mode, type, samples)) return nullptr;
  if (!ImageHwLevelsValid(mode, type, size, mip_maps) || std::max({size.x, size.y, size.z}) > GlDev.caps.maxTexSize) return nullptr;
  Object *object = new Object(mode, type, size, mip_maps, samples);
  // A worker's context makes the texture at its first write; left unwritten, the main thread's
  // first use does.
  if (object->textured() && !GlWorkerContexts::Current()) GlUploadQueue(*object);
  return adopt(object);
}

Bool GlImageDevice::lock(ImageHw &hw, Int mip, Int face, Bool read_only, ImageHwLock &lock) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(mip) < UInt(o.mipMaps) && UInt(face) < UInt(o.faces) && !o.catchUp(mip, face)) return false;
  return LevelImageDevice::lock(hw, mip, face, read_only, lock);
}

void GlImageDevice::unlock(ImageHw &hw, Int mip, Int face) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(mip) >= UInt(o.mipMaps) || UInt(face) >= UInt(o.faces)) return;
  LevelImageDevice::unlock(hw, mip, face);
  // The lock does not say whether the processor wrote: the level counts as changed.
  o.dirty[face * o.mipMaps + mip] = true;
  o.changed();
}

void GlImageDevice::markDirty(ImageHw &hw, Int face) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(face) >= UInt(o.faces)) return;
  for (Int mip = 0; mip < o.mipMaps; mip++) o.dirty[face * o.mipMaps + mip] = true;
  o.changed();
}

Bool GlImageDevice::writeDirect(ImageHw &hw, Int w, Int h, const Byte *data, Int pitch) {
  Object &o = static_cast<Object &>(hw);
  const ImageTypeInfo &info = ImageTypeRow(o.type);
  if (!GlOnThread() || GlWorkerContexts::Current() || o.mode != IMAGE_MODE_TEXTURE || !o.textured() || o.locked[0] ||
      info.compressed || !info.bytePP || pitch <= 0 || pitch % info.bytePP || w <= 0 || h <= 0 || w > o.size.x || h > o.size.y)
    return false;
  GlWorkTextureUnit work;
  GlUploadCancel(o);
  o.upload();  // made, and brought up to date with the staging memory's changes, and bound
  const GlFormat &f = GlFormatOf(o.type);
  Gl->PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / info.bytePP);
  Gl->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, f.format, f.type, data);
  Gl->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  o.behind[0] = true;
  return true;
}

UInt GlImageDevice::texture(ImageHw &hw) {
  XN_GL_MAIN_THREAD();
  Object &o = static_cast<Object &>(hw);
  if (!o.textured()) return 0;
  SyncLocker locker(D.lock);
  GlUploadCancel(o);
  o.upload();
  return o.name;
}

UInt GlImageDevice::target(const ImageHw &hw) const { return static_cast<const Object &>(hw).target(); }

// The last unit GL 3.3 is sure to have.
constexpr GLenum WorkUnit = 47;

GlWorkTextureUnit::GlWorkTextureUnit() : active_(GlTextureUnitActive()) { GlTextureUnitActivate(WorkUnit); }

GlWorkTextureUnit::~GlWorkTextureUnit() { GlTextureUnitActivate(active_); }

GlAttachment GlImageDevice::attachment(ImageHw &hw, Int face) {
  XN_GL_MAIN_THREAD();
  Object &o = static_cast<Object &>(hw);
  GlAttachment a;
  GlWorkTextureUnit work;
  if (!texture(hw) || UInt(face) >= UInt(o.faces)) return a;
  a.texture = o.name;
  a.target = o.faces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : o.target();
  a.stencil = ImageTypeRow(o.type).s > 0;
  return a;
}

UInt GlImageDevice::readFramebuffer(Object &target) {
  GlAttachments set;
  set.color[0] = attachment(target);
  return set.color[0].texture ? GlDev.framebuffers.get(set) : 0;
}

Bool GlImageDevice::readBack(const ImageHw &render_target, ImageHw &dest) {
  XN_GL_MAIN_THREAD();
  Object &src = const_cast<Object &>(static_cast<const Object &>(render_target));
  Object &dst = static_cast<Object &>(dest);
  if (src.mode != IMAGE_RT || !src.textured() || (dst.mode != IMAGE_MODE_SCRATCH_SURFACE && dst.mode != IMAGE_MODE_SYSTEM_SURFACE))
    return false;
  if (src.type != dst.type || src.size.x != dst.size.x || src.size.y != dst.size.y) return false;
  TargetWork work;
  UInt framebuffer = readFramebuffer(src);
  if (!framebuffer) return false;
  const GlFormat &f = GlFormatOf(src.type);
  // Multisampled pixels cannot be read: they are resolved first.
  std::optional<ResolvedCopy> resolved;
  if (src.samples > 1) framebuffer = resolved.emplace(framebuffer, f, src.size.x, src.size.y).framebuffer();
  if (framebuffer) {
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, framebuffer);
    Gl->ReadPixels(0, 0, src.size.x, src.size.y, f.format, f.type, dst.level(0, 0));
  }
  return framebuffer != 0;
}

Bool GlImageDevice::colorFill(ImageHw &hw, const Color &color) {
  Object &o = static_cast<Object &>(hw);
  if (o.mode == IMAGE_MODE_TEXTURE || !GlTexturedMode(o.mode)) {
    if (!ImageColorFill(o.level(0, 0), o.levelBytes(0), o.type, color)) return false;
    o.dirty[0] = true;
    o.behind[0] = false;  // the fill makes the staging level the newer
    o.changed();
    return true;
  }
  if (o.mode != IMAGE_RT || !o.textured()) return false;
  XN_GL_MAIN_THREAD();  // a render target's fill calls GL; a texture's is staged on any thread
  TargetWork work;
  UInt framebuffer = readFramebuffer(o);
  if (!framebuffer) return false;
  const GLfloat value[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
  GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, framebuffer);
  Gl->ClearBufferfv(GL_COLOR, 0, value);
  return true;
}

Bool GlImageDevice::setTargets(ImageHw *const (&color)[4], ImageHw *depth) {
  XN_GL_MAIN_THREAD();
  GlAttachments set;
  Object *objects[4] = {};
  for (Int i = 0; i < 4; i++) {
    if (!color[i]) continue;
    objects[i] = static_cast<Object *>(color[i]);
    if (objects[i]->mode != IMAGE_RT) return false;
    set.color[i] = attachment(*objects[i]);  // empty for a NULL target: no colour buffer
  }
  Object *depth_object = static_cast<Object *>(depth);
  if (depth_object) {
    if (!ImageModeDepth(depth_object->mode)) return false;
    set.depth = attachment(*depth_object);
  }
  UInt framebuffer = GlDev.framebuffers.get(set);
  if (!framebuffer) return false;
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
  for (Int i = 0; i < 4; i++) targets_[i] = objects[i];
  depth_ = depth_object;
  target_face_ = 0;
  return true;
}

Bool GlImageDevice::setCubeFaceTarget(ImageHw &cube, Int face, ImageHw *depth) {
  XN_GL_MAIN_THREAD();
  Object &object = static_cast<Object &>(cube);
  Object *depth_object = static_cast<Object *>(depth);
  if (object.mode != IMAGE_MODE_CUBE_RT || UInt(face) > 5 || (depth_object && !ImageModeDepth(depth_object->mode))) return false;
  GlAttachments set;
  set.color[0] = attachment(object, face);
  if (depth_object) set.depth = attachment(*depth_object);
  UInt framebuffer = GlDev.framebuffers.get(set);
  if (!framebuffer) return false;
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, framebuffer);
  targets_[0] = &object;
  targets_[1] = targets_[2] = targets_[3] = nullptr;
  depth_ = depth_object;
  target_face_ = face;
  return true;
}

GlAttachments GlImageDevice::boundSet() {
  GlAttachments set;
  for (Int i = 0; i < 4; i++)
    if (targets_[i]) set.color[i] = attachment(*targets_[i], i ? 0 : target_face_);
  if (depth_) set.depth = attachment(*depth_);
  return set;
}


namespace {
// Binds the framebuffer of set for drawing with the scissor on rect for work's life (false when GL
// cannot make it).
Bool BindForClear(TargetWork &work, const GlAttachments &set, const RectI &rect) {
  UInt framebuffer = GlDev.framebuffers.get(set);
  if (!framebuffer) return false;
  GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, framebuffer);
  work.clearRect(rect);
  return true;
}
}  // namespace

Bool GlImageDevice::clearTargets(const RectI &rect, const Color &color) {
  return clearTargetsFloat(rect, Vec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
}

Bool GlImageDevice::clearTargetsFloat(const RectI &rect, const Vec4 &color) {
  XN_GL_MAIN_THREAD();
  GlAttachments set = boundSet();
  Bool any = false;
  for (Int i = 0; i < 4; i++) any |= set.color[i].texture != 0;
  if (!any) return false;
  TargetWork work;
  if (!BindForClear(work, set, rect)) return false;
  const GLfloat value[4] = {color.x, color.y, color.z, color.w};
  for (Int i = 0; i < 4; i++)
    if (set.color[i].texture) Gl->ClearBufferfv(GL_COLOR, i, value);
  return true;
}

Bool GlImageDevice::clearDepthStencil(const RectI &rect, Bool depth, Bool stencil, Byte value) {
  XN_GL_MAIN_THREAD();
  if (!depth_ || (!depth && !stencil)) return false;
  GlAttachments set = boundSet();
  TargetWork work;
  if (!BindForClear(work, set, rect)) return false;
  // Clears ignore the write masks in force (the cache's), which come back after.
  Bool depth_masked = !D.depthWriteOn;
  UInt stencil_mask = GlStencilWriteMask(D.stencilConfigured);
  Bool stencil_masked = (stencil_mask & 0xFF) != 0xFF;
  if (depth_masked) GlDepthWrite(true);
  if (stencil_masked) Gl->StencilMask(0xFF);
  const GLfloat one = 1;
  const GLint stencil_value = value;
  if (depth && stencil)
    Gl->ClearBufferfi(GL_DEPTH_STENCIL, 0, one, stencil_value);
  else if (depth)
    Gl->ClearBufferfv(GL_DEPTH, 0, &one);
  else
    Gl->ClearBufferiv(GL_STENCIL, 0, &stencil_value);
  if (depth_masked) GlDepthWrite(false);
  if (stencil_masked) Gl->StencilMask(stencil_mask);
  return true;
}

Bool GlImageDevice::stretchCopy(const ImageHw &src, const RectI &src_rect, ImageHw &dest, const RectI &dest_rect) {
  XN_GL_MAIN_THREAD();
  Object &s = const_cast<Object &>(static_cast<const Object &>(src));
  Object &d = static_cast<Object &>(dest);
  if (s.mode != IMAGE_RT || d.mode != IMAGE_RT || !s.textured() || !d.textured() || d.samples > 1) return false;
  TargetWork work;
  UInt read = readFramebuffer(s), draw = readFramebuffer(d);
  if (!read || !draw) return false;
  std::optional<ResolvedCopy> resolved;
  if (s.samples > 1) read = resolved.emplace(read, GlFormatOf(s.type), s.size.x, s.size.y).framebuffer();
  if (read) {
    // A copy of equal size samples no texel between others: the nearest filter gives the same
    // pixels and lets the driver copy memory (llvmpipe draws a linear blit, 25 times slower).
    Bool same = src_rect.max.x - src_rect.min.x == dest_rect.max.x - dest_rect.min.x &&
                src_rect.max.y - src_rect.min.y == dest_rect.max.y - dest_rect.min.y;
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, read);
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, draw);
    Gl->BlitFramebuffer(src_rect.min.x, src_rect.min.y, src_rect.max.x, src_rect.max.y, dest_rect.min.x, dest_rect.min.y, dest_rect.max.x,
                        dest_rect.max.y, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  }
  return read != 0;
}

void GlImageDevice::setBackBuffer(Int w, Int h, IMAGE_TYPE type) {
  XN_GL_MAIN_THREAD();
  backBufferSet(w > 0 && h > 0 ? static_cast<Object *>(create(IMAGE_RT, type, VecI(w, h, 1), 1, 1)) : nullptr);
}
}  // namespace XN
