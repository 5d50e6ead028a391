// Enums: the global cache of enumerations, named "Enum".
#include "cache/GlobalCaches.h"
#include "cache/Enum.h"

namespace XN {
namespace {
Bool LoadEnumFile(Enum &e, const Str &file) { return e.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_ENUM)))) Cache<Enum> Enums = GlobalCache<Enum>(CACHE_ENUM, LoadEnumFile);
}  // namespace XN
