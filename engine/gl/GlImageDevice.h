#pragma once
// GlImageDevice: the ImageDevice of the GL device. Textures (2-D, volume, cube) keep every
// level in processor-side staging memory: a lock hands out that memory (never waiting for the
// GPU) and a write unlock queues the texture for the main thread, which makes the GL texture
// and uploads the changed levels at its first use (texture) or in the upload step
// (GlUploads.h). Scratch, system and device surfaces are staging memory only. Render targets,
// cube targets and the depth modes are GL textures without staging (2-D multisample textures
// when samples > 1, read in shaders with texelFetch). A NULL render target has no texture: it
// attaches as no colour buffer.
//
// Formats come from GlFormat.h: a format, mode or sample count the context cannot make gives
// null from create, never a GL error; sizes above GlDev.caps.maxTexSize or with levels above
// 2^31 - 1 bytes too.
//
// Render targets: setTargets binds the framebuffer of the set (GlFramebufferCache.h); colour
// fills, read-backs and stretch-copies work on framebuffers of their own and bind the set
// targets again before they return; clears and fills ignore the scissor, colour-, depth- and
// stencil-write states and put back the render-state cache's values (no state is read back from
// GL: every framebuffer bind goes through GlDev.framebuffers.bind). A multisampled source is resolved into a temporary texture before
// it is read or stretched (GL blits from multisampled framebuffers only 1:1); a multisampled
// destination cannot be stretched into.
//
// Threads: create, describe, lock, unlock, markDirty, backBuffer and release on any thread
// holding D.lock (as Image calls them); texture, attachment, readBack, colorFill of render
// targets, the target calls and setBackBuffer call GL: main thread only (elsewhere they would
// be a programmer error). A released texture's GL name is deleted by GlDeleteQueued.
//
// writeDirect (main thread, 2-D textures) uploads the rows at once with glTexSubImage2D from
// the caller's memory and leaves the staging level behind the texture: the level's next lock
// reads it back (glGetTexImage) first, on the main thread; elsewhere that lock fails. Until
// then uploads pass over the level.
//
// A worker thread holding a worker context (GlWorkerContexts.h) does the main thread's upload
// itself: a texture it writes (unlock, markDirty, colorFill) that the main thread has not used
// yet is made and uploaded on the worker's context at once, followed by a fence and a flush,
// and is not queued; the main thread waits for the fence (on the GPU) at its first upload or use
// of the texture (as does another worker's upload before it), and from then on the texture's changes go through the queue whatever thread
// makes them, so the main context never uses a texture while a worker changes it.
// Ownership as ImageDevice.h says; the destructor (main thread) frees what is still alive.
#include "gl/GlFramebufferCache.h"
#include "image/LevelImageDevice.h"

namespace XN {
// For its life, the texture unit on which the device binds textures for its own work (making,
// uploading, attaching, resolving) is active: a unit past every one a sampler stage uses (GL
// 3.3 gives at least 48), so those units keep what the stages bound (ShaderImage.h caches it).
// The unit active before comes back at the end. Main thread.
class GlWorkTextureUnit {
 public:
  GlWorkTextureUnit();
  ~GlWorkTextureUnit();
  GlWorkTextureUnit(const GlWorkTextureUnit &) = delete;
  GlWorkTextureUnit &operator=(const GlWorkTextureUnit &) = delete;

 private:
  Int active_ = 0;
};

class GlImageDevice : public LevelImageDevice {
 public:
  GlImageDevice() = default;
  ~GlImageDevice() override;
  GlImageDevice(const GlImageDevice &) = delete;
  GlImageDevice &operator=(const GlImageDevice &) = delete;

  // Main thread, with the context current just before it ends: every live texture's GL objects
  // are deleted and forgotten (nothing is left to delete later in a context that no longer
  // exists); their levels stay in staging memory and are made again at their next use.
  void contextEnds();
  // Main thread: the render target the display shows, w x h in type (0 or less: none).
  void setBackBuffer(Int w, Int h, IMAGE_TYPE type);
  // Main thread: the GL texture of hw, made and brought up to date with its staging memory;
  // 0 for surfaces, which have none. Leaves it bound to the active texture unit.
  UInt texture(ImageHw &hw);
  // The GL texture target of hw (GL_TEXTURE_2D, GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_3D,
  // GL_TEXTURE_CUBE_MAP; 0 for surfaces).
  UInt target(const ImageHw &hw) const;
  // Main thread: hw (level 0; face of a cube) as a framebuffer attachment; empty for surfaces.
  // Made and brought up to date on the work unit (GlWorkTextureUnit).
  GlAttachment attachment(ImageHw &hw, Int face = 0);
  // The attachments of the targets set now.
  GlAttachments boundSet();

  ImageHw *create(IMAGE_MODE mode, IMAGE_TYPE type, const VecI &size, Int mip_maps, Int samples) override;
  Bool lock(ImageHw &hw, Int mip, Int face, Bool read_only, ImageHwLock &lock) override;
  void unlock(ImageHw &hw, Int mip, Int face) override;
  void markDirty(ImageHw &hw, Int face) override;
  Bool writeDirect(ImageHw &hw, Int w, Int h, const Byte *data, Int pitch) override;
  Bool readBack(const ImageHw &render_target, ImageHw &dest) override;
  Bool colorFill(ImageHw &hw, const Color &color) override;
  Bool setTargets(ImageHw *const (&color)[4], ImageHw *depth) override;
  Bool setCubeFaceTarget(ImageHw &cube, Int face, ImageHw *depth) override;
  Bool clearTargets(const RectI &rect, const Color &color) override;
  Bool clearTargetsFloat(const RectI &rect, const Vec4 &color) override;
  Bool clearDepthStencil(const RectI &rect, Bool depth, Bool stencil, Byte value) override;
  Bool stretchCopy(const ImageHw &src, const RectI &src_rect, ImageHw &dest, const RectI &dest_rect) override;

 private:
  struct Object;
  void destroy(ImageHwLevels *object) override;
  // The framebuffer reading level 0 of a single-sampled render target.
  UInt readFramebuffer(Object &target);

  Object *targets_[4] = {}, *depth_ = nullptr;
  Int target_face_ = 0;  // the face of colour target 0 when it is a cube
};
}  // namespace XN
