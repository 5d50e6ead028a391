#pragma once
// Starting GL on a context: GlStart loads the context's entry points into the table in use,
// checks that it is OpenGL 3.3 or later with clip control, fixes the conventions every later
// GL call relies on and reads the capabilities once into GlDev.caps.
//
// Conventions: glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE), so projections made for
// Direct3D's depth range 0..1 and viewport and scissor rectangles counted from the top-left
// pixel are used unchanged, row 0 of every framebuffer object is the top and read-backs give
// top-down rows; glFrontFace makes Direct3D's front faces (clockwise on screen) GL's.
//
// Failure: a context below 3.3 or without clip control, or one missing a required entry
// point, stops the program with "OpenGL 3.3 with clip control not found." (in Polish for a
// Polish user; the missing function's name on a second line). GL errors reported by the
// context's debug output go to the error hook, which logs them unless a test installs its own.
// Threads: main thread only, but GlStartShared, which runs on the worker holding the context.
#include "gl/GlCalls.h"
#include "string/Str8.h"

namespace XN {
class GlContext;

// What the context can do, read once by GlStart into GlDev.caps (the memory device sets a fixed
// set, which tests may change to reach fallbacks). Queries never call GL.
struct GlCaps {
  Int major = 0, minor = 0;
  Bool debugOutput = false;        // GL errors reach the error hook
  Bool s3tc = false;               // BC1-BC3 textures (EXT_texture_compression_s3tc)
  Int maxTexSize = 0, maxSamples = 1, maxDrawBuffers = 1;
  Flt maxAnisotropy = 1;           // 1: no anisotropic filtering
  Str8 renderer;                   // GL_RENDERER, the adapter name
};

// Whether the context's version text ("4.5 (Core Profile) Mesa ...") and extension names give
// OpenGL 3.3 or later with clip control (core from 4.5, else GL_ARB_clip_control).
Bool GlVersionSupported(CChar8 *version, CChar8 *const *extensions, Int extension_count);
// The sample count the device offers for targets: max_samples (GL_MAX_SAMPLES) when pixel stages
// can run per sample (GL 4.0, or GL_ARB_sample_shading with GL_ARB_gpu_shader5: the edge pixels of a
// multi-sampled frame are drawn per sample), else 1, so no frame needs a program it cannot build.
Int GlSamplesUsable(Int major, Int max_samples, CChar8 *const *extensions, Int extension_count);
// The anisotropy limit the device offers: max_anisotropy (GL_MAX_TEXTURE_MAX_ANISOTROPY, at least
// 1), but 1 on Mesa's llvmpipe (renderer "llvmpipe ..."), whose anisotropic filter walks every
// texel of a pixel's footprint: where a surface is seen nearly edge-on, one pixel can take
// millions of reads and a frame minutes.
Flt GlAnisotropyUsable(CChar8 *renderer, Flt max_anisotropy);
// The fatal text, in the user's language.
Str GlVersionErrorText();

// Starts GL on context (made current here) as described above; the table stays in use until
// GlStop. Stops the program when the context is not good enough.
void GlStart(GlContext &context);
// Puts the table out of use (no table afterwards).
void GlStop();
// On a context that shares the started one's objects, current on the calling thread (a worker's,
// GlWorkerContexts.h): the same conventions and debug output, through the table in use.
void GlStartShared();

// Receives each GL error the debug output reports; returns the previous hook. Null: log.
using GlErrorHook = void (*)(CChar8 *message);
GlErrorHook GlErrorHookSet(GlErrorHook hook);
}  // namespace XN
