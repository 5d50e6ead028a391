#include "gl/GlImageDevice.h"

#include <algorithm>

#include "gl/GlCalls.h"
#include "gl/GlFormat.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "image/ImageColorFill.h"
#include "math/Color.h"

namespace XN {
namespace {
// Modes with a GL texture: all but the plain surfaces, which are processor memory only.
Bool GlTexturedMode(Int mode) { return !(mode >= IMAGE_MODE_SCRATCH_SURFACE && mode <= IMAGE_MODE_DEVICE_SURFACE); }
}  // namespace

// Lockable modes keep their levels in processor memory (the staging copy of the texture).
struct GlImageDevice::Object final : ImageHwLevels, GlPending {
  UInt name = 0;
  Memc<Bool> dirty;  // [face * mipMaps + mip]

  Object(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples)
      : ImageHwLevels(mode, type, size, mip_maps, samples, ImageModeLockable(mode)) {
    dirty.setNumZero(faces * mip_maps);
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
  void uploadLevel(Int mip, Int face, const Byte *data);
  Long upload() override;
};

void GlImageDevice::Object::uploadLevel(Int mip, Int face, const Byte *data) {
  const GlFormat &f = GlFormatOf(type);
  UInt t = target();
  UInt face_target = t == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : t;
  Int w = ImageWidthOfMip(size.x, size.y, mip, type), h = ImageHeightOfMip(size.x, size.y, mip, type);
  if (ImageTypeRow(type).compressed) {
    GLsizei bytes = GLsizei(levelBytes(mip));
    if (t == GL_TEXTURE_3D)
      Gl->CompressedTexImage3D(t, mip, f.internal, w, h, depth(mip), 0, bytes, data);
    else
      Gl->CompressedTexImage2D(face_target, mip, f.internal, w, h, 0, bytes, data);
  } else if (t == GL_TEXTURE_3D) {
    Gl->TexImage3D(t, mip, GLint(f.internal), w, h, depth(mip), 0, f.format, f.type, data);
  } else {
    Gl->TexImage2D(face_target, mip, GLint(f.internal), w, h, 0, f.format, f.type, data);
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
      for (Int mip = 0; mip < mipMaps; mip++) uploadLevel(mip, face, nullptr);
}

Long GlImageDevice::Object::upload() {
  Bool fresh = !name;
  if (fresh) make();
  else Gl->BindTexture(target(), name);
  if (!ImageModeLockable(mode)) return 0;
  Long bytes = 0;
  for (Int face = 0; face < faces; face++)
    for (Int mip = 0; mip < mipMaps; mip++) {
      Bool &d = dirty[face * mipMaps + mip];
      if (!d && !fresh) continue;
      uploadLevel(mip, face, level(mip, face));
      bytes += levelBytes(mip);
      d = false;
    }
  return bytes;
}

GlImageDevice::~GlImageDevice() {
  for (ImageHwLevels *object : live()) {
    GlUploadCancel(*static_cast<Object *>(object));
    GlDeleteLater(GPU_OBJECT_TEXTURE, static_cast<Object *>(object)->name);
  }
}

void GlImageDevice::destroy(ImageHwLevels *object) {
  Object *o = static_cast<Object *>(object);
  GlUploadCancel(*o);
  GlDeleteLater(GPU_OBJECT_TEXTURE, o->name);
  delete o;
}

ImageHw *GlImageDevice::create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) {
  if (UInt(mode) >= IMAGE_MODE_NUM || mode == IMAGE_MODE_MEMORY || !GlFormatUsable(mode, type, samples)) return nullptr;
  if (!ImageHwLevelsValid(mode, type, size, mip_maps) || std::max({size.x, size.y, size.z}) > GlCap.maxTexSize) return nullptr;
  Object *object = new Object(mode, type, size, mip_maps, samples);
  if (object->textured()) GlUploadQueue(*object);
  return adopt(object);
}

void GlImageDevice::unlock(ImageHw &hw, Int mip, Int face) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(mip) >= UInt(o.mipMaps) || UInt(face) >= UInt(o.faces)) return;
  LevelImageDevice::unlock(hw, mip, face);
  // The lock does not say whether the processor wrote: the level counts as changed.
  o.dirty[face * o.mipMaps + mip] = true;
  if (o.textured()) GlUploadQueue(o);
}

void GlImageDevice::markDirty(ImageHw &hw, Int face) {
  Object &o = static_cast<Object &>(hw);
  if (UInt(face) >= UInt(o.faces)) return;
  for (Int mip = 0; mip < o.mipMaps; mip++) o.dirty[face * o.mipMaps + mip] = true;
  if (o.textured()) GlUploadQueue(o);
}

UInt GlImageDevice::texture(ImageHw &hw) {
  Object &o = static_cast<Object &>(hw);
  if (!o.textured()) return 0;
  SyncLocker locker(D.lock);
  GlUploadCancel(o);
  o.upload();
  return o.name;
}

UInt GlImageDevice::target(const ImageHw &hw) const { return static_cast<const Object &>(hw).target(); }

GlAttachment GlImageDevice::attachment(ImageHw &hw, Int face) {
  Object &o = static_cast<Object &>(hw);
  GlAttachment a;
  if (!texture(hw) || UInt(face) >= UInt(o.faces)) return a;
  a.texture = o.name;
  a.target = o.faces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : o.target();
  a.stencil = ImageTypeRow(o.type).s > 0;
  return a;
}

Bool GlImageDevice::readBack(const ImageHw &render_target, ImageHw &dest) {
  Object &src = const_cast<Object &>(static_cast<const Object &>(render_target));
  Object &dst = static_cast<Object &>(dest);
  if (src.mode != IMAGE_RT || !src.textured() || (dst.mode != IMAGE_MODE_SCRATCH_SURFACE && dst.mode != IMAGE_MODE_SYSTEM_SURFACE))
    return false;
  if (src.type != dst.type || src.size.x != dst.size.x || src.size.y != dst.size.y) return false;
  GlAttachments set;
  set.color[0] = attachment(src);
  UInt framebuffer = GlFramebuffers.get(set);
  if (!framebuffer) return false;
  const GlFormat &f = GlFormatOf(src.type);
  if (src.samples == 1) {
    Gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    Gl->ReadPixels(0, 0, src.size.x, src.size.y, f.format, f.type, dst.level(0, 0));
    return true;
  }
  // Multisampled pixels cannot be read: they are resolved into a single-sampled texture of
  // the same format first, which lives only for this read.
  GLint draw_binding = 0;
  Gl->GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_binding);
  UInt resolved = 0, resolve_framebuffer = 0;
  Gl->GenTextures(1, &resolved);
  Gl->BindTexture(GL_TEXTURE_2D, resolved);
  Gl->TexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), src.size.x, src.size.y, 0, f.format, f.type, nullptr);
  Gl->GenFramebuffers(1, &resolve_framebuffer);
  Gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer);
  Gl->FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved, 0);
  Bool complete = Gl->CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    Gl->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    Gl->BlitFramebuffer(0, 0, src.size.x, src.size.y, 0, 0, src.size.x, src.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Gl->BindFramebuffer(GL_READ_FRAMEBUFFER, resolve_framebuffer);
    Gl->ReadPixels(0, 0, src.size.x, src.size.y, f.format, f.type, dst.level(0, 0));
  }
  Gl->BindFramebuffer(GL_FRAMEBUFFER, UInt(draw_binding));
  Gl->DeleteFramebuffers(1, &resolve_framebuffer);
  Gl->DeleteTextures(1, &resolved);
  return complete;
}

Bool GlImageDevice::colorFill(ImageHw &hw, const Color &color) {
  Object &o = static_cast<Object &>(hw);
  if (o.mode == IMAGE_MODE_TEXTURE || !GlTexturedMode(o.mode)) {
    if (!ImageColorFill(o.level(0, 0), o.levelBytes(0), o.type, color)) return false;
    o.dirty[0] = true;
    if (o.textured()) GlUploadQueue(o);
    return true;
  }
  if (o.mode != IMAGE_RT || !o.textured()) return false;
  GlAttachments set;
  set.color[0] = attachment(o);
  UInt framebuffer = GlFramebuffers.get(set);
  if (!framebuffer) return false;
  const GLfloat value[4] = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
  Bool scissor = Gl->IsEnabled(GL_SCISSOR_TEST);
  if (scissor) Gl->Disable(GL_SCISSOR_TEST);
  Gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  Gl->ClearBufferfv(GL_COLOR, 0, value);
  if (scissor) Gl->Enable(GL_SCISSOR_TEST);
  return true;
}

void GlImageDevice::setBackBuffer(Int w, Int h, IMAGE_TYPE type) {
  backBufferSet(w > 0 && h > 0 ? static_cast<Object *>(create(IMAGE_RT, type, VecI(w, h, 1), 1, 1)) : nullptr);
}
}  // namespace XN
