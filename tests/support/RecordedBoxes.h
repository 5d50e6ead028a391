#pragma once
// Records the system message boxes shown while it lives: installs a recording box and makes the
// display visible to the box test, restoring both afterwards.
#include <string>
#include <vector>

#include "application/SystemMessageBox.h"
#include "support/ScopedEnvironment.h"

namespace XNTest {
struct RecordedBox {
  std::u16string title, text;
  bool error;
};

class RecordedBoxes {
 public:
  RecordedBoxes() : previous_(XN::SetSystemMessageBox(Record)) {
    env_.set("DISPLAY", ":0");
    env_.set("XN_NO_MESSAGEBOX", nullptr);
    env_.set("SDL_VIDEODRIVER", nullptr);
    Shown().clear();
  }
  ~RecordedBoxes() { XN::SetSystemMessageBox(previous_); }
  RecordedBoxes(const RecordedBoxes &) = delete;
  RecordedBoxes &operator=(const RecordedBoxes &) = delete;

  // The boxes shown so far; clear() forgets them.
  const std::vector<RecordedBox> &shown() const { return Shown(); }
  void clear() { Shown().clear(); }

 private:
  static std::vector<RecordedBox> &Shown() {
    static std::vector<RecordedBox> shown;
    return shown;
  }
  static XN::Int Record(XN::CChar *title, XN::CChar *text, XN::Bool error) {
    Shown().push_back({title, text, error});
    return 0;
  }

  ScopedEnvironment env_;
  XN::MessageBoxFunc previous_;
};
}  // namespace XNTest
