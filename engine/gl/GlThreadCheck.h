#pragma once
// GlThreadCheck: GL is called on one thread, the GL thread: the one that started GL (GlStart,
// or the making of the memory device). The GL device's entry points that call GL (the display
// driver's, the image device's target, copy and texture calls) begin with XN_GL_MAIN_THREAD().
// With the build switch XN_GL_THREAD_CHECK (the CMake option of that name, on in the test
// builds) it stops the program (ErrorExit) with a text naming the entry point when another
// thread calls it, a programmer error; without the switch it compiles to nothing. A switch
// rather than assert: the tests build with NDEBUG.
//
// The worker spans' calls, and the image calls that any thread holding D.lock may make, are no
// entry points in this sense (GlImageDevice.h, GlDisplay.h).
#include "base/Types.h"

namespace XN {
// (GlStart.cpp.) The calling thread becomes the GL thread.
void GlThreadSet();
// Ends the program naming call when a GL thread is set and the calling thread is another.
void GlThreadCheck(CChar8 *call);
// Whether the calling thread may call GL: it is the GL thread, or none is set.
Bool GlOnThread();
}  // namespace XN

#if XN_GL_THREAD_CHECK
#define XN_GL_MAIN_THREAD() ::XN::GlThreadCheck(__func__)
#else
#define XN_GL_MAIN_THREAD() static_cast<void>(0)
#endif
