/*
 * Opens a connection of its own, checks the pixel layout of the first screen, fetches the root
 * window as one image and copies it out. The layout check comes first because the copy does no
 * conversion: it takes the server's bytes as they are and only fills in alpha.
 */
#include "platform/ScreenGrab.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace XN {
namespace {
// The screen's pixel layout fits 32-bit blue, green, red words (the usual true-colour layout
// of 24- and 32-bit X screens on little-endian machines).
Bool BgrxScreen(const xcb_setup_t *setup, const xcb_screen_t *screen) {
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  Bool format = false;
  // Depth is not storage size: a depth of 24 passes only when the server packs each pixel into 32
  // bits.
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == screen->root_depth) format = f.data->bits_per_pixel == 32;
  if (!format) return false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual)
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
  return false;
}

Bool Grab(xcb_connection_t *c, Memc<Byte> &pixels, VecI2 &size) {
  const xcb_setup_t *setup = xcb_get_setup(c);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (!screens.rem || !BgrxScreen(setup, screens.data)) return false;
  const xcb_screen_t *screen = screens.data;
  Int w = screen->width_in_pixels, h = screen->height_in_pixels;
  xcb_get_image_cookie_t cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, UShort(w), UShort(h), ~0u);
  xcb_get_image_reply_t *reply = xcb_get_image_reply(c, cookie, nullptr);
  if (!reply) return false;
  Long bytes = Long(w) * h * 4;
  // The reply's length is checked before the copy and before the outputs change; 1920 x 1080 needs
  // 8294400 bytes.
  Bool ok = xcb_get_image_data_length(reply) >= bytes;
  if (ok) {
    pixels.setNum(Int(bytes));
    std::memcpy(pixels.data(), xcb_get_image_data(reply), size_t(bytes));
    // The fourth byte of each pixel belongs to no colour mask, so its content is not relied on.
    for (Long i = 3; i < bytes; i += 4) pixels[Int(i)] = 255;
    size = {w, h};
  }
  // XCB hands over replies as malloc memory that the caller must free.
  std::free(reply);
  return ok;
}
}  // namespace

Bool ScreenGrab(Memc<Byte> &pixels, VecI2 &size) {
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even on failure, so the error is asked for here and
  // the disconnect runs either way.
  Bool ok = !xcb_connection_has_error(c) && Grab(c, pixels, size);
  xcb_disconnect(c);
  return ok;
}
}  // namespace XN
