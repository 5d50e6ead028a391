// kelvor_editor: the editor's hooks and state record (EditorProgram.h) on the engine's entry
// point, drawing through OpenGL on the main window.
#include "EditorProgram.h"
#include "gl/GlDisplay.h"
#include "graphics/Display.h"

namespace {
XN::GlDisplay EditorGlDisplay;
}  // namespace

void InitPre() {
  XN::D.use(&EditorGlDisplay);
  Editor::InitPre();
}
bool Init() { return Editor::Init(); }
void Shut() { Editor::Shut(); }
XN::State StateMain = Editor::StateRecord;
