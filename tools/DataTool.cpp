// The data tool, run by the build: writes the programs' data that the engine makes itself into
// the build's data folder.
//
//   xn_data_tool DATA_FOLDER
//
// Steps: the engine font ("Gui/Font.font", rendered from an installed face over FreeType on the
// memory image device) and the text style naming it ("Gui/Text.txds"). Running it again writes
// the same bytes. Exit status 0 on success; 1 with the failed step on stderr.
#include <cstdio>

#include "file/DataPath.h"
#include "file/FileChange.h"
#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
Bool EngineFontStep(const Str &data) {
  Font font;
  if (!font.create(EngineFontParams())) return false;
  CreateFolders(data + u"Gui");  // false when it is there already: the save tells
  if (!font.save(data + u"Gui/Font.font")) return false;
  TextStyle style;
  style.font = data + u"Gui/Font.font";  // through the font cache, so the style names it
  Bool saved = style.save(data + u"Gui/Text.txds");
  style.font = nullptr;
  Fonts.del();
  return saved;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xn_data_tool DATA_FOLDER\n");
    return 2;
  }
  Str data = FromUTF8(argv[1]);
  data.tailSlash(true);
  MemoryImageDevice images;
  ImageDeviceUse(&images);
  Int status = 0;
  if (!EngineFontStep(data)) {
    std::fprintf(stderr, "xn_data_tool: the engine font was not written\n");
    status = 1;
  }
  ImageDeviceUse(nullptr);
  return status;
}
