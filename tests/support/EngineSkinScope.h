#pragma once
// The engine's GUI skin from the build's archive as the GUI's skin while it lives: the archive
// is added and the default skin loaded (ok tells both worked); the end puts the GUI's skin back,
// drops the skin, panels and pictures it loaded and removes the archive.
#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "file/PakSet.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkinPtr.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "image/ImagePtr.h"
#include "support/TestPaths.h"

namespace XNTest {
class EngineSkinScope {
 public:
  EngineSkinScope() : added_(XN::Paks.addTry(Name(EnginePak))) {
    if (!added_) return;
    skin_ = XN::GuiSkinPtr(XN::GuiClass::DefaultSkinID());
    before_ = XN::GUI.skin;
    XN::GUI.skin = skin_;
  }
  ~EngineSkinScope() {
    if (!added_) return;
    XN::GUI.skin = before_;
    skin_.clear();
    before_.clear();
    XN::D.clip(nullptr);
    XN::GuiSkins.delayRemoveNow();
    XN::Panels.delayRemoveNow();
    XN::PanelImages.delayRemoveNow();
    XN::ImageCache.delayRemoveNow();
    EXPECT_TRUE(XN::Paks.remove(Name(EnginePak)));
  }
  EngineSkinScope(const EngineSkinScope &) = delete;
  EngineSkinScope &operator=(const EngineSkinScope &) = delete;

  bool ok() const { return added_ && skin_.get(); }
  const XN::GuiSkinPtr &skin() const { return skin_; }

 private:
  bool added_;
  XN::GuiSkinPtr skin_, before_;
};
}  // namespace XNTest
