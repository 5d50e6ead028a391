#pragma once
// GlCalls: the table through which the engine calls GL, generated from the list in
// GlFunctions.h. The table in use (Gl) is the context's, loaded by GlLoad; a test puts a
// counting table (GlCounter.h) in front of it, and the memory device (MemoryGl.h) is a table
// whose calls act on objects in memory. Drawing code calls Gl->Name(...) and never tests for
// null: optional functions the context lacks are stubs that do nothing and return zero.
//
// Threads: GL is called on the main thread only, and tables are swapped there while nothing
// draws. Only files of engine/gl/ (and GL tests) include this header.
#include "base/Types.h"
#include "gl/GlFunctions.h"

namespace XN {
enum GL_FUNCTION : Int {
#define XN_GL_ENUM(type, name) GL_FN_##name,
  XN_GL_FUNCTIONS(XN_GL_ENUM, XN_GL_ENUM)
#undef XN_GL_ENUM
      GL_FUNCTION_NUM
};

struct GlCalls {
#define XN_GL_MEMBER(type, name) type name = nullptr;
  XN_GL_FUNCTIONS(XN_GL_MEMBER, XN_GL_MEMBER)
#undef XN_GL_MEMBER
};

// The GL name of each entry ("glClear") and whether a context must have it.
extern CChar8 *const GlFunctionNames[GL_FUNCTION_NUM];
extern const Bool GlFunctionRequired[GL_FUNCTION_NUM];

// Where a context finds its entry points (eglGetProcAddress, SDL_GL_GetProcAddress): the
// address, null when it has none.
using GlProcLoader = void *(*)(CChar8 *name);

// Fills calls from the loader. A missing required function makes it answer false with missing
// set to its name ("glFoo"), calls left empty; missing optional ones become stubs.
Bool GlLoad(GlCalls &calls, GlProcLoader loader, CChar8 *&missing);
// Whether the entry fn of calls is the stub of a missing optional function (or empty).
Bool GlMissing(const GlCalls &calls, GL_FUNCTION fn);
// The entry fn of calls as an address (generic access for the generated tables).
void *GlEntry(const GlCalls &calls, GL_FUNCTION fn);
void GlEntrySet(GlCalls &calls, GL_FUNCTION fn, void *entry);

// The table in use; null while no context (and no memory device) is current.
extern const GlCalls *Gl;
// Makes calls the table in use (null: none) and returns the previous one.
const GlCalls *GlUse(const GlCalls *calls);
}  // namespace XN
