// The display's modes, resolutions, multisampling and gamma: the device-independent part of
// mode changes, which every device driver shares.
#include <algorithm>
#include <cmath>

#include "services/ProcessCalls.h"
#include "graphics/Display.h"
#include "graphics/DisplayModeError.h"

namespace XN {
// The table follows the order of the SM_ values from SM_GL_ES_2 to SM_5; a value added between
// them needs its name at the same place.
CChar8 *Display::shaderModelName(Int model) {
  static CChar8 *const names[] = {"GL ES 2", "GL ES 3", "GL", "2", "3", "4", "4.1", "5"};
  return model >= SM_GL_ES_2 && model <= SM_5 ? names[model - SM_GL_ES_2] : "Unknown";
}

Int Display::modeTry(Int w, Int h, Int full) {
  if (w <= 0) w = windowW;
  if (h <= 0) h = windowH;
  Bool want_full = full < 0 ? fullScreen : full != 0;
  if (w == windowW && h == windowH && want_full == fullScreen) return RESET_OK;
  // Without a device only the stored size and mode change, with the render size derived from them.
  if (!created_) {
    windowW = w;
    windowH = h;
    fullScreen = want_full;
    renderResUpdate();
    return RESET_OK;
  }
  SyncLocker locker(lock);
  return driver_.used().mode(*this, w, h, want_full);
}

void Display::mode(Int w, Int h, Int full) {
  if (Int result = modeTry(w, h, full)) DisplayModeError(result, result);
}

// The old values are read first because a failed attempt could already have changed them. If it
// has not, the second modeTry returns RESET_OK without calling the driver.
void Display::modeSafe(Int w, Int h, Int full) {
  Int old_w = windowW, old_h = windowH, old_full = fullScreen;
  Int result = modeTry(w, h, full);
  if (result == RESET_OK) return;
  if (Int old_result = modeTry(old_w, old_h, old_full)) DisplayModeError(result, old_result);
}

// Keeps the list sorted by width, then height, without duplicates: 1024x768 goes between 800x600
// and 1280x720.
void DisplayModeAdd(Memc<DisplayMode> &modes, Int w, Int h) {
  Int at = 0;
  for (; at < modes.elms(); at++) {
    const DisplayMode &m = modes[at];
    if (m.w == w && m.h == h) return;
    if (m.w > w || (m.w == w && m.h > h)) break;
  }
  modes.NewAt(at) = DisplayMode{w, h};
}

// Without an exact match, takes the mode nearest in pixel count: 1000x700 (700000) picks 1024x768
// (86432 away) over 800x600 (220000 away). An empty list gives false and leaves res alone.
Bool FullScreenMode(const Memc<DisplayMode> &modes, VecI2 &res) {
  Long want = Long(res.x) * res.y, best_diff = -1;
  Int best = -1;
  for (Int i = modes.elms() - 1; i >= 0; i--) {
    const DisplayMode &m = modes[i];
    if (m.w == res.x && m.h == res.y) return true;
    Long diff = Long(m.w) * m.h - want;
    if (diff < 0) diff = -diff;
    if (best < 0 || diff < best_diff) best = i, best_diff = diff;  // from the end: the later wins ties
  }
  if (best < 0) return false;
  res = {modes[best].w, modes[best].h};
  return true;
}

// With limits of 1900x1000 normal and 1920x1017 maximized, 1901x1001 becomes the maximized size,
// but 1901x900 becomes 1900x900, since both axes must pass the normal limit.
VecI2 WindowedResolution(const VecI2 &res, const VecI2 &max_normal, const VecI2 &max_maximized) {
  if (res.x >= std::min(max_maximized.x, max_normal.x + 1) && res.y >= std::min(max_maximized.y, max_normal.y + 1))
    return max_maximized;
  return {std::min(res.x, max_normal.x), std::min(res.y, max_normal.y)};
}

Bool Display::presentParams() {
  SyncLocker locker(lock);
  VecI2 res{windowW, windowH};
  VecI2 desktop = ProcessServices.used().desktopSize();
  // A window that covers the desktop on both axes is turned into full screen; a desktop width of 0
  // skips the test.
  if (desktop.x > 0 && res.x >= desktop.x && res.y >= desktop.y) fullScreen = true;
  if (fullScreen) {
    if (!FullScreenMode(modes, res)) return false;
  } else {
    RectI full, work;
    VecI2 max_normal, max_maximized;
    ProcessServices.used().monitorRects(full, work, max_normal, max_maximized);
    if (max_normal.x > 0 && max_normal.y > 0) res = WindowedResolution(res, max_normal, max_maximized);
  }
  windowW = res.x;
  windowH = res.y;
  renderResUpdate();
  return true;
}

// Scales the window by (density + 1) / 128, rounded, so density 127 renders at window size and 255
// at twice that.
void Display::renderResUpdate() {
  auto compute = [this] {
    Int a = density + 1;
    renderRes.x = std::max(1, Int((Long(windowW) * a + 64) / 128));
    renderRes.y = std::max(1, Int((Long(windowH) * a + 64) / 128));
  };
  compute();
  Int largest = std::max(windowW, windowH);
  while (maxTexSize > 0 && density + 1 > 128 && std::max(renderRes.x, renderRes.y) > maxTexSize && largest > 0) {
    Int fit = Int(std::lround(Dbl(maxTexSize) / largest * 128 - 1));
    // Rounding can leave the first fit too large, so density drops by at least 1 a round, which
    // also ends the loop. For a 1920 wide window and a limit of 2048, 255 becomes 136 (2055
    // pixels), then 135 (2040).
    density = Byte(std::min(std::clamp(fit, 0, 255), density - 1));
    compute();
  }
}

Byte Display::samplesSupported(Int request) const {
  Int n = request <= 0 ? 1 : std::min(request, 16);
  for (; n >= 2; n--)
    if (n <= maxSamples) return Byte(n);
  return 1;
}

// At g = 0 the exponent is 1 and the desktop ramp is kept; g = 2 gives 0.5, lifting an entry of
// 16384 to 32768, and g = -2 gives 2, which darkens.
void Display::gammaRamp(Flt g, UShort (&ramp)[3][256]) const {
  Dbl e = g <= 0 ? 1 - g / 2.0 : 1 / (1 + g / 2.0);
  for (Int c = 0; c < 3; c++)
    for (Int i = 0; i < 256; i++) ramp[c][i] = UShort(std::lround(std::pow(desktopRamp[c][i] / 65535.0, e) * 65535));
}

void Display::gammaSet(Flt g) {
  gamma = g;
  gammaInUse = true;
  if (!created_) return;
  UShort ramp[3][256];
  gammaRamp(g, ramp);
  SyncLocker locker(lock);
  // First with one bit changed, so that a driver that skips an unchanged ramp applies it.
  ramp[2][0] ^= 1;
  driver_.used().gammaRampSet(ramp);
  ramp[2][0] ^= 1;
  driver_.used().gammaRampSet(ramp);
}
}  // namespace XN
