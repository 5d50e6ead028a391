#include "game/PathSettings.h"

#include <algorithm>
#include <cmath>

#include "file/File.h"
#include "math/Constants.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
// value, or low when it is below low or not a number.
Flt PathAtLeast(Flt value, Flt low) { return value >= low ? value : low; }
}  // namespace

PathSettings &PathSettings::reset() { return *this = PathSettings(); }

PathSettings &PathSettings::areaSize(Flt size) {
  area_size_ = PathAtLeast(size, EPS);
  return *this;
}
PathSettings &PathSettings::agentRadius(Flt radius) {
  agent_radius_ = PathAtLeast(radius, 0);
  return *this;
}
PathSettings &PathSettings::agentHeight(Flt height) {
  agent_height_ = PathAtLeast(height, 0);
  return *this;
}
PathSettings &PathSettings::maxClimb(Flt climb) {
  max_climb_ = PathAtLeast(climb, 0);
  return *this;
}
PathSettings &PathSettings::maxSlope(Flt slope) {
  slope = PathAtLeast(slope, 0);
  max_slope_ = slope > PI_2 ? PI_2 : slope;
  return *this;
}
PathSettings &PathSettings::cellSize(Flt size) {
  cell_size_ = PathAtLeast(size, 0.001f);
  return *this;
}
PathSettings &PathSettings::cellHeight(Flt height) {
  cell_height_ = PathAtLeast(height, 0.001f);
  return *this;
}

Bool PathSettings::operator==(const PathSettings &s) const {
  return Equal(area_size_, s.area_size_) && Equal(agent_radius_, s.agent_radius_) && Equal(agent_height_, s.agent_height_) &&
         Equal(max_climb_, s.max_climb_) && Equal(max_slope_, s.max_slope_) && Equal(cell_size_, s.cell_size_) &&
         Equal(cell_height_, s.cell_height_);
}

Bool PathSettings::save(File &f) const {
  f.putVarUInt(0);
  for (Flt v : {area_size_, agent_radius_, agent_height_, max_climb_, max_slope_, cell_size_, cell_height_}) f.put(v);
  return f.ok();
}

Bool PathSettings::load(File &f) {
  Flt v[7];
  // An infinite value would pass the setters' limits but never compare equal to itself, so the
  // record would not survive a save and load: values from a file must be finite.
  if (f.getVarUInt() == 0 && f.get(v, Int(sizeof(v))) && f.ok() && std::all_of(v, v + 7, [](Flt x) { return std::isfinite(x); })) {
    areaSize(v[0]).agentRadius(v[1]).agentHeight(v[2]).maxClimb(v[3]).maxSlope(v[4]).cellSize(v[5]).cellHeight(v[6]);
    return true;
  }
  reset();
  return false;
}
}  // namespace XN
