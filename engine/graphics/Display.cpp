#include "graphics/Display.h"

#include <SDL2/SDL_video.h>

#include "services/ProcessCalls.h"
#include "graphics/DisplayUsers.h"
#include "graphics/GpuBuffer.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShadingCalls.h"
#include "graphics/VR.h"
#include "graphics/VtxInd.h"
#include "image/ImageDevice.h"

namespace XN {
Display D;
namespace {
// Images take D's lock and read its limits from here on.
struct ImagesUseD {
  ImagesUseD() { ImageDisplays.use(&D); }
} UseD;
}  // namespace

namespace {
// The driver that began the calling thread's span, null outside one.
thread_local DisplayDriver *SpanDriver = nullptr;
}  // namespace

void ThreadBeginGpuUse() {
  if (SpanDriver) return;
  DisplayDriver &driver = D.driver();
  if (driver.threadBeginGpuUse()) SpanDriver = &driver;
}

void ThreadEndGpuUse() {
  if (!SpanDriver) return;
  SpanDriver->threadEndGpuUse();
  SpanDriver = nullptr;
}

Bool DisplayDriver::create(Display &d) {
  d.windowW = d.windowH = 0;
  if (SDL_Window *window = ProcessServices.used().window()) SDL_GetWindowSizeInPixels(window, &d.windowW, &d.windowH);
  d.aspectUpdate();
  d.ready = true;
  return true;
}

void DisplayDriver::del(Display &d) { d.ready = false; }

Int DisplayDriver::mode(Display &d, Int w, Int h, Int full) {
  if (w > 0) d.windowW = w;
  if (h > 0) d.windowH = h;
  if (full >= 0) d.fullScreen = full != 0;
  d.aspectUpdate();
  return RESET_OK;
}

Bool Display::create() {
  created_ = driver_.used().create(*this);
  if (!created_) return false;
  if (driver_.used().runsShaders()) Shading.used().mainShaderCreate();
  if (GpuDeviceExists()) InitVtxInd();
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  writeShaderParams();
  ImagePtr palette;
  colorPalette(palette.get(u"Gfx/Fx/color palette.gfx"));
  Renderer.create();
  view.rect = RectI({0, 0}, {-1, -1});  // the next viewRect applies the view to the device
  DisplayUsers.used().created();
  // An installed headset interface starts now; one that fails is dropped, the display stays.
  VR.init();
  return true;
}

void Display::del() {
  if (!created_) return;
  DisplayUsers.used().deleting();
  VR.release();
  Renderer.del();
  colorPalette(nullptr);
  colorPalette1(nullptr);
  ShutVtxInd();
  if (driver_.used().runsShaders()) Shading.used().mainShaderDelete();
  driver_.used().del(*this);
  created_ = false;
  ready = false;
}

void Display::toggleFullScreen(Bool window_size) {
  if (!created_) {
    fullScreen = !fullScreen;
    return;
  }
  VecI2 size = fullScreen || window_size ? ProcessServices.used().windowedSize() : ProcessServices.used().desktopSize();
  modeSafe(size.x, size.y, !fullScreen);
}
}  // namespace XN
