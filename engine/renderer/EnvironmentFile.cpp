// "ENV\0" files (the layout is in Environment.h) and the "Environment" cache.
#include "cache/GlobalCaches.h"
#include "file/CheckedRead.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "platform/PathSplit.h"
#include "renderer/Environment.h"
#include "renderer/EnvironmentPtr.h"

namespace XN {
namespace {
// Written as a little-endian integer, the lowest byte 0x45 comes first, giving the bytes 45 4E 56
// 00.
constexpr UInt EnvironmentMagic = 0x00564E45;  // "ENV\0"
constexpr UInt BloomVersion = 1;

// The image slots in file order, and the names read for them until the whole file is read.
enum EnvImage { EI_LAYER0, EI_STARS = EI_LAYER0 + Environment::Clouds::Layers, EI_SKYBOX, EI_SUN, EI_NUM };

// Maps a slot number to its image: 0 to 3 are the cloud layers, 4 the stars, 5 the skybox, and
// whatever is left the sun. A slot added to the enum needs its own case here, or it would
// overwrite the sun's image.
ImagePtr &ImageSlot(Environment &e, Int slot) {
  if (slot < EI_STARS) return e.clouds.layers[slot - EI_LAYER0].image;
  return slot == EI_STARS ? e.sky.stars : slot == EI_SKYBOX ? e.sky.skybox : e.sun.image;
}

Bool GetBool(File &f) { return f.getByte() != 0; }

// Each sub-record reader starts from its defaults and gives whether its version is known and
// every byte was there.
Bool ReadAmbient(File &f, Environment::Ambient &a) {
  if (f.getVarUInt() != 0) return false;
  a.on = GetBool(f);
  return ReadFinite(f, a.color);
}

Bool ReadBloom(File &f, Environment::Bloom &b) {
  UInt ver = f.getVarUInt();
  // The version is tested before any field is read, because the layout of an unknown version
  // cannot be assumed.
  if (ver > BloomVersion) return false;
  b.on = GetBool(f), b.half = GetBool(f), b.maximum = GetBool(f);
  b.blurs = f.getByte();
  // The array's order is the file's order and must match the putPacked call in save.
  Flt values[4] = {b.originalWeight, b.scale, b.cut, b.contrast};
  if (!ReadFiniteFlts(f, values, 4)) return false;
  b.originalWeight = values[0], b.scale = values[1], b.cut = values[2], b.contrast = values[3];
  // A stored 0.3 becomes 0.6. Files of the current version skip this, as save writes the scale
  // unchanged.
  if (ver == 0) b.scale *= 2;  // the first version stored half the scale
  return true;
}

// Fills the layers' numbers directly but only notes their image names, so a file that fails later
// has caused no image lookups.
Bool ReadClouds(File &f, Environment::Clouds &c, Str *names) {
  if (f.getVarUInt() != 0) return false;
  c.on = GetBool(f);
  ReadFinite(f, c.scaleY);
  ReadFinite(f, c.maskContrast);
  for (Int i = 0; i < Environment::Clouds::Layers; i++) {
    Environment::CloudLayer &l = c.layers[i];
    ReadFinite(f, l.scale);
    ReadFinite(f, l.velocity);
    ReadFinite(f, l.color);
    // A name that cannot be read whole ends the reading at once, since the position of the
    // following fields depends on its length.
    if (!ReadWholeStr32(f, names[EI_LAYER0 + i])) return false;
  }
  // The results of the single float reads above are not tested one by one; this check answers for
  // them.
  return f.ok();
}

Bool ReadFog(File &f, Environment::Fog &g) {
  if (f.getVarUInt() != 0) return false;
  g.draw = GetBool(f), g.affectSky = GetBool(f);
  ReadFinite(f, g.density);
  return ReadFinite(f, g.color);
}

Bool ReadSky(File &f, Environment::Sky &s, Str *names) {
  if (f.getVarUInt() != 0) return false;
  s.on = GetBool(f);
  ReadFinite(f, s.frac);
  ReadFinite(f, s.densityExp);
  ReadFinite(f, s.horizonExp);
  ReadFinite(f, s.horizonColor);
  ReadFinite(f, s.skyColor);
  ReadFinite(f, s.starOrientation.x);
  ReadFinite(f, s.starOrientation.y);
  ReadFinite(f, s.starOrientation.z);
  // The stars come before the skybox, as in save; swapping them would exchange the two images
  // without any error.
  return ReadWholeStr32(f, names[EI_STARS]) && ReadWholeStr32(f, names[EI_SKYBOX]);
}

Bool ReadSun(File &f, Environment::Sun &s, Str *names) {
  if (f.getVarUInt() != 0) return false;
  s.draw = GetBool(f), s.blend = GetBool(f);
  s.glow = f.getByte();
  ReadFinite(f, s.size);
  ReadFinite(f, s.highlightFront);
  ReadFinite(f, s.highlightBack);
  ReadFinite(f, s.pos);
  ReadFinite(f, s.lightColor);
  ReadFinite(f, s.raysColor);
  ReadFinite(f, s.imageColor);
  return ReadWholeStr32(f, names[EI_SUN]);
}

// A missing image is written as an empty name, which keeps the field count fixed. On loading, an
// empty name leaves the slot without an image.
void PutName(File &f, const ImagePtr &image, CChar *path) { f.putStr32(Str(image ? image.name(path) : nullptr)); }

// Gives the cache a plain function to call, which also settles which overload of load is meant.
Bool LoadEnvironment(Environment &e, const Str &name) { return e.load(name); }
}  // namespace

// The order in which globals of different source files are constructed is otherwise unspecified,
// so the priority fixes this cache's place among them.
__attribute__((init_priority(InitCache(CACHE_ENVIRONMENT)))) Cache<Environment> Environments =
    GlobalCache<Environment>(CACHE_ENVIRONMENT, LoadEnvironment);

// Reads into a local record, checks it, and only then looks up the images and moves the result in.
// The readers run in file order, each starting where the previous one stopped, and the first
// failure skips the rest.
Bool Environment::load(File &f, CChar *path) {
  Environment read;
  Str names[EI_NUM];
  Bool ok = f.getUInt() == EnvironmentMagic && f.ok() && f.getVarUInt() == 0 && f.ok() && ReadAmbient(f, read.ambient) &&
            ReadBloom(f, read.bloom) && ReadClouds(f, read.clouds, names) && ReadFog(f, read.fog) && ReadSky(f, read.sky, names) &&
            ReadSun(f, read.sun, names) && f.ok();
  // Comes before the test so that a failure leaves defaults. On success it also releases the old
  // images before the new ones are looked up.
  reset();
  if (!ok) return false;
  for (Int slot = 0; slot < EI_NUM; slot++)
    if (names[slot].length()) ImageSlot(read, slot).require(names[slot], path);
  *this = std::move(read);
  return true;
}

Bool Environment::load(const Str &name) {
  File f;
  // The folder of the file is passed on, so image names stored relative to it are found.
  if (f.read(name)) return load(f, PathParent(name));
  // A file that cannot be opened leaves the same state as one that cannot be read: the defaults.
  reset();
  return false;
}

// Writes what the readers above expect, in the same order and widths. A change to a sub-record
// needs a new version number here and a reader that accepts it, or existing files would be
// misread.
Bool Environment::save(File &f, CChar *path) const {
  f.putUInt(EnvironmentMagic);
  f.putVarUInt(0);

  f.putVarUInt(0).putByte(ambient.on);
  f.put(ambient.color);

  f.putVarUInt(BloomVersion).putByte(bloom.on).putByte(bloom.half).putByte(bloom.maximum).putByte(bloom.blurs);
  f.putPacked(bloom.originalWeight, bloom.scale, bloom.cut, bloom.contrast);

  f.putVarUInt(0).putByte(clouds.on);
  f.putPacked(clouds.scaleY, clouds.maskContrast);
  for (const CloudLayer &l : clouds.layers) {
    f.put(l.scale);
    f.put(l.velocity);
    f.put(l.color);
    PutName(f, l.image, path);
  }

  f.putVarUInt(0).putByte(fog.draw).putByte(fog.affectSky);
  f.put(fog.density);
  f.put(fog.color);

  f.putVarUInt(0).putByte(sky.on);
  f.putPacked(sky.frac, sky.densityExp, sky.horizonExp);
  f.put(sky.horizonColor);
  f.put(sky.skyColor);
  f.put(sky.starOrientation.x), f.put(sky.starOrientation.y), f.put(sky.starOrientation.z);
  PutName(f, sky.stars, path);
  PutName(f, sky.skybox, path);

  f.putVarUInt(0).putByte(sun.draw).putByte(sun.blend).putByte(sun.glow);
  f.putPacked(sun.size, sun.highlightFront, sun.highlightBack);
  f.put(sun.pos), f.put(sun.lightColor), f.put(sun.raysColor);
  f.put(sun.imageColor);
  PutName(f, sun.image, path);
  // Write errors are not looked at along the way; this one check decides the result.
  return f.ok();
}

Bool Environment::save(const Str &name) const {
  // The folder comes from the final name, so the image names stay relative to the place where the
  // file ends up.
  Str path = PathParent(name);
  return SaveFile(name, [&](File &file) { return save(file, path); });
}
}  // namespace XN
