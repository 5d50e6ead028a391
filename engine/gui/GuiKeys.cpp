/*
 * Holds two key tables and picks one by program: in the editor both accessors return the same
 * table, elsewhere GuiKeys returns the tutorial's.
 */
#include "gui/GuiKeys.h"

#include "base/Variant.h"

namespace XN {
namespace {
constexpr GuiKeyNumbers TutorialGuiKeys{28, 15, 203, 205, 200, 208, 1, 234, 199, 207, 201, 209, 30, 42, 42, 54, 56, 221, 229, 14, 211, 60, 62},
    EditorGuiKeys{13, 9, 37, 39, 38, 40, 27, 166, 36, 35, 33, 34, 65, 16, 160, 161, 164, 93, 170, 8, 46, 113, 115};
}  // namespace

const GuiKeyNumbers &GuiKeys() { return EditorBuild() ? EditorGuiKeys : TutorialGuiKeys; }
const GuiKeyNumbers &GuiVirtualKeys() { return EditorGuiKeys; }
}  // namespace XN
