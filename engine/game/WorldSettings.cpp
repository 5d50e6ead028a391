/*
 * Keeps a world's sizes within their ranges and moves the record to and from a file. Changes go
 * through clamping setters that return the record, so calls chain, while loading writes the fields
 * directly once everything has been read. The versions taking a file name wrap the stream ones and
 * pass on the file's folder, against which the environment's name is stored and looked up.
 */
#include "game/WorldSettings.h"

#include "file/File.h"
#include "file/FileCopy.h"
#include "game/HeightmapResolution.h"
#include "math/VecCompare.h"
#include "string/Concat.h"
#include "string/NumberText.h"
#include "string/PathFolders.h"

namespace XN {
namespace {
Int ClampPathRes(Int res) { return res < 1 ? 1 : res > 64 ? 64 : res; }

// The folder part of a file name, with its trailing separator ('a/b/Settings' gives 'a/b/').
Str SettingsFolder(const Str &name) {
  // A bare 'Settings' has no separator, so end runs down to 0 and the folder is empty.
  Int end = name.length();
  while (end > 0 && !PathSeparator(name[end - 1])) end--;
  Str folder = name;
  return folder.clip(end);
}
}  // namespace

WorldSettings &WorldSettings::reset() {
  environment_ = nullptr;
  area_size_ = 32;
  hm_res_ = 65;
  path_res_ = 32;
  return *this;
}

WorldSettings &WorldSettings::areaSize(Flt size) {
  // Written this way round, a NaN size fails the comparison and becomes MinAreaSize.
  area_size_ = size > MinAreaSize ? size : MinAreaSize;
  return *this;
}

WorldSettings &WorldSettings::hmRes(Int res) {
  // The heightmap rule for every request from 2 up; below that this record keeps 2.
  hm_res_ = res < 2 ? 2 : HeightmapResolution(res);
  return *this;
}

WorldSettings &WorldSettings::pathRes(Int res) {
  path_res_ = ClampPathRes(res);
  return *this;
}

WorldSettings &WorldSettings::upscale() {
  areaSize(area_size_ * 2);
  // Passes the doubled cell count, one less than the resolution: 65 gives 128, which the setter
  // turns into 129.
  hmRes(2 * hm_res_ - 2);
  return pathRes(2 * path_res_);
}

WorldSettings &WorldSettings::downscale() {
  areaSize(area_size_ * 0.5f);
  // 65 gives 32 and so 33, while 2 gives 0 and stays 2. At such a limit the area size still
  // halves, so upscale does not restore the old record.
  hmRes((hm_res_ - 1) / 2);
  return pathRes(path_res_ / 2);
}

WorldSettings &WorldSettings::environment(const Str &name, const Str &path) {
  environment_.require(name, path);
  return *this;
}

Str WorldSettings::environmentName(const Str &path) const { return environment_ ? Str(environment_.name(path)) : Str(); }

Bool WorldSettings::operator==(const WorldSettings &s) const {
  return Equal(area_size_, s.area_size_) && hm_res_ == s.hm_res_ && path_res_ == s.path_res_;
}

Str WorldSettings::asText() const {
  return Str("Area Size: ") + TextDbl(area_size_, 3) + "\nHeightmap Resolution: " + (hm_res_ - 1) + "\n2D Path Resolution: " + path_res_;
}

Bool WorldSettings::save(File &f, const Str &path) const {
  f.putVarUInt(1);
  f.put(area_size_);
  f.putInt(hm_res_).putInt(path_res_);
  f.putStr32(environmentName(path));
  return f.ok();
}

Bool WorldSettings::load(File &f, const Str &path) {
  reset();
  UInt version = f.getVarUInt();
  // Version 0 ends after the path resolution; its name stays empty and the environment stays as
  // reset left it.
  if (version <= 1) {
    Flt size = 0;
    f.get(size);
    Int hm = f.getInt(), pr = f.getInt();
    Bool ok = f.ok();
    Str name;
    if (ok && version == 1) {
      // The stored length is checked against the bytes present before anything is read.
      Long at = f.pos();
      UInt word = f.getUInt();
      // The top bit selects two bytes per character and the rest is the count: 0x80000005 means 10
      // bytes. Long holds the largest count doubled without overflow.
      Long bytes = Long(word & 0x7FFFFFFFu) * ((word >> 31) ? 2 : 1);
      // Goes back to the length word, because getStr32 reads it again itself.
      ok = f.ok() && bytes <= f.left() && f.pos(at);
      if (ok) f.getStr32(name);
      ok = ok && f.ok();
    }
    if (ok) {
      area_size_ = size;
      hm_res_ = hm;
      path_res_ = pr;
      if (name.length()) environment(name, path);
      return true;
    }
  }
  reset();
  return false;
}

Bool WorldSettings::save(const Str &name) const {
  File data;
  // The record is built in memory first, so a failure here leaves the disk untouched; the rewind
  // lets the copy start at the first byte.
  if (!data.writeMem() || !save(data, SettingsFolder(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool WorldSettings::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, SettingsFolder(name));
  // An unreadable file also leaves the defaults, as a failed stream load does.
  reset();
  return false;
}
}  // namespace XN
