/*
 * Runs the display on GL: create builds the context, the devices and the back buffer in order of
 * need, and del takes them down while the context still exists. Drawing goes to the back buffer's
 * framebuffer, which flip copies into the window. mode changes the window and then calls reset,
 * which makes only the back buffer and the targets around it again and keeps the context. create
 * and reset both end their setup in after, so the cached state and GL agree.
 */
#include "gl/GlDisplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "services/ErrorExit.h"
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlRenderStates.h"
#include "gl/GlStart.h"
#include "gl/GlThreadCheck.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "graphics/DisplayDeviceCalls.h"
#include "graphics/DisplayTextureCalls.h"
#include "graphics/GpuDraw.h"
#include "string/Str.h"

namespace XN {
namespace {
// Ten seconds in nanoseconds, the limit finish gives its fence.
constexpr ULong FinishTimeoutNs = 10'000'000'000ULL;
constexpr Int WorkerContexts = 2;

void SaveDesktopGamma(Display &d) {
  SDL_Window *window = DeviceCalls.used().window();
  // Without a window, or when SDL cannot read the ramp, a linear one stands in: i * 65535 / 255 is
  // i * 257, so 0 gives 0, 128 gives 32896 and 255 gives 65535.
  if (!window || SDL_GetWindowGammaRamp(window, d.desktopRamp[0], d.desktopRamp[1], d.desktopRamp[2]) != 0)
    for (Int c = 0; c < 3; c++)
      for (Int i = 0; i < 256; i++) d.desktopRamp[c][i] = UShort(i * 65535 / 255);
  // A gamma within 0.01 of zero counts as unused, and then after and del leave the screen's ramp
  // alone.
  d.gammaInUse = std::fabs(d.gamma) > 0.01f;
}

void ListModes(Display &d) {
  d.modes.clear();
  // SDL answers a negative number on failure, so the loop does not run and the list stays empty.
  // Only display 0 is asked.
  for (Int i = 0, n = SDL_GetNumDisplayModes(0); i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) DisplayModeAdd(d.modes, m.w, m.h);
  }
}
}  // namespace

UInt GlDisplay::prepareWindow() {
  SdlGlContext::WindowAttributes();
  return SDL_WINDOW_OPENGL;
}

Bool GlDisplay::backBufferCreate(Int w, Int h) {
  backBufferDel();
  w = std::max(w, 1), h = std::max(h, 1);
  GlAttachments set;
  {
    SyncLocker locker(D.lock);
    images_.setBackBuffer(w, h, IMAGE_R8G8B8A8);  // none when the size is beyond the context
    ImageHw *back = images_.backBuffer();
    if (!back) return false;
    set.color[0] = images_.attachment(*back);
    images_.release(back);
  }
  // An attachment without a texture skips the cache and takes the same failure path as a
  // framebuffer that could not be had.
  framebuffer_ = set.color[0].texture ? GlDev.framebuffers.get(set) : 0;
  if (!framebuffer_) {
    backBufferDel();
    return false;
  }
  w_ = w, h_ = h;
  return true;
}

void GlDisplay::backBufferDel() {
  images_.setBackBuffer(0, 0, IMAGE_NONE);
  GlDeleteQueued();  // its texture and the framebuffers holding it
  framebuffer_ = 0;
  w_ = h_ = 0;
}

void GlDisplay::caps(Display &d) {
  d.deviceName = GlDev.caps.renderer;
  d.shaderModel = SM_GL;
  d.maxTexSize = GlDev.caps.maxTexSize;
  d.texPow2 = d.texPow2Volume = d.texPow2Cube = false;
  d.nullReference = false;
  // The clamp comes before the narrowing to Byte, since a value such as 256 would otherwise wrap
  // to 0.
  d.maxRenderTargets = Byte(std::clamp(GlDev.caps.maxDrawBuffers, 1, 255));
  d.maxAnisotropy = Byte(std::clamp(Int(GlDev.caps.maxAnisotropy), 1, 255));
  d.maxSamples = std::max(GlDev.caps.maxSamples, 1);
  d.mrtIndependentBitDepths = d.mrtBlend = true;
  d.renderResUpdate();
  d.samples = d.samplesSupported(d.samples);
}

// After creation and every reset (the targets around the back buffer made and bound):
// the gamma in use again, the viewport (the whole back buffer after creation, the one cached
// before a reset), the whole render state, the sizes.
void GlDisplay::after(Display &d, const RectI &viewport) {
  if (d.gammaInUse) d.gammaSet(d.gamma);
  d.viewport = viewport;
  d.targetSize = {w_, h_};
  d.resetStates();
  d.aspectUpdate();
}

Bool GlDisplay::create(Display &d) {
  XN_GL_MAIN_THREAD();
  display_ = &d;
  // A context given by the caller wins; otherwise the window's is made, and failing at that stops
  // the program.
  context_ = given_;
  if (!context_) {
    if (!window_context_.create(DeviceCalls.used().window())) ErrorExit(GlVersionErrorText() + "\n" + static_cast<CChar8 *>(window_context_.error()));
    context_ = &window_context_;
  }
  GlStart(*context_);
  workers_.open();
  if (context_ == &window_context_) {
    window_context_.drawableSize(d.windowW, d.windowH);
  } else {
    d.windowW = std::max(d.resW, 1);
    d.windowH = std::max(d.resH, 1);
  }
  ListModes(d);
  SaveDesktopGamma(d);
  caps(d);
  // Must follow caps, which sets maxAnisotropy.
  d.texFilter = std::min(d.texFilter, d.maxAnisotropy);
  // Remembered before the first step that can fail, because del puts this device back.
  previous_images_ = ImageDeviceUsed();
  ImageDeviceUse(&images_);
  if (!backBufferCreate(d.windowW, d.windowH)) {
    // del also undoes a half-finished create: shaders_ is still null here, so it leaves the
    // installed shader device alone.
    del(d);
    return false;
  }
  context_->swapInterval(d.sync ? 1 : 0);
  if (!DeviceCalls.used().targetsCreate()) ErrorExit("Can't create Render Targets.");
  previous_shaders_ = ShaderDeviceInstalled() ? &ShaderDev() : nullptr;
  shaders_ = shaderDeviceMake(images_);
  ShaderDeviceUse(shaders_.get());
  d.device = &states_;
  d.detectGpuVendor(d.deviceName);
  after(d, RectI({0, 0}, {w_, h_}));
  d.inScene = true;
  d.ready = true;
  return true;
}

// Everything that holds GL objects goes before GlStop and the window context. A null context_
// makes a repeated call do nothing.
void GlDisplay::del(Display &d) {
  XN_GL_MAIN_THREAD();
  if (!context_) return;
  if (d.gammaInUse) d.gammaSet(0);  // the desktop's ramp again
  d.inScene = false;
  DeviceCalls.used().targetsDelete();
  GpuDrawDel();
  if (shaders_) {
    ShaderDeviceUse(previous_shaders_);
    shaders_.reset();
  }
  d.device = nullptr;
  fence_.del();
  backBufferDel();
  ImageDeviceUse(previous_images_);
  previous_images_ = nullptr;
  GlUploadStep(1LL << 40);
  images_.contextEnds();
  GlDev.framebuffers.clear();
  GlDev.samplers.clear();
  // The last run of the deletion queue, after the image device and the caches have let go and
  // while GL can still be called.
  GlDeleteQueued();
  workers_.del();
  GlStop();
  window_context_.del();
  context_ = nullptr;
  display_ = nullptr;
  d.ready = false;
}

std::unique_ptr<GlShaderDevice> GlDisplay::shaderDeviceMake(GlImageDevice &images) {
  return std::make_unique<GlShaderDevice>(images);
}

Int GlDisplay::mode(Display &d, Int w, Int h, Int full) {
  XN_GL_MAIN_THREAD();
  Int old_w = d.windowW, old_h = d.windowH;
  Bool old_full = d.fullScreen;
  d.windowW = w, d.windowH = h, d.fullScreen = full != 0;
  if (!d.presentParams()) return RESET_DEVICE_NOT_CREATED;
  // Compared after presentParams has worked on the new values; when size and mode are as before,
  // neither the window nor the back buffer is touched.
  if (d.windowW == old_w && d.windowH == old_h && d.fullScreen == old_full) return RESET_OK;
  SDL_Window *window = DeviceCalls.used().window();
  if (window && context_ == &window_context_) {
    if (d.fullScreen) {
      SDL_DisplayMode m;
      if (SDL_GetWindowDisplayMode(window, &m) == 0) {
        // Only the size is replaced, so the mode keeps its refresh rate and pixel format. It is
        // set before the switch to full screen, which uses it.
        m.w = d.windowW, m.h = d.windowH;
        SDL_SetWindowDisplayMode(window, &m);
      }
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    } else {
      // Full screen is left first, so that the size then applies to the ordinary window.
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, d.windowW, d.windowH);
    }
  }
  return reset();
}

Bool GlDisplay::flip() {
  XN_GL_MAIN_THREAD();
  if (!context_) return true;
  Display &d = *display_;
  d.inScene = false;
  if (context_ == &window_context_) {
    UInt draw = GlDev.framebuffers.drawBound(), read = GlDev.framebuffers.readBound();  // bound again after the blit
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, framebuffer_);
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, 0);
    if (d.scissor) GlScissorTest(false);  // a blit is scissored
    // The destination's rows run from h_ down to 0: with a height of 720, source row 0 lands in
    // window row 719. Both sides have the same size, so nothing is scaled.
    Gl->BlitFramebuffer(0, 0, w_, h_, 0, h_, w_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (d.scissor) GlScissorTest(true);
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, draw);
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, read);
  }
  context_->swap();
  GlDev.frameEnd();
  if (workers_.wanted()) workers_.create(*context_, WorkerContexts);
  d.inScene = true;
  return true;
}

Int GlDisplay::reset() {
  XN_GL_MAIN_THREAD();
  if (!context_) return RESET_DEVICE_NOT_CREATED;
  Display &d = *display_;
  SyncLocker locker(d.lock);
  // Its destructor clears d.resetting on every way out, the early failure returns included.
  struct Resetting {
    Display &d;
    ~Resetting() { d.resetting = false; }
  } resetting{d};
  d.resetting = true;
  Bool was_in_scene = d.inScene;
  const RectI viewport = d.viewport;
  d.inScene = false;
  DeviceCalls.used().targetsDelete();
  DeviceCalls.used().buffersLost();
  DisplayTextures.used().lost();
  fence_.del();
  if (d.lost && !d.lost()) return RESET_CUSTOM_LOST_FAILED;
  // After a failed restore the back buffer is not made, but the sizes and the caps are still
  // refreshed before the failure is returned.
  Bool ok = DeviceCalls.used().screenModeRestore(d);
  if (context_ == &window_context_) window_context_.drawableSize(d.windowW, d.windowH);
  ok = ok && backBufferCreate(d.windowW, d.windowH);
  if (ok) context_->swapInterval(d.sync ? 1 : 0);
  caps(d);
  if (!ok) return RESET_DEVICE_RESET_FAILED;
  if (!DeviceCalls.used().targetsCreate()) return RESET_RENDER_TARGET_FAILED;
  DeviceCalls.used().buffersRestore();
  after(d, viewport);
  // The scene counts as open while the pooled targets are cleared and the textures reset;
  // afterwards the caller's own value comes back.
  d.inScene = true;
  d.clearRenderTargetPool(1);
  DisplayTextures.used().reset();
  d.inScene = was_in_scene;
  DeviceCalls.used().resetDone();
  if (d.resetCallback && !d.resetCallback()) return RESET_CUSTOM_RESET_FAILED;
  return RESET_OK;
}

void GlDisplay::finish() {
  XN_GL_MAIN_THREAD();
  if (!context_) return;
  // The fence goes in behind the commands issued so far, so reaching it means that they are done;
  // the wait can also end at the time limit.
  fence_.insert();
  fence_.wait(FinishTimeoutNs);
}

void GlDisplay::clearRenderTargetPool(Flt grey) {
  XN_GL_MAIN_THREAD();
  DeviceCalls.used().targetPoolClear(grey);
}

Bool GlDisplay::gammaRampSet(const UShort (&ramp)[3][256]) {
  XN_GL_MAIN_THREAD();
  SDL_Window *window = DeviceCalls.used().window();
  // SDL answers 0 on success. Without a window there is no ramp to set, and the answer is false.
  return window && SDL_SetWindowGammaRamp(window, ramp[0], ramp[1], ramp[2]) == 0;
}
}  // namespace XN
