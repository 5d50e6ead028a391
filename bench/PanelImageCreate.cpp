// PanelImage::create drawing the default 64 x 64 panel image with a drop shadow (radius 8) at
// supersample 1, 4 and 16, on the calling thread alone (threads 1) and with a pool of three
// workers beside it (threads 4), next to Cairo (libcairo2-dev, the yardstick only) drawing the
// same rounded rectangle (corner radius a quarter of its side) with a one-pixel outline over a
// blurred shadow at the same working resolution: the rectangle filled into an alpha mask, the
// mask blurred by a separable box filter written here (Cairo has no blur), the shadow painted,
// then the rectangle filled with a vertical gradient and outlined. Compare each engine figure
// with the Cairo figure of its supersample.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/PanelImage.h"
#include "gui/PanelImageParams.h"
#include "thread/ThreadPool.h"

using namespace XN;

namespace {
constexpr Int PbSide = 64, PbShadow = 8;

void PanelImageCreateEngine(benchmark::State &state) {
  const Int supersample = Int(state.range(0)), threads = Int(state.range(1));
  ThreadPool pool;
  pool.create(true, threads - 1);
  PanelImageParams params;
  params.shadow_size = Flt(PbShadow) * 2 / PbSide;
  PanelImage picture;
  for (auto _ : state)
    if (!picture.create(params, nullptr, supersample, FILTER_DEFAULT, threads > 1 ? &pool : nullptr))
      return state.SkipWithError("create failed");
  state.counters["side"] = Flt(picture.size().x);
}
BENCHMARK(PanelImageCreateEngine)->ArgsProduct({{1, 4, 16}, {1, 4}})->ArgNames({"ss", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

void RoundedRect(cairo_t *cr, double x, double y, double side, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + side - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + side - r, y + side - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + side - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// One pass of a box blur of radius r along rows (step 1) or columns (step stride).
void BoxBlur(std::vector<unsigned char> &data, std::vector<unsigned char> &tmp, Int w, Int h, Int stride, Int r, bool rows) {
  const Int lines = rows ? h : w, length = rows ? w : h, step = rows ? 1 : stride, line_step = rows ? stride : 1;
  for (Int l = 0; l < lines; l++) {
    unsigned char *p = data.data() + size_t(l) * line_step;
    Int sum = 0;
    for (Int i = -r; i <= r; i++) sum += i >= 0 && i < length ? p[i * step] : 0;
    for (Int i = 0; i < length; i++) {
      tmp[i] = (unsigned char)(sum / (2 * r + 1));
      Int out = i - r, in = i + r + 1;
      sum += (in < length ? p[in * step] : 0) - (out >= 0 ? p[out * step] : 0);
    }
    for (Int i = 0; i < length; i++) p[i * step] = tmp[i];
  }
}

void PanelImageCreateCairo(benchmark::State &state) {
  const Int supersample = Int(state.range(0)), side = PbSide * supersample, margin = PbShadow * supersample, full = side + 2 * margin;
  const double radius = side / 4.0;
  cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A8, full, full);
  cairo_surface_t *out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, full, full);
  const Int stride = cairo_image_surface_get_stride(mask);
  std::vector<unsigned char> pixels(size_t(stride) * full), tmp(full);
  for (auto _ : state) {
    cairo_t *m = cairo_create(mask);
    cairo_set_operator(m, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m);
    cairo_set_operator(m, CAIRO_OPERATOR_OVER);
    RoundedRect(m, margin, margin, side, radius);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    unsigned char *data = cairo_image_surface_get_data(mask);
    std::copy(data, data + pixels.size(), pixels.begin());
    BoxBlur(pixels, tmp, full, full, stride, margin / 2, true);
    BoxBlur(pixels, tmp, full, full, stride, margin / 2, false);
    std::copy(pixels.begin(), pixels.end(), data);
    cairo_surface_mark_dirty(mask);

    cairo_t *cr = cairo_create(out);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_mask_surface(cr, mask, 0, 0);
    RoundedRect(cr, margin + 0.5 * supersample, margin + 0.5 * supersample, side - supersample, radius);
    cairo_pattern_t *gradient = cairo_pattern_create_linear(0, margin, 0, margin + side);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.95, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.8, 0.8, 0.8);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_set_line_width(cr, supersample);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(out));
  }
  cairo_surface_destroy(out);
  cairo_surface_destroy(mask);
  state.counters["side"] = full;
}
BENCHMARK(PanelImageCreateCairo)->Arg(1)->Arg(4)->Arg(16)->ArgNames({"ss"})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
