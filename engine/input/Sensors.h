#pragma once
// Sensor values the programs may read: three device-motion vectors (the head-mounted display
// front-end's, graphics/VR.h: its motion sensors each frame while one is connected, zero
// otherwise) and, for each
// of two location providers (0 and 1), a position record that nothing on this platform fills,
// so it reads zero. The refresh intervals the programs ask for are stored (-1 is off, the state
// at start); no provider is started by them. Main thread only.
#include "base/Types.h"
#include "math/Vec.h"
#include "platform/DateTime.h"

namespace XN {
// The motion vectors.
const Vec &DeviceMotion1();
const Vec &DeviceMotion2();
const Vec &DeviceMotion3();

// The location of a provider (0 or 1; any other index reads zero).
Bool LocationBackground(Int provider);
Dbl LocationLatitude(Int provider);
Dbl LocationLongitude(Int provider);
Flt LocationAltitude(Int provider);
Flt LocationAccuracy(Int provider);
Flt LocationSpeed(Int provider);
DateTime LocationTime(Int provider);
// The provider's refresh interval in seconds (-1 off) and whether it runs in the background.
Flt LocationInterval(Int provider);

// Stores the interval (negative becomes 0) and the background flag when either changed;
// nothing for a provider other than 0 and 1.
void LocationRefresh(Flt interval, Byte provider, Bool background = false);
// The provider's interval becomes -1 (off).
void LocationDisable(Byte provider);
// The same for the third sensor's interval, without a background flag.
void SensorRefresh(Flt interval);
void SensorDisable();
Flt SensorInterval();
}  // namespace XN
