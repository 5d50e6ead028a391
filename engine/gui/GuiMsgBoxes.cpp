// The GUI's message boxes: the requests of any thread turned into boxes, the operations by id
// and the deferred end of boxes hidden inside an update.
#include "gui/Gui.h"
#include "gui/MsgBoxRequests.h"
#include "string/TextCompare.h"

namespace XN {
// Only queues the request; the box itself is made later by takeMsgBoxRequests.
void GuiClass::msgBox(const Str &title, const Str &text, const TextStylePtr &style) { MsgBoxRequests.add(title, text, style.get()); }

MsgBox *GuiClass::lastMsgBox(Int id) const {
  // Id 0 finds nothing: boxes made from requests carry it, so the operations by id cannot reach
  // them. Among equal ids the box added last wins.
  if (id)
    for (Int i = msg_boxes_.elms() - 1; i >= 0; i--)
      if (msg_boxes_[i].id == id) return &msg_boxes_[i];
  return nullptr;
}

MsgBox *GuiClass::getMsgBox(Int id) {
  SyncLocker locked(lock);
  // Lookup and creation happen under one lock, so two callers with the same new id get one box
  // between them.
  if (MsgBox *box = lastMsgBox(id)) return box;
  return &msg_boxes_.New().create(Str(), Str(), TextStylePtr(), id);
}

MsgBox *GuiClass::findMsgBox(Int id) {
  SyncLocker locked(lock);
  return lastMsgBox(id);
}

void GuiClass::closeMsgBox(Int id) {
  SyncLocker locked(lock);
  if (MsgBox *box = lastMsgBox(id)) MsgBox::close(*box);
}

void GuiClass::fadeOutMsgBox(Int id) {
  SyncLocker locked(lock);
  if (MsgBox *box = lastMsgBox(id)) box->fadeOut();
}

void GuiClass::delMsgBox(Int id) {
  SyncLocker locked(lock);
  if (MsgBox *box = lastMsgBox(id)) msg_boxes_.removeData(box, true);
}

void GuiClass::removeMsgBox(MsgBox &box) {
  SyncLocker locked(lock);
  if (msg_boxes_.validIndex(&box) >= 0) msg_boxes_.removeData(&box, true);
}

// Queues the box instead of destroying it, which destroyEndedMsgBoxes does later; a box already
// queued or no longer in the list is ignored.
void GuiClass::endMsgBox(MsgBox &box) {
  SyncLocker locked(lock);
  if (msg_boxes_.validIndex(&box) < 0) return;
  for (MsgBox *ended : ended_boxes_)
    if (ended == &box) return;
  ended_boxes_.add(&box);
}

void GuiClass::forgetMsgBox(MsgBox &box) {
  for (Int i = ended_boxes_.elms() - 1; i >= 0; i--)
    if (ended_boxes_[i] == &box) ended_boxes_.remove(i, true);
}

void GuiClass::destroyEndedMsgBoxes() {
  while (Int n = ended_boxes_.elms()) {
    MsgBox *box = ended_boxes_[n - 1];
    // The entry leaves the queue first, so the loop advances even when removeMsgBox no longer
    // finds the box.
    ended_boxes_.remove(n - 1);
    removeMsgBox(*box);
  }
}

void GuiClass::takeMsgBoxRequests() {
  if (!MsgBoxRequests.waiting()) return;
  Memc<MsgBoxRequest> requests;
  MsgBoxRequests.take(requests);
  for (const MsgBoxRequest &r : requests) {
    // A request equal to an open box in style, title and text is dropped. Boxes made earlier in
    // this loop count too, so two equal requests in one batch open one box.
    Bool open = false;
    for (Int i = msg_boxes_.elms() - 1; i >= 0 && !open; i--) {
      const MsgBox &box = msg_boxes_[i];
      open = box.text.text_style.get() == r.style && !Compare(box.title, r.title, true) && !Compare(box.text.text, r.text, true);
    }
    if (!open) msg_boxes_.New().create(r.title, r.text, TextStylePtr(const_cast<TextStyle *>(r.style)), 0);
  }
}
}  // namespace XN
