/*
 * Pairs mpg123_init with mpg123_exit through one flag under one lock, so repeated starts or shuts
 * do nothing, and a start that failed is tried again by the next one.
 */
#include "sound/SoundLibraries.h"

#include <mpg123.h>

#include "base/Types.h"
#include "thread/SyncLock.h"

namespace XN {
namespace {
SyncLock SoundLibrariesLock;
Bool SoundLibrariesStarted = false;
}  // namespace

void SoundLibrariesStart() {
  SyncLocker lock(SoundLibrariesLock);
  if (!SoundLibrariesStarted) SoundLibrariesStarted = mpg123_init() == MPG123_OK;
}

void SoundLibrariesShut() {
  SyncLocker lock(SoundLibrariesLock);
  if (SoundLibrariesStarted) mpg123_exit();
  SoundLibrariesStarted = false;
}
}  // namespace XN
