/*
 * Gathers a list of files under the data folder and packs them into one LZ4 archive. The shader
 * folder is scanned, while the other names come from constants and name tables, so a new shader is
 * picked up by itself but other files must be added to a list. Each name passes through one check
 * that also fills the pack records, and the archive is made only when the whole list was found.
 */
#include "EnginePak.h"

#include <cstdio>
#include <span>

#include "EngineSkin.h"
#include "GuiDemoLayout.h"
#include "GuiPictures.h"
#include "PanelImages.h"
#include "file/FindFile.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "file/Compress.h"
#include "memory/Memb.h"
#include "mesh/Fur.h"
#include "memory/Memp.h"
#include "renderer/AntiAliasTables.h"
#include "file/FileChange.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"
#include "string/Utf8.h"

using namespace XN;

namespace {
// Lists of the data tool's file names.
using NameList = std::span<const CChar *const>;
// Adds the data folder's file name (relative, '/' separated) to records; false when it is
// missing.
Bool EnginePakAdd(Memb<PakFileData> &records, const Str &data, const Str &name) {
  FileInfo info;
  // A folder of that name counts as missing too.
  if (!info.get(data + name) || info.type != FILE_KIND_FILE) {
    std::fprintf(stderr, "xn_data_tool: \"%s\" is missing\n", static_cast<CChar8 *>(UTF8(data + name)));
    return false;
  }
  PakFileData &record = records.New();
  record.name = name;
  // The entry keeps the relative name, while the bytes are read from the full path.
  record.data_name = data + name;
  return true;
}
}  // namespace

Bool EnginePakStep(const Str &data, const Str &pak) {
  Memb<PakFileData> records;
  Int shaders = 0;
  for (FindFile find(data + u"Shader/GL"); find.next();)
    if (find.type == FILE_KIND_FILE && Compare(find.name, u"placeholders.txt") != 0) {
      EnginePakAdd(records, data, Str(u"Shader/GL/") + find.name);
      shaders++;
    }
  if (!shaders) std::fprintf(stderr, "xn_data_tool: no shader files in \"%s\"\n", static_cast<CChar8 *>(UTF8(data + u"Shader/GL")));
  // Without shaders the step fails, but the names below are still checked.
  Bool found = shaders > 0;
  // The &= does not short-circuit, so one run reports every missing file, not just the first.
  for (CChar *name : {u"Gfx/Fx/color palette.gfx", MlaaAreaTable.name, SmaaAreaTable.name, SmaaSearchTable.name, u"Gui/Font.font", u"Gui/Text.txds", GuiDemoLayoutName}) found &= EnginePakAdd(records, data, name);
  for (Int i = 0; i < FurLayers; i++) found &= EnginePakAdd(records, data, FurImageName(i));
  for (const auto &names : {NameList(PanelImageNames), NameList(GuiPictureNames), NameList(EngineSkinNames)})
    for (CChar *name : names) found &= EnginePakAdd(records, data, name);
  // Returns before the archive is touched, so an incomplete set of files never replaces an earlier
  // one.
  if (!found) return false;
  CreateFolders(PathParent(pak));
  Pak made;
  Str error;
  if (made.create(Memp<PakFileData>(records), pak, 0, nullptr, COMPRESS_LZ4, 0, &error, nullptr)) return true;
  std::fprintf(stderr, "xn_data_tool: %s\n", static_cast<CChar8 *>(UTF8(error)));
  return false;
}
