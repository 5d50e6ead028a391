// kelvor_tutorial: the tutorial's hooks and state record (TutorialProgram.h) on the engine's
// entry point, drawing through OpenGL on the main window.
#include "TutorialProgram.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"

namespace {
XN::GlDisplay TutorialGlDisplay;
}  // namespace

void InitPre() {
  XN::D.use(&TutorialGlDisplay);
  Tutorial::Main::InitPre();
}
bool Init() { return Tutorial::Main::Init(); }
void Shut() { Tutorial::Main::Shut(); }
XN::State StateMain = Tutorial::Main::StateRecord;
