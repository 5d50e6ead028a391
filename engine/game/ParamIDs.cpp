/*
 * Packs UIDs into text units and unpacks them again.
 */
#include "game/ParamIDs.h"

#include "string/DataText.h"

namespace XN {
UID ParamIDAt(const Str &text, Int i) {
  UID id;
  CChar *units = static_cast<CChar *>(text) + Long(i) * ParamIDUnits;
  for (Int u = 0; u < ParamIDUnits; u++) {
    // Low byte first: unit 0x0201 gives bytes 0x01 and 0x02.
    id.b[2 * u] = Byte(units[u]);
    id.b[2 * u + 1] = Byte(units[u] >> 8);
  }
  return id;
}

Str ParamIDsText(const UID *ids, Int count) { return DataToStr(ids, Int(Long(count) * Int(sizeof(UID)))); }
}  // namespace XN
