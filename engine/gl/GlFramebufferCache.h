#pragma once
// GlFramebufferCache: one GL framebuffer object per attachment set (colour targets 0-3 and a
// depth attachment, each a texture level or cube face), made and checked the first time the
// set is asked for. Deleting a texture (GlDeleteQueued) makes the cache delete every
// framebuffer holding it first.
//
// It also keeps the framebuffer bindings of the main context: every framebuffer bind goes
// through bind, which calls GL only when a binding changes, so the bindings are known without
// asking GL. A new context (GlStart, GlStop, the memory device) starts with nothing bound, and
// deleting a bound framebuffer leaves 0 bound, as in GL.
//
// Main thread only. get leaves the framebuffer bindings as they were (the caller binds what it
// gets). Failure: a set GL calls incomplete (no attachment at all, say) gives 0 and leaves
// nothing behind.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
struct GlAttachment {
  UInt texture = 0;  // GL texture name; 0: nothing attached
  UInt target = 0;   // GL_TEXTURE_2D, GL_TEXTURE_2D_MULTISAMPLE or a cube face target
  UInt level = 0;
  UInt stencil = 0;  // depth attachment only: 1 when the format has stencil bits
};
struct GlAttachments {
  GlAttachment color[4];
  GlAttachment depth;
};
static_assert(sizeof(GlAttachments) == 5 * 4 * sizeof(UInt), "compared as bytes: no padding");

class GlFramebufferCache {
 public:
  ~GlFramebufferCache();
  // The framebuffer of set, draw buffers set to its colour attachments; 0 when incomplete.
  UInt get(const GlAttachments &set);
  // Deletes the framebuffers holding texture.
  void forget(UInt texture);
  // Deletes every framebuffer (needs the table in use; without one the names are dropped).
  void clear();
  Int framebuffers() const { return entries_.elms(); }

  // Binds name to target (GL_DRAW_FRAMEBUFFER, GL_READ_FRAMEBUFFER, or GL_FRAMEBUFFER for both).
  void bind(UInt target, UInt name);
  UInt drawBound() const { return draw_; }
  UInt readBound() const { return read_; }
  // Deletes a framebuffer that is not the cache's own (made by its user for one operation).
  void deleteOwn(UInt name);
  // The bindings GL holds now, without a GL call (a context just made current: none).
  void bindingsKnown(UInt draw = 0, UInt read = 0) { draw_ = draw, read_ = read; }

 private:
  // name is being deleted: a binding to it becomes 0.
  void unbind(UInt name);
  struct Entry {
    GlAttachments set;
    UInt name;
  };
  Memc<Entry> entries_;
  UInt draw_ = 0, read_ = 0;
};
}  // namespace XN
