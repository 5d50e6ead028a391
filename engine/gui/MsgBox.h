#pragma once
// MsgBox: a dialog with one "OK" button that the GUI keeps (GUI.msgBox, GUI.getMsgBox): created
// at level 65536, in front of every ordinary window, on the GUI's current desktop (unshown when
// there is none). "OK" closes it: at once, or with the GUI's msg_box_fade after fading out.
// Hiding a box the GUI keeps ends it; as that may happen inside the box's own update (its fade
// ending, a modal press), the GUI destroys it only after the desktops' update, and nothing
// touches it after the hide. GUI thread only.
#include "gui/Dialog.h"

namespace XN {
class MsgBox : public Dialog {
 public:
  static constexpr Int Level = 0x10000;

  Int id = 0;  // 0: none

  ~MsgBox() override;
  MsgBox &create(const Str &title, const Str &body, const TextStylePtr &style, Int box_id);
  // With msg_box_fade the box fades out and ends when hidden; otherwise the GUI removes it now.
  static void close(MsgBox &box);

  void hide() override;
};
}  // namespace XN
