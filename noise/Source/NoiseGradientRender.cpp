/*
 * Colours a grid of values by looking each one up among gradient points sorted by position. render
 * makes one job per row and runs them through ParallelCall; rows write separate stretches of the
 * image and share only the progress count as something they change. The points must be added
 * before render and stay unchanged while it runs.
 */
#include "NoiseGradientRender.h"

#include "NoiseFatal.h"
#include "image/Image.h"
#include "platform/CPU.h"
#include "base/Atomic.h"
#include "thread/ParallelCall.h"

namespace noise {
using namespace XN;

namespace {
constexpr const char *GradientFile = "noise/Source/NoiseGradientRender";

Int CompareGradients(CPtr a, CPtr b) {
  Dbl d = static_cast<const Gradient *>(a)->position - static_cast<const Gradient *>(b)->position;
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}

Byte GradientChannel(Flt f) {
  Int v = Int(f * 255 + 0.5f);
  return Byte(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace

// The check below stands on line 28, the place its message has always named: keep it there.
void GradientRenderer::render(Image &image, const Dbl *values) {
  if (mPoints.elms() < 2) Fatal("gradients are below 2, illegal operation", NOISE_AT(GradientFile));
  const Int width = image.size().x, height = image.size().y;
  // Long keeps the byte offset from overflowing: row 32767 of a 32768 wide image starts past 4
  // billion. values must hold width * height entries, row after row.
  for (Int r = 0; r < height; r++)
    mRowJobs.New() = GradientRowJob{this, width, image.data() + Long(r) * width * 4, values + Long(r) * width};
  ParallelCall(mRowJobs.data(), mRowJobs.elms(), Int(sizeof(GradientRowJob)), runRowJob, nullptr,
               mThreads > 0 ? mThreads : Int(Cpu.threads));
  // Reset after the rows have run, so the next render counts from the start again.
  if (mCallback) mCallback->count = 0;
  mRowJobs.clear();
}

void GradientRenderer::addGradientPoint(Dbl position, const Color &color) {
  mPoints.New() = Gradient{position, color};
  // Sorted after each addition, because renderRow's search relies on ascending positions.
  mPoints.sort(CompareGradients);
}

void GradientRenderer::renderRow(const GradientRowJob &job) const {
  const Int count = mPoints.elms();
  Byte *out = job.destination;
  for (Int i = 0; i < job.width; i++, out += 4) {
    const Dbl v = job.source[i];
    // j becomes the first point above v. With points at 0 and 1, v = 0.25 gives j = 1, v = -1
    // gives j = 0 and the first colour, and v = 1 or NaN gives j = count and the last colour.
    Int j = 0;
    while (j < count && !(mPoints[j].position > v)) j++;
    Color c;
    if (j == count) {
      c = mPoints[count - 1].color;
    } else if (j == 0) {
      c = mPoints[0].color;
    } else {
      const Gradient &lo = mPoints[j - 1], &hi = mPoints[j];
      // Here lo.position <= v < hi.position, so the divisor is above 0 even if other points share
      // a position.
      const Dbl t = (v - lo.position) / (hi.position - lo.position);
      const Flt tf = Flt(t), sf = Flt(1.0 - t);
      const Vec4 a = lo.color.asVec4(), b = hi.color.asVec4();
      c = Color(GradientChannel(b.x * tf + a.x * sf), GradientChannel(b.y * tf + a.y * sf), GradientChannel(b.z * tf + a.z * sf),
                GradientChannel(b.w * tf + a.w * sf));
    }
    // Blue is stored first and red third, so the image needs four bytes a pixel in B, G, R, A
    // order.
    out[0] = c.b;
    out[1] = c.g;
    out[2] = c.r;
    out[3] = c.a;
  }
}

void GradientRenderer::runRowJob(Ptr job, Ptr, Int) {
  const GradientRowJob &row = *static_cast<const GradientRowJob *>(job);
  if (!row.renderer) Fatal("Renderer is null", NOISE_AT(GradientFile));
  row.renderer->renderRow(row);
  // The increment's own result, so that concurrent rows never report the same count.
  if (ProgressCallback *progress = row.renderer->mCallback.get()) progress->onProgress(AtomicInc(progress->count) + 1);
}
}  // namespace noise
