#pragma once
// Generators of table entries for one GL function type: Zero, the stub that does nothing and
// returns zero; Forward<Member, Index>, an entry that calls Hook(Index) and then the entry
// Member of the table Target(). GlForwardingTable builds a whole table of such entries: the
// counting and memory tables are made with it. Internal to engine/gl/.
#include "gl/GlCalls.h"

namespace XN {
template <typename F> struct GlEntryOf;
template <typename R, typename... A> struct GlEntryOf<R(APIENTRY *)(A...)> {
  using Fn = R(APIENTRY *)(A...);
  static R APIENTRY Zero(A...) { return R(); }
  template <Fn GlCalls::*Member, Int Index, void (*Hook)(Int), const GlCalls &(*Target)()>
  static R APIENTRY Forward(A... args) {
    Hook(Index);
    return (Target().*Member)(args...);
  }
};

// A table each of whose entries calls Hook with its GL_FUNCTION, then Target()'s entry.
template <void (*Hook)(Int), const GlCalls &(*Target)()> GlCalls GlForwardingTable() {
  GlCalls calls;
#define XN_GL_FORWARD(type, name) \
  calls.name = GlEntryOf<type>::template Forward<&GlCalls::name, GL_FN_##name, Hook, Target>;
  XN_GL_FUNCTIONS(XN_GL_FORWARD, XN_GL_FORWARD)
#undef XN_GL_FORWARD
  return calls;
}
}  // namespace XN
