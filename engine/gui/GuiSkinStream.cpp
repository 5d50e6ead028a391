/*
 * Checks record versions and resolves the kept reference names.
 */
#include "gui/GuiSkinStream.h"

namespace XN {
Bool GuiSkinReader::version(UInt newest, UInt *read) {
  const UInt version = f_.getVarUInt();
  if (read) *read = version;
  return f_.ok() && version <= newest;
}

Bool GuiSkinReader::resolve(CChar *path) {
  if (!f_.ok()) return false;
  // Each p.ptr points into the record being read, which must not move before this.
  for (const Pending &p : pending_) p.require(p.ptr, p.name, path);
  pending_.clear();
  return true;
}
}  // namespace XN
