#pragma once
// PathSettings: the values a path mesh is built with (area size, agent radius, height and climb,
// walkable slope, cell size and height). A plain value owning nothing; any thread.
//
// Every setter keeps its limit, and loading passes the stored values through the setters, so a
// record never holds a value the build cannot use: area size at least 3.5e-5, agent radius,
// height and climb at least 0, slope within 0..pi/2, cell size and height at least 0.001 (a
// value that is not a number becomes the lower limit).
//
// Record, little-endian: version (variable-length unsigned, 0), then the seven values as 32-bit
// floats in the order of the getters below: 29 bytes. Another version, a short read or a value
// that is not finite (infinite or not a number) resets the record to its defaults and gives false.
#include "base/Types.h"

namespace XN {
class File;

class PathSettings {
 public:
  Flt areaSize() const { return area_size_; }
  Flt agentRadius() const { return agent_radius_; }
  Flt agentHeight() const { return agent_height_; }
  Flt maxClimb() const { return max_climb_; }
  Flt maxSlope() const { return max_slope_; }  // radians
  Flt cellSize() const { return cell_size_; }
  Flt cellHeight() const { return cell_height_; }

  // 32, 0.33, 2, 0.7, pi/4, 1/3, 0.1.
  PathSettings &reset();

  PathSettings &areaSize(Flt size);
  PathSettings &agentRadius(Flt radius);
  PathSettings &agentHeight(Flt height);
  PathSettings &maxClimb(Flt climb);
  PathSettings &maxSlope(Flt slope);
  PathSettings &cellSize(Flt size);
  PathSettings &cellHeight(Flt height);

  // Each of the seven values within 3.5e-5.
  Bool operator==(const PathSettings &s) const;

  Bool save(File &f) const;  // the file's ok state
  Bool load(File &f);

 private:
  Flt area_size_ = 32, agent_radius_ = 0.33f, agent_height_ = 2, max_climb_ = 0.7f, max_slope_ = 0.7853982f,
      cell_size_ = 1.0f / 3, cell_height_ = 0.1f;
};
}  // namespace XN
