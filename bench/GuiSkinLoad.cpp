// Loading the engine's GUI skin from the build's "Bin/Engine.pak" through its cache, with its
// font, text styles, panels, panel images and pictures, on the memory image device (every
// element removed again after each load), next to reading the bytes of the same archive entries alone
// (every "Gui" entry and the skin's). Goal: the load within 3 times the reading.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchPaths.h"
#include "file/File.h"
#include "file/Pak.h"
#include "file/PakSet.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "image/ImageDevice.h"
#include "image/ImagePtr.h"
#include "image/MemoryImageDevice.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
void RemoveLoaded() {
  GuiSkins.delayRemoveNow();
  Panels.delayRemoveNow();
  PanelImages.delayRemoveNow();
  ImageCache.delayRemoveNow();
  TextStyles.delayRemoveNow();
  Fonts.delayRemoveNow();
}

// The archive added and the memory image device installed once (the fonts' pages, panel images
// and pictures are made on it).
void Prepare() {
  static MemoryImageDevice images;
  static const Bool ready = [] {
    ImageDeviceUse(&images);
    return Paks.addTry(Str(XNBench::BenchEnginePak()));
  }();
  if (!ready) std::abort();
}

void BM_LoadEngineSkin(benchmark::State &state) {
  Prepare();
  for (auto _ : state) {
    {
      GuiSkinPtr skin(GuiClass::DefaultSkinID());
      benchmark::DoNotOptimize(skin->window.buttons[2].image.get());
    }
    RemoveLoaded();
  }
}
BENCHMARK(BM_LoadEngineSkin)->Unit(benchmark::kMillisecond);

void BM_ReadSkinEntriesBytes(benchmark::State &state) {
  Prepare();
  Pak pak;
  if (!pak.load(Str(XNBench::BenchEnginePak()))) std::abort();
  std::vector<const PakFile *> entries;
  Char skin_name[UID::FileNameLength + 1];
  GuiClass::DefaultSkinID().fileName(skin_name);
  for (Int i = 0; i < pak.entries(); i++) {
    const Str name = pak.fullName(i);
    if (pak.entry(i).data_size && (StartsPath(name, u"Gui") || Compare(name, skin_name) == 0)) entries.push_back(&pak.entry(i));
  }
  std::vector<Byte> bytes;
  for (auto _ : state) {
    for (const PakFile *entry : entries) {
      File f;
      if (!f.readEntry(*entry, pak)) std::abort();
      bytes.resize(size_t(f.size()));
      f.get(bytes.data(), Int(bytes.size()));
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.counters["entries"] = Flt(entries.size());
}
BENCHMARK(BM_ReadSkinEntriesBytes)->Unit(benchmark::kMillisecond);
}  // namespace
