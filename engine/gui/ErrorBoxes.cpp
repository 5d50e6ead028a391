/*
 * Every message ends in ErrorBox, which hands it to MsgBoxRequests.add; the other functions only
 * build the text and pass its false on.
 */
#include "gui/ErrorBoxes.h"

#include "gui/MsgBoxRequests.h"
#include "string/Concat.h"

namespace XN {
Bool ErrorBox(const Str &text) {
  MsgBoxRequests.add(Str(), text);
  return false;
}

Bool ErrorCopying(const Str &src, const Str &dest) { return ErrorBox(Str("Error copying\n\"") + src + "\"\nto\n\"" + dest + '"'); }

Bool ErrorAccessing(const Str &path) { return ErrorBox(Str("Error accessing\n\"") + path + '"'); }

Bool ErrorWriting(const Str &path) { return ErrorBox(Str("Error writing to\n\"") + path + '"'); }
}  // namespace XN
