// SystemPath over the freedesktop.org folders.
#include "base/Variant.h"
#include "platform/Shell.h"
#include "platform/XdgFolders.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// The folder of a kind in the tutorial's numbering (1..11).
Str8 TutorialSystemPath(Int kind) {
  switch (kind) {
    case 1: return XdgUserDir("XDG_DESKTOP_DIR", "Desktop");
    case 2: return "/opt";
    case 3:
    case 4: {
      Str8 data = XdgDataHome();
      if (data.length()) data += "/applications";
      return data;
    }
    case 5: {
      Str8 config = XdgConfigHome();
      if (config.length()) config += "/autostart";
      return config;
    }
    case 7: return XdgUserDir("XDG_DOCUMENTS_DIR", "Documents");
    case 8: {
      Str8 data = XdgDataHome();
      if (data.length()) return data;
      Str8 documents = TutorialSystemPath(7);
      if (documents.length()) documents += "/My Games";
      return documents;
    }
    case 9:
    case 10: return XdgDataHome();
    case 11: return "/var/lib";
  }
  return Str8();  // 6 favourites and anything outside 1..11
}

// The editor's kinds 1..12 in the tutorial's numbering; 0 for none (7, OneDrive, among them).
Int TutorialKind(Int editor_kind) {
  constexpr Int map[13] = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11};
  return editor_kind >= 1 && editor_kind <= 12 ? map[editor_kind] : 0;
}
}  // namespace

Str SystemPath(Int kind) { return FromUTF8(TutorialSystemPath(EditorBuild() ? TutorialKind(kind) : kind)); }
}  // namespace XN
