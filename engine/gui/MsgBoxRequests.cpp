/*
 * Keeps the requests behind one lock, so callers add singly and the GUI drains them as a batch.
 */
#include "gui/MsgBoxRequests.h"

#include "string/TextCompare.h"

namespace XN {
MsgBoxRequestsClass MsgBoxRequests;

void MsgBoxRequestsClass::add(const Str &title, const Str &text, const TextStyle *style) {
  SyncLocker locker(lock_);
  for (const MsgBoxRequest &r : requests_)
    if (r.style == style && !Compare(r.title, title, true) && !Compare(r.text, text, true)) return;
  MsgBoxRequest &r = requests_.New();
  r.title = title;
  r.text = text;
  r.style = style;
}

void MsgBoxRequestsClass::take(Memc<MsgBoxRequest> &out) {
  SyncLocker locker(lock_);
  // Copying and clearing under one lock hold keeps a concurrent add from being lost or taken
  // twice.
  out = requests_;
  requests_.del();
}

Int MsgBoxRequestsClass::waiting() {
  SyncLocker locker(lock_);
  return requests_.elms();
}
}  // namespace XN
