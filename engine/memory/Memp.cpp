/*
 * Turns a Memp stop code into the message that ends the program, choosing between two parallel
 * text tables by which program is running.
 */
#include "memory/Memp.h"

#include "services/ErrorExit.h"
#include "base/Variant.h"

namespace XN {
// Indexed by MempStop. The editor spells the class MemPtr in most of its messages.
static CChar *const TutorialText[] = {
    u"'Memp.New' does not support PTR mode",
    u"'Memp.addNum' does not support PTR mode",
    u"'Memp.setNum' does not support PTR mode",
    u"'Memp.clear' does not support PTR mode",
    u"'Memp.remove' does not support PTR mode",
    u"'Memp.removeLast' does not support PTR mode",
    u"'Memp.operator(Int)' PTR mode out of range",
    u"'Memp.operator(Int)' does not support MEMX mode",
    u"'Memp.data' does not support MEMB mode",
    u"'Memp.data' does not support MEMX mode",
    u"'Memp.data' does not support MEML mode",
};
// Entries 1, 6 and 7 (addNum and both operator(Int) stops) keep the Memp spelling, so replacing
// the name throughout the other table would not give this one.
static CChar *const EditorText[] = {
    u"'MemPtr.New' does not support PTR mode",
    u"'Memp.addNum' does not support PTR mode",
    u"'MemPtr.setNum' does not support PTR mode",
    u"'MemPtr.clear' does not support PTR mode",
    u"'MemPtr.remove' does not support PTR mode",
    u"'MemPtr.removeLast' does not support PTR mode",
    u"'Memp.operator(Int)' PTR mode out of range",
    u"'Memp.operator(Int)' does not support MEMX mode",
    u"'MemPtr.data' does not support MEMB mode",
    u"'MemPtr.data' does not support MEMX mode",
    u"'MemPtr.data' does not support MEML mode",
};
// DATA_MEML is 10, so each table needs 11 texts; only the count is checked, not the order, and a
// stop added after DATA_MEML must be named here instead.
static_assert(Elms(TutorialText) == Int(MempStop::DATA_MEML) + 1 && Elms(EditorText) == Elms(TutorialText));

void MempExit(MempStop stop) { ErrorExit((EditorBuild() ? EditorText : TutorialText)[Int(stop)]); }
}  // namespace XN
