/*
 * Connects the OK button to the GUI's two ways of ending a box: direct removal, or a fade whose
 * final hide reports the end.
 */
#include "gui/MsgBox.h"

#include "gui/Gui.h"

namespace XN {
namespace {
void CloseBox(Ptr box) { MsgBox::close(*static_cast<MsgBox *>(box)); }
}  // namespace

MsgBox::~MsgBox() {
  GUI.calls.exclude(CloseBox, this);
  GUI.forgetMsgBox(*this);
}

MsgBox &MsgBox::create(const Str &title_text, const Str &body, const TextStylePtr &style, Int box_id) {
  id = box_id;
  Str ok(u"OK");
  Dialog::create(title_text, body, Memp<Str>(ok), style);
  levelSet(Level);
  if (GUI.desktop) *GUI.desktop += *this;
  buttons[0].funcSet(CloseBox, this);
  if (GUI.msg_box_fade) {
    // The qualified call bypasses MsgBox::hide, whose endMsgBox would end the box while it is
    // still being created.
    Window::hide();
    fadeIn();
  }
  return *this;
}

void MsgBox::close(MsgBox &box) {
  if (GUI.msg_box_fade) box.fadeOut();
  else GUI.removeMsgBox(box);
}

void MsgBox::hide() {
  Window::hide();
  GUI.endMsgBox(*this);
}
}  // namespace XN
