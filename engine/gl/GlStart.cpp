/*
 * Brings a context into use in a fixed order: entry points are loaded into GlDev.calls, version
 * and extensions are judged, and capabilities are gathered in a local GlCaps. After that
 * GlDev.caps, the conventions, the known bindings, the GL thread and the table in use are set. The
 * judging helpers work on plain strings and numbers and call no GL, so they need no context. The
 * thread functions share GlDev.thread, where 0 means that no GL thread is set.
 */
#include "gl/GlStart.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "services/Log.h"
#include "gl/GlContext.h"
#include "gl/GlDevice.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlThreadCheck.h"
#include "string/Str.h"
#include "thread/ThreadId.h"

namespace XN {
namespace {
void APIENTRY GlDebugMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar *message, const void *) {
  // Shader compiler messages are not GL errors: GlProgram reports them with its log.
  if (type != GL_DEBUG_TYPE_ERROR || source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
  if (GlDev.errorHook)
    GlDev.errorHook(message);
  else
    LogLine(Str("GL error: ") + message);
}

// Compares whole names, so a name that only begins like another does not match; null entries are
// skipped.
Bool GlHasExtension(CChar8 *const *extensions, Int count, CChar8 *name) {
  for (Int i = 0; i < count; i++)
    if (extensions[i] && !std::strcmp(extensions[i], name)) return true;
  return false;
}

// The conventions and the debug output on the context current on the calling thread.
void SetConventions(const GlCalls &gl) {
  gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  gl.FrontFace(GL_CW);  // clockwise on screen, with the origin at the top-left
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);  // staging rows are packed without gaps
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read from GlDev.caps, so GlStart has to store the capabilities before it sets the conventions.
  if (GlDev.caps.debugOutput) {
    gl.Enable(GL_DEBUG_OUTPUT);
    // Synchronous output runs the callback inside the GL call that caused the message, so the
    // caller is still on the stack.
    gl.Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    gl.DebugMessageCallback(GlDebugMessage, nullptr);
  }
}

[[noreturn]] void GlStartFailed(CChar8 *missing) {
  Str text = GlVersionErrorText();
  if (missing) text += Str("\n") + missing;
  ErrorExit(text);
}
}  // namespace

// Reads the "major.minor" at the start of the text: "4.5 (Core Profile)" gives 4 and 5. A text
// that starts with letters, such as "OpenGL ES 3.2", has no leading number and is refused, as is a
// null one.
Bool GlVersionSupported(CChar8 *version, CChar8 *const *extensions, Int extension_count) {
  if (!version) return false;
  char *end = nullptr;
  long major = std::strtol(version, &end, 10);
  if (end == version || *end != '.') return false;
  CChar8 *minor_text = end + 1;
  long minor = std::strtol(minor_text, &end, 10);
  if (end == minor_text) return false;
  if (major < 3 || (major == 3 && minor < 3)) return false;
  // The parts are compared as numbers, so 4.10 counts as later than 4.5. Versions 3.3 to 4.4 need
  // the extension.
  return major > 4 || (major == 4 && minor >= 5) || GlHasExtension(extensions, extension_count, "GL_ARB_clip_control");
}

// With max_samples 8, major 3 gives 1 unless both extensions are present, and major 4 gives 8. A
// max_samples of 0 is raised to 1.
Int GlSamplesUsable(Int major, Int max_samples, CChar8 *const *extensions, Int extension_count) {
  Bool per_sample = major >= 4 || (GlHasExtension(extensions, extension_count, "GL_ARB_sample_shading") &&
                                   GlHasExtension(extensions, extension_count, "GL_ARB_gpu_shader5"));
  return per_sample ? std::max(max_samples, 1) : 1;
}

Flt GlAnisotropyUsable(CChar8 *renderer, Flt max_anisotropy) {
  // Only the first 8 characters are compared, so whatever follows the name does not matter; a null
  // renderer keeps its limit.
  if (renderer && !std::strncmp(renderer, "llvmpipe", 8)) return 1;
  return std::max(max_anisotropy, 1.0f);
}

Str GlVersionErrorText() {
  return LanguageText(Str("OpenGL 3.3 with clip control not found."), LANG_POLISH,
                      Str(u"Nie znaleziono OpenGL 3.3 z kontrolą obcinania."));
}

void GlStart(GlContext &context) {
  // Comes first because the entry points are loaded for, and then called on, the current context.
  if (!context.makeCurrent()) GlStartFailed(nullptr);
  CChar8 *missing = nullptr;
  if (!GlLoad(GlDev.calls, context.loader(), missing)) GlStartFailed(missing);
  const GlCalls &gl = GlDev.calls;
  GLint extension_count = 0;
  gl.GetIntegerv(GL_NUM_EXTENSIONS, &extension_count);
  // A query that fails leaves the 0 set above; the clamp keeps the array size below at 1 or more.
  extension_count = std::max(extension_count, 0);
  CChar8 **extensions = new CChar8 *[extension_count + 1];
  for (GLint i = 0; i < extension_count; i++) extensions[i] = reinterpret_cast<CChar8 *>(gl.GetStringi(GL_EXTENSIONS, i));
  CChar8 *version = reinterpret_cast<CChar8 *>(gl.GetString(GL_VERSION));
  // The version text or extension list can promise clip control although its entry point did not
  // load, so both are asked.
  Bool supported = GlVersionSupported(version, extensions, extension_count) && !GlMissing(gl, GL_FN_ClipControl);
  GlCaps caps;
  gl.GetIntegerv(GL_MAJOR_VERSION, &caps.major);
  gl.GetIntegerv(GL_MINOR_VERSION, &caps.minor);
  gl.GetIntegerv(GL_MAX_SAMPLES, &caps.maxSamples);
  caps.maxSamples = GlSamplesUsable(caps.major, caps.maxSamples, extensions, extension_count);
  caps.s3tc = GlHasExtension(extensions, extension_count, "GL_EXT_texture_compression_s3tc");
  Bool anisotropic = GlHasExtension(extensions, extension_count, "GL_ARB_texture_filter_anisotropic") ||
                     GlHasExtension(extensions, extension_count, "GL_EXT_texture_filter_anisotropic");
  // Frees the array alone, since the strings belong to GL. Every extension test has to come before
  // this.
  delete[] extensions;
  if (!supported) GlStartFailed(nullptr);

  gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTexSize);
  gl.GetIntegerv(GL_MAX_DRAW_BUFFERS, &caps.maxDrawBuffers);
  // The limit is asked for only when an extension defines it; otherwise it stays at GlCaps'
  // default of 1.
  if (anisotropic) {
    GLint max = 1;
    gl.GetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &max);
    caps.maxAnisotropy = Flt(max);
  }
  CChar8 *renderer = reinterpret_cast<CChar8 *>(gl.GetString(GL_RENDERER));
  caps.renderer = renderer;
  caps.maxAnisotropy = GlAnisotropyUsable(renderer, caps.maxAnisotropy);
  caps.debugOutput = !GlMissing(gl, GL_FN_DebugMessageCallback);
  // Stored before SetConventions, which reads debugOutput from here.
  GlDev.caps = caps;
  SetConventions(gl);
  // The bindings the caches keep start known (a context used before may hold others).
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  GlDev.framebuffers.bindingsKnown();
  GlTextureUnitKnown(0);
  GlThreadSet();
  // Last, when the context is fully set up; the calls above go through gl because Gl need not
  // point to this table yet.
  GlUse(&GlDev.calls);
}

// Clip control, front face, pixel store and debug settings belong to each context and are not
// shared with the objects, so a shared context needs them set again. A table must be in use.
void GlStartShared() { SetConventions(*Gl); }

void GlStop() {
  // The callback is removed only when the started table is the one in use; with another table, the
  // calls would not belong together.
  if (Gl == &GlDev.calls && GlDev.caps.debugOutput) GlDev.calls.DebugMessageCallback(nullptr, nullptr);
  GlUse(nullptr);
  GlDev.framebuffers.bindingsKnown();
}

GlErrorHook GlErrorHookSet(GlErrorHook hook) {
  GlErrorHook old = GlDev.errorHook;
  GlDev.errorHook = hook;
  return old;
}

// Relaxed order is enough for the checks below, which compare this one value alone.
void GlThreadSet() { GlDev.thread.store(GetThreadId(), std::memory_order_relaxed); }

Bool GlOnThread() {
  UInt thread = GlDev.thread.load(std::memory_order_relaxed);
  return !thread || thread == GetThreadId();
}

void GlThreadCheck(CChar8 *call) {
  UInt thread = GlDev.thread.load(std::memory_order_relaxed);
  if (thread && thread != GetThreadId()) ErrorExit(Str("GL device called off the GL thread: ") + call);
}
}  // namespace XN
