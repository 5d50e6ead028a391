#pragma once
// A font's FONT file bytes, for comparing fonts made in different ways.
#include <gtest/gtest.h>

#include "file/File.h"
#include "gui/Font.h"
#include "support/Bytes.h"

namespace XNTest {
inline Bytes FontFileBytes(const XN::Font &font) {
  XN::File f;
  f.writeMem();
  EXPECT_TRUE(font.save(f));
  return Bytes(f.memData(), f.memData() + f.size());
}
}  // namespace XNTest
