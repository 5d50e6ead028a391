/*
 * Keeps the requested refresh settings of two location providers and one further sensor in
 * file-level state, and passes on the motion vectors that VR holds. The location readers share one
 * lookup; the setters touch only the interval and background flag, so the position values stay as
 * initialised.
 */
#include "input/Sensors.h"

#include <cmath>

#include "graphics/VR.h"

namespace XN {
namespace {
// Interval changes no larger than this count as none: going from 0.5 to 0.50002 keeps 0.5.
constexpr Flt SensorEps = 3.5e-5f;

struct Location {
  Bool background = false;
  Dbl latitude = 0, longitude = 0;
  Flt altitude = 0, accuracy = 0, speed = 0;
  DateTime time;
  Flt interval = -1;
};
Location Locations[2];
Flt SensorIntervalValue = -1;
// Stands in for an index out of range, whose interval therefore reads -1, off, and not 0.
const Location NoLocation;

const Location &LocationOf(Int provider) {
  return provider >= 0 && provider < 2 ? Locations[provider] : NoLocation;
}
}  // namespace

const Vec &DeviceMotion1() { return VR.motion(0); }
const Vec &DeviceMotion2() { return VR.motion(1); }
const Vec &DeviceMotion3() { return VR.motion(2); }

Bool LocationBackground(Int provider) { return LocationOf(provider).background; }
Dbl LocationLatitude(Int provider) { return LocationOf(provider).latitude; }
Dbl LocationLongitude(Int provider) { return LocationOf(provider).longitude; }
Flt LocationAltitude(Int provider) { return LocationOf(provider).altitude; }
Flt LocationAccuracy(Int provider) { return LocationOf(provider).accuracy; }
Flt LocationSpeed(Int provider) { return LocationOf(provider).speed; }
DateTime LocationTime(Int provider) { return LocationOf(provider).time; }
Flt LocationInterval(Int provider) { return LocationOf(provider).interval; }

void LocationRefresh(Flt interval, Byte provider, Bool background) {
  if (provider >= 2) return;
  Location &l = Locations[provider];
  // Raising negatives to 0 keeps a refresh request from storing -1, which means off; only
  // LocationDisable sets that.
  if (interval < 0) interval = 0;
  if (std::fabs(l.interval - interval) > SensorEps || l.background != background) {
    l.interval = interval;
    l.background = background;
  }
}

void LocationDisable(Byte provider) {
  // Adding 1 measures the distance from -1, so a provider already off is left alone. The
  // background flag survives disabling.
  if (provider < 2 && std::fabs(Locations[provider].interval + 1) > SensorEps) Locations[provider].interval = -1;
}

void SensorRefresh(Flt interval) {
  if (interval < 0) interval = 0;
  if (std::fabs(SensorIntervalValue - interval) > SensorEps) SensorIntervalValue = interval;
}

void SensorDisable() {
  if (std::fabs(SensorIntervalValue + 1) > SensorEps) SensorIntervalValue = -1;
}

Flt SensorInterval() { return SensorIntervalValue; }
}  // namespace XN
