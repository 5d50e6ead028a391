/*
 * Looks a set of attachments up by comparing bytes along a list, and builds, checks and stores a
 * framebuffer when none matches. Every bind goes through bind, which mirrors GL's state in draw_
 * and read_; each deletion calls unbind as well, or a later bind could be skipped on the strength
 * of a binding GL has already dropped.
 */
#include "gl/GlFramebufferCache.h"

#include <cstring>

#include "gl/GlCalls.h"

namespace XN {
namespace {
Bool FramebufferHolds(const GlAttachments &set, UInt texture) {
  if (set.depth.texture == texture) return true;
  for (const GlAttachment &c : set.color)
    if (c.texture == texture) return true;
  return false;
}
}  // namespace

// Frees the list without any GL call; clear is what deletes the framebuffers themselves.
GlFramebufferCache::~GlFramebufferCache() { entries_.del(); }

UInt GlFramebufferCache::get(const GlAttachments &set) {
  for (const Entry &e : entries_)
    if (!std::memcmp(&e.set, &set, sizeof(set))) return e.name;
  // The new framebuffer is bound while it is made; the bindings of before come back after, so
  // a set that cannot be made leaves the caller's targets bound.
  UInt draw_before = draw_, read_before = read_;
  UInt name = 0;
  Gl->GenFramebuffers(1, &name);
  bind(GL_FRAMEBUFFER, name);
  GLenum draw[4];
  Int draws = 0;
  // Slot i keeps draw buffer i even across gaps: textures in slots 0 and 2 give attachment 0,
  // GL_NONE, attachment 2 and a count of 3.
  for (Int i = 0; i < 4; i++) {
    const GlAttachment &c = set.color[i];
    draw[i] = c.texture ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    if (c.texture) {
      Gl->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, c.target, c.texture, GLint(c.level));
      draws = i + 1;
    }
  }
  if (set.depth.texture)
    Gl->FramebufferTexture2D(GL_FRAMEBUFFER, set.depth.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                             set.depth.target, set.depth.texture, GLint(set.depth.level));
  if (draws) {
    Gl->DrawBuffers(draws, draw);
    Gl->ReadBuffer(GL_COLOR_ATTACHMENT0);
  } else {
    GLenum none = GL_NONE;
    Gl->DrawBuffers(1, &none);
    Gl->ReadBuffer(GL_NONE);
  }
  Bool complete = Gl->CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  bind(GL_DRAW_FRAMEBUFFER, draw_before);
  bind(GL_READ_FRAMEBUFFER, read_before);
  if (!complete) {
    deleteOwn(name);
    return 0;
  }
  entries_.add({set, name});
  return name;
}

void GlFramebufferCache::forget(UInt texture) {
  if (!texture) return;
  // Runs backwards so that removing entry i cannot disturb the lower entries still to be checked.
  for (Int i = entries_.elms() - 1; i >= 0; i--)
    if (FramebufferHolds(entries_[i].set, texture)) {
      unbind(entries_[i].name);
      if (Gl) Gl->DeleteFramebuffers(1, &entries_[i].name);
      entries_.remove(i);
    }
}

void GlFramebufferCache::clear() {
  for (const Entry &e : entries_) {
    unbind(e.name);
    if (Gl) Gl->DeleteFramebuffers(1, &e.name);
  }
  entries_.clear();
}

void GlFramebufferCache::bind(UInt target, UInt name) {
  Bool draw = target != GL_READ_FRAMEBUFFER, read = target != GL_DRAW_FRAMEBUFFER;
  Bool draw_changes = draw && draw_ != name, read_changes = read && read_ != name;
  // One call serves both targets only if both change. With 5 bound for drawing and 0 for reading,
  // binding 5 to GL_FRAMEBUFFER issues just the read bind.
  if (draw_changes && read_changes)
    Gl->BindFramebuffer(GL_FRAMEBUFFER, name);
  else if (draw_changes)
    Gl->BindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
  else if (read_changes)
    Gl->BindFramebuffer(GL_READ_FRAMEBUFFER, name);
  if (draw) draw_ = name;
  if (read) read_ = name;
}

void GlFramebufferCache::unbind(UInt name) {
  if (draw_ == name) draw_ = 0;
  if (read_ == name) read_ = 0;
}

void GlFramebufferCache::deleteOwn(UInt name) {
  unbind(name);
  Gl->DeleteFramebuffers(1, &name);
}
}  // namespace XN
