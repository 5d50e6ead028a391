#pragma once
// WorldSettings: the record of a world's area size, heightmap resolution, 2-D path resolution and
// environment, stored as the world folder's "Settings" file. The record owns one counted
// reference into the "Environment" cache (or none). One thread at a time; the cache calls take
// the cache's own lock.
//
// "Settings" file, little-endian: version (variable-length unsigned integer, written as 1), area
// size (f32), heightmap resolution (i32), 2-D path resolution (i32), and from version 1 on the
// environment's cache name relative to the file's folder (32-bit-length string, empty for none).
// Loading anything else (another version, a short file, a name running past the end) resets the
// record to its defaults and gives false. Stored values are taken as they are, as the world
// manager wrote them. Saving to a name writes a sibling "name@new" and renames it over name only
// when every byte was written, so a failed save keeps the previous file.
//
// An environment named in a loaded file or given to environment(name, path) that the cache cannot
// load stops the program in the cache.
#include "renderer/EnvironmentPtr.h"
#include "string/Str.h"

namespace XN {
class File;

class WorldSettings {
 public:
  static constexpr Flt MinAreaSize = 3.5e-5f;

  const EnvironmentPtr &environment() const { return environment_; }
  Flt areaSize() const { return area_size_; }
  Int hmRes() const { return hm_res_; }  // a power of two plus one, 2..129 (2 only from hmRes of 0..1)
  Int pathRes() const { return path_res_; }  // 1..64

  WorldSettings &reset();  // no environment, 32, 65, 32

  // Setters that keep the ranges: the area size never below MinAreaSize; the heightmap resolution
  // NearestPow2(clamp(res, 1, 129)) + 1 (0 and 1 give 2, 64 and 65 give 65); the path resolution
  // clamp(res, 1, 64).
  WorldSettings &areaSize(Flt size);
  WorldSettings &hmRes(Int res);
  WorldSettings &pathRes(Int res);

  // Twice (half) the area size with twice (half) the heightmap and path cells, through the
  // setters: (32, 65, 32) down is (16, 33, 16) and up again (32, 65, 32).
  WorldSettings &upscale();
  WorldSettings &downscale();

  // The "Environment" cache element name, looked up under path (counted), in place of the held
  // one; and the held one's cache name relative to path (empty for none).
  WorldSettings &environment(const Str &name, const Str &path);
  Str environmentName(const Str &path) const;

  // Equal area sizes (engine float equality) and equal resolutions; the environment is not
  // compared.
  Bool operator==(const WorldSettings &s) const;

  // "Area Size: 32.000\nHeightmap Resolution: 64\n2D Path Resolution: 32" (the heightmap line
  // shows the resolution less one).
  Str asText() const;

  Bool save(File &f, const Str &path) const;
  Bool load(File &f, const Str &path);
  Bool save(const Str &name) const;
  Bool load(const Str &name);

 private:
  EnvironmentPtr environment_;
  Flt area_size_ = 32;
  Int hm_res_ = 65;
  Int path_res_ = 32;
};
}  // namespace XN
