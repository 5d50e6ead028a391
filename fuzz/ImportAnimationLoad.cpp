// Import animation records over arbitrary bytes, with a stand-in animation codec installed (the
// magic "ANIM", a flags byte and the length): a record that does not load is empty; one that
// loads saves to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>

#include "animation/Animation.h"
#include "SavesAgain.h"
#include "file/File.h"
#include "mesh/ImportAnimation.h"

namespace {
struct StandInCodec : XN::AnimationFileCalls {
  XN::Bool load(XN::Animation &anim, XN::File &f) override {
    XN::UInt magic = f.getUInt();
    f.get(anim.flags);
    f.get(anim.length);
    return f.ok() && magic == 0x4D494E41;
  }
  XN::Bool save(const XN::Animation &anim, XN::File &f) override {
    f.put("ANIM", 4);
    f.put(anim.flags);
    f.put(anim.length);
    return f.ok();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static StandInCodec codec;
  AnimationFiles.use(&codec);
  File f(data, Int(size));
  ImportAnimation a;
  if (!a.load(f)) {
    if (a.fps != 0 || a.name.length() || a.animation.flags || a.animation.length != 0) std::abort();
    return 0;
  }
  SavesAgainUnchanged(a);
  return 0;
}
