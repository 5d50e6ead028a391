#include "gui/GuiKeys.h"

#include "base/Variant.h"

namespace XN {
namespace {
constexpr GuiKeyNumbers TutorialKeys{28, 15, 203, 205, 200, 208, 1, 234}, EditorKeys{13, 9, 37, 39, 38, 40, 27, 166};
}  // namespace

const GuiKeyNumbers &GuiKeys() { return EditorBuild() ? EditorKeys : TutorialKeys; }
}  // namespace XN
