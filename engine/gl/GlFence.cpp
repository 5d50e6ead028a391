/*
 * Keeps at most one GL sync object; a wait that times out leaves it in place, so the same fence
 * can be waited for again.
 */
#include "gl/GlFence.h"

#include "gl/GlCalls.h"

namespace XN {
void GlFence::insert() {
  del();
  sync_ = Gl->FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlFence::del() {
  if (sync_ && Gl) Gl->DeleteSync(static_cast<GLsync>(sync_));
  sync_ = nullptr;
}

Bool GlFence::wait(ULong timeout_ns) {
  if (!sync_) return true;
  GLenum result = Gl->ClientWaitSync(static_cast<GLsync>(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, timeout_ns);
  return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}
}  // namespace XN
