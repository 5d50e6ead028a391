/*
 * Expands the one function list into names, required flags, stubs and two switches, all in
 * GL_FUNCTION order, so that an index means the same function everywhere. GlLoad walks that order
 * to fill a table, and GlUse puts a table in use.
 */
#include "gl/GlCalls.h"

#include "gl/GlEntryTemplates.h"
#include "gl/GlSamplerUnits.h"

namespace XN {
const GlCalls *Gl = nullptr;

CChar8 *const GlFunctionNames[GL_FUNCTION_NUM] = {
#define XN_GL_NAME(type, name) "gl" #name,
    XN_GL_FUNCTIONS(XN_GL_NAME, XN_GL_NAME)
#undef XN_GL_NAME
};
const Bool GlFunctionRequired[GL_FUNCTION_NUM] = {
#define XN_GL_REQ(type, name) true,
#define XN_GL_OPT(type, name) false,
    XN_GL_FUNCTIONS(XN_GL_REQ, XN_GL_OPT)
#undef XN_GL_REQ
#undef XN_GL_OPT
};

namespace {
// The stub of each function: does nothing, returns zero.
void *const GlStubs[GL_FUNCTION_NUM] = {
#define XN_GL_STUB(type, name) reinterpret_cast<void *>(GlEntryOf<type>::Zero),
    XN_GL_FUNCTIONS(XN_GL_STUB, XN_GL_STUB)
#undef XN_GL_STUB
};
}  // namespace

void *GlEntry(const GlCalls &calls, GL_FUNCTION fn) {
  switch (fn) {
// For Clear this makes a case GL_FN_Clear that returns calls.Clear as a plain address.
#define XN_GL_GET(type, name) \
  case GL_FN_##name:          \
    return reinterpret_cast<void *>(calls.name);
    XN_GL_FUNCTIONS(XN_GL_GET, XN_GL_GET)
#undef XN_GL_GET
    default:
      return nullptr;
  }
}

void GlEntrySet(GlCalls &calls, GL_FUNCTION fn, void *entry) {
  switch (fn) {
#define XN_GL_SET(type, name)                     \
  case GL_FN_##name:                              \
    calls.name = reinterpret_cast<type>(entry);   \
    break;
    XN_GL_FUNCTIONS(XN_GL_SET, XN_GL_SET)
#undef XN_GL_SET
    default:
      break;
  }
}

Bool GlLoad(GlCalls &calls, GlProcLoader loader, CChar8 *&missing) {
  // Filled aside, so that calls never holds half a table: it gets either the whole set or, on
  // failure, nulls only.
  GlCalls loaded;
  missing = nullptr;
  for (Int i = 0; i < GL_FUNCTION_NUM; i++) {
    void *entry = loader(GlFunctionNames[i]);
    if (!entry) {
      if (GlFunctionRequired[i]) {
        missing = GlFunctionNames[i];
        calls = GlCalls();
        return false;
      }
      entry = GlStubs[i];
    }
    GlEntrySet(loaded, GL_FUNCTION(i), entry);
  }
  calls = loaded;
  return true;
}

Bool GlMissing(const GlCalls &calls, GL_FUNCTION fn) {
  void *entry = GlEntry(calls, fn);
  // A value outside the list gives null from GlEntry, which ends the test before GlStubs is
  // indexed.
  return !entry || entry == GlStubs[fn];
}

const GlCalls *GlUse(const GlCalls *calls) {
  const GlCalls *old = Gl;
  Gl = calls;
  GlSamplerUnitsForget();  // another table may stand for another context
  return old;
}
}  // namespace XN
