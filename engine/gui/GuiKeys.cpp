#include "gui/GuiKeys.h"

#include "base/Variant.h"

namespace XN {
namespace {
constexpr GuiKeyNumbers TutorialKeys{28, 15}, EditorKeys{13, 9};
}  // namespace

const GuiKeyNumbers &GuiKeys() { return EditorBuild() ? EditorKeys : TutorialKeys; }
}  // namespace XN
