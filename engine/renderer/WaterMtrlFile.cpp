// Water material files (the layout is in WaterMtrl.h) and the "Water Material" cache.
#include "cache/GlobalCaches.h"
#include "file/CheckedRead.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "platform/PathSplit.h"
#include "renderer/WaterMtrl.h"

namespace XN {
namespace {
// load accepts this number alone, so a change to the fields written by save needs a new value
// here.
constexpr UInt WaterMtrlVersion = 0;

Bool LoadWaterMtrl(WaterMtrl &m, const Str &name) { return m.load(name); }
}  // namespace

// The priority sets this cache's place among the static initialisers of all source files, an order
// the language otherwise leaves open.
__attribute__((init_priority(InitCache(CACHE_WATER_MATERIAL)))) Cache<WaterMtrl> WaterMtrls =
    GlobalCache<WaterMtrl>(CACHE_WATER_MATERIAL, LoadWaterMtrl);

// Everything is read into a temporary and chained through ok: after the first failed read nothing
// more is taken from the file, and a partly read material never reaches this object.
Bool WaterMtrl::load(File &f, CChar *path) {
  WaterMtrl read;
  Str color, normal, reflection;
  Bool ok = f.getVarUInt() == WaterMtrlVersion && f.ok();
  for (Flt WaterMtrl::*field : FloatFields) ok = ok && ReadFinite(f, read.*field);
  for (Vec WaterMtrl::*field : VecFields) ok = ok && ReadFinite(f, read.*field);
  ok = ok && ReadWholeStr32(f, color) && ReadWholeStr32(f, normal) && ReadWholeStr32(f, reflection);
  // Runs on both outcomes, so a failed load leaves a reset material and not the previous one.
  reset();
  if (!ok) return false;
  // Images are requested only once the whole file has been read; an empty name leaves its map
  // unset.
  if (color.length()) read.colorMap(ImagePtr().get(color, path));
  if (normal.length()) read.normalMap.get(normal, path);
  if (reflection.length()) read.reflectionMap.get(reflection, path);
  *this = read;
  return true;
}

Bool WaterMtrl::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset();
  return false;
}

// The order of fields and image names must stay the one load reads, since nothing in the file
// labels them.
Bool WaterMtrl::save(File &f, CChar *path) const {
  f.putVarUInt(WaterMtrlVersion);
  for (Flt WaterMtrl::*field : FloatFields) f.put(this->*field);
  for (Vec WaterMtrl::*field : VecFields) f.put(this->*field);
  for (const ImagePtr *image : {&colorMap_, &normalMap, &reflectionMap}) f.putStr32(Str(*image ? image->name(path) : nullptr));
  return f.ok();
}

Bool WaterMtrl::save(const Str &name) const {
  Str path = PathParent(name);
  return SaveFile(name, [&](File &file) { return save(file, path); });
}
}  // namespace XN
