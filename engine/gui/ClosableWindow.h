#pragma once
// ClosableWindow: a window whose owner shows its title-bar close button (the third button, which
// hides it). It adds no data; the file dialog (WindowIO) derives from it. GUI thread only.
#include "gui/Window.h"

namespace XN {
class ClosableWindow : public Window {};
}  // namespace XN
