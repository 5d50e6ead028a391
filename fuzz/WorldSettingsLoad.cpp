// World "Settings" files over arbitrary bytes: settings that load save to bytes that load back
// to equal settings; settings that do not load hold the defaults. Environments named by the
// bytes load as empty elements and are released at the end of each input.
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "game/WorldSettings.h"

namespace {
XN::Bool LoadAnyEnvironment(XN::Environment &, const XN::Str &, XN::Ptr) { return true; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  Environments.setLoadUser(LoadAnyEnvironment, nullptr);
  {
    File f(data, Int(size));
    WorldSettings s;
    if (!s.load(f, Str())) {
      if (s.areaSize() != 32 || s.hmRes() != 65 || s.pathRes() != 32 || s.environment()) std::abort();
    } else {
      File saved;
      saved.writeMem();
      WorldSettings again;
      if (!s.save(saved, Str()) || !saved.pos(0) || !again.load(saved, Str())) std::abort();
      if (again.hmRes() != s.hmRes() || again.pathRes() != s.pathRes() || again.environment().get() != s.environment().get()) std::abort();
    }
  }
  Environments.del();
  return 0;
}
