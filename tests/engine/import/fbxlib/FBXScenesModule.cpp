// The FBX scene writer (support/FBXScenes.h) as a library the FBX plugin's tests load: only it
// links the asset import library. Left out of the test executables' sources (tests/CMakeLists.txt).
#include <cstring>
#include <exception>

#include "support/FBXScenes.h"

// Writes the scene's file into out when room holds it and gives its size; 0 when the export
// fails.
extern "C" size_t XNTestFBXSceneFile(int scene, int ascii, unsigned char *out, size_t room) {
  try {
    const std::vector<unsigned char> file = XNTest::FBXSceneFile(XNTest::FBXScene(scene), ascii != 0);
    if (out && file.size() <= room) std::memcpy(out, file.data(), file.size());
    return file.size();
  } catch (const std::exception &) {
    return 0;
  }
}
