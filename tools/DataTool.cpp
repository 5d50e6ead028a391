// The data tool, run by the build: writes the programs' data that the engine makes itself into
// the build's data folder (DataSteps.h), and packs the engine's part of it into the programs'
// archive (EnginePak.h).
//
//   xn_data_tool DATA_FOLDER          writes the data
//   xn_data_tool DATA_FOLDER PAK      packs the data folder's engine files into PAK
//
// Exit status 0 on success; 1 with the failed steps on stderr.
#include <cstdio>

#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "string/Utf8.h"
#include "DataSteps.h"
#include "EnginePak.h"

using namespace XN;

int main(int argc, char **argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: xn_data_tool DATA_FOLDER [PAK]\n");
    return 2;
  }
  Str data = FromUTF8(argv[1]);
  data.tailSlash(true);
  if (argc == 3) return EnginePakStep(data, FromUTF8(argv[2])) ? 0 : 1;
  MemoryImageDevice images;
  ImageDeviceUse(&images);
  Bool ok = DataStepsWrite(data);
  ImageDeviceUse(nullptr);
  return ok ? 0 : 1;
}
