#pragma once
// The saved GuiObj block the widget loaders' tests start their bytes with: a shown object over
// GuiBlockArea without a description.
#include "geometry/Rect.h"
#include "gui/GuiObjBlock.h"
#include "string/Str.h"
#include "support/ByteWriter.h"

namespace XNTest {
inline const XN::Rect GuiBlockArea(XN::Vec2(-0.5f, -0.25f), XN::Vec2(0.5f, 0.25f));

inline ByteWriter GuiObjBlockBytes() {
  ByteWriter w;
  w.bytes(Written([](XN::File &f) { return XN::SaveGuiObjBlock(f, true, false, GuiBlockArea, XN::Str()); }));
  return w;
}
}  // namespace XNTest
