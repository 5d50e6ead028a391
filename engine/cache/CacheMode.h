#pragma once
// What a cache or a map does with a name or key it does not hold. Maps use the modes 0 to 4.
#include "base/Types.h"

namespace XN {
enum CACHE_MODE : UInt {
  CACHE_STOP_ON_FAIL,   // load; on failure drop it (get gives null, require stops the program)
  CACHE_NULL_ON_FAIL,   // load; on failure drop it and give null
  CACHE_DUMMY_ON_FAIL,  // load; on failure keep the element as a dummy
  CACHE_FIND_ONLY,      // give null; nothing is created
  CACHE_DUMMY_ALWAYS,   // create a dummy without loading
  CACHE_DUMMY_IF_FILE,  // create a dummy without loading when its file exists, else give null
};
}  // namespace XN
