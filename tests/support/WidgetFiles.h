#pragma once
// The checks every widget's file form shares: its saved bytes load back into another widget,
// no shorter piece of them loads, and a version above the written one leaves the widget
// deleted (GO_NONE).
#include <gtest/gtest.h>

#include "file/File.h"
#include "support/ByteWriter.h"
#include "support/GuiObjBlockBytes.h"

namespace XNTest {
template <typename W> bool LoadWidget(W &w, const Bytes &bytes) {
  XN::File f(bytes.data(), XN::Int(bytes.size()));
  return w.load(f, XN::Str());
}

template <typename W> void CheckSavedForm(const W &saved, W &loaded, XN::UInt later_version) {
  const Bytes bytes = Written([&](XN::File &f) { return saved.save(f, XN::Str()); });
  ASSERT_TRUE(LoadWidget(loaded, bytes));
  EXPECT_EQ(loaded.type, saved.type);
  EXPECT_EQ(loaded.rect.max.x, saved.rect.max.x);
  EXPECT_EQ(CutFilesAccepted(bytes, [](XN::File &f) {
              W t;
              return t.load(f, XN::Str());
            }),
            0);
  W later;
  ByteWriter w = GuiObjBlockBytes().varuint(later_version);
  w.b.resize(w.b.size() + 64, 0);
  EXPECT_FALSE(LoadWidget(later, w.b));
  EXPECT_EQ(later.type, XN::GO_NONE);
}
}  // namespace XNTest
