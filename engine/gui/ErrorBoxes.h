#pragma once
// The error boxes of failed file operations: each queues a message box with an empty title and
// the default style (MsgBoxRequests.h) and returns false, so that a failing operation can
// return its result directly. Any thread.
#include "base/Types.h"

namespace XN {
class Str;

// The text as it is.
Bool ErrorBox(const Str &text);
// "Error copying\n\"<src>\"\nto\n\"<dest>\"".
Bool ErrorCopying(const Str &src, const Str &dest);
// "Error accessing\n\"<path>\"".
Bool ErrorAccessing(const Str &path);
// "Error writing to\n\"<path>\"".
Bool ErrorWriting(const Str &path);
}  // namespace XN
