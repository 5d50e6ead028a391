// The "PathMesh" record of a path mesh (game/PathMesh.h).
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>

#include "file/File.h"
#include "game/PathBuild.h"
#include "game/PathHeightfield.h"
#include "game/PathMesh.h"
#include "game/PathMeshData.h"

namespace XN {
namespace {
// Int32 n then n bytes into bytes; false for a negative n or one past the end.
Bool ReadPathBytes(File &f, Mems<Byte> &bytes) {
  const Int n = f.getInt();
  if (!f.ok() || n < 0 || n > f.left()) return false;
  bytes.setNum(n);
  return f.get(bytes.data(), n);
}

void WritePathBytes(File &f, const Mems<Byte> &bytes) {
  f.putInt(bytes.elms());
  f.put(bytes.data(), bytes.elms());
}

// The base tile again from the heightfield alone, for tile data that does not fit this build:
// the cell from the bounds, the agent values that give the heightfield's walkable values in
// cells (radius from the border, which is the radius in cells plus 3).
Bool RebuildPathTileFromHeightfield(PathMeshData &d) {
  d.tile_data.del();
  if (!d.heightfield_packed.elms()) return false;
  d.heightfield = UnpackPathHeightfield(d.heightfield_packed);
  if (!d.heightfield) return false;
  d.heightfield_packed.del();
  const rcCompactHeightfield &chf = *d.heightfield;
  const Dbl border = Dbl(chf.borderSize) * chf.cs, area = Dbl(chf.width - 2 * chf.borderSize) * chf.cs;
  const Dbl x = std::floor((chf.bmin[0] + border) / area + 0.5), y = std::floor((chf.bmin[2] + border) / area + 0.5);
  if (!(std::fabs(x) < 0x40000000 && std::fabs(y) < 0x40000000)) return false;
  d.x = Int(x);
  d.y = Int(y);
  const Flt radius = chf.borderSize > 3 ? (chf.borderSize - 3.5f) * chf.cs : 0;
  const Flt height = chf.walkableHeight > 0 ? (chf.walkableHeight - 0.5f) * chf.ch : 0;
  const Flt climb = (chf.walkableClimb + 0.5f) * chf.ch;
  return BuildPathTile(d, nullptr, 0, radius, height, climb);
}
}  // namespace

Bool PathMesh::save(File &f) const {
  const PathMeshData &d = *data_;
  f.putVarUInt(0);
  WritePathBytes(f, d.tile_data);
  if (d.tile_data.elms()) {
    if (d.heightfield_packed.elms() || !d.heightfield)
      WritePathBytes(f, d.heightfield_packed);
    else {
      Mems<Byte> packed;
      SetChfCompressed(*d.heightfield, packed);
      WritePathBytes(f, packed);
    }
  }
  return f.ok();
}

Bool PathMesh::load(File &f) {
  del();
  PathMeshData &d = *data_;
  Bool ok = f.getVarUInt() == 0 && f.ok() && ReadPathBytes(f, d.tile_data);
  if (ok && d.tile_data.elms()) {
    ok = ReadPathBytes(f, d.heightfield_packed);
    if (ok && PathTileFits(d.tile_data.data(), d.tile_data.elms())) {
      dtMeshHeader header;
      std::memcpy(&header, d.tile_data.data(), sizeof(header));
      d.x = header.x;
      d.y = header.y;
    } else if (ok)
      ok = RebuildPathTileFromHeightfield(d);
  }
  if (!ok) del();
  return ok;
}
}  // namespace XN
