// Shader files built from arbitrary bytes: the bytes choose every number of a file in the stored
// layout (sizes, element counts, translation records, strides, has-data bytes, texts, register
// bindings), written to a temporary file and loaded. Names are distinct per input and the
// parameter map is emptied between inputs, and sampler stages stay at most 260, so the fatal
// stops of conflicting definitions, too-large stages and undefined constants are not reached;
// everything else must load or be refused without touching memory outside the parameters.
// A loaded shader's bindings must lie inside their parameter and register file; the last byte
// cuts the file short.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "file/File.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderFile.h"

namespace {
using namespace XN;

struct ShaderInput {
  const uint8_t *data;
  size_t size, at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Mostly small numbers, sometimes any 32 bits.
  Int number() {
    uint8_t b = byte();
    if (b < 250) return b % 80 - 8;
    return Int(uint32_t(byte()) | uint32_t(byte()) << 8 | uint32_t(byte()) << 16 | uint32_t(byte()) << 24);
  }
};

void Write(File &f, ShaderInput &in) {
  f.put("SHDR", 4);
  f.putInt(0).putVarUInt(0);
  Int params = in.byte() % 4;
  f.putVarUInt(UInt(params));
  for (Int p = 0; p < params; p++) {
    f.putStr(Str8("P") + p);
    Int elements = in.byte() % 4;
    f.putPacked(in.number(), in.number(), elements);
    Int records = in.byte() % 6;
    if (elements > 1) {
      UShort form[3] = {UShort(in.number()), UShort(in.number()), UShort(records)};
      f.putN(form, 3);
    } else {
      f.putVarUInt(UInt(records));
    }
    for (Int r = 0; r < records; r++) f.putPacked(in.number(), in.number(), in.number());
    Byte has_data = in.byte() % 3;
    f.putByte(has_data);
    for (Int i = in.byte() * 4; i > 0 && has_data; i--) f.putByte(in.byte());
  }
  f.putVarUInt(1).putStr("Img");
  for (Int stage = 0; stage < 2; stage++) {
    f.putVarUInt(1);
    Int size = in.byte() % 8;
    f.putVarUInt(UInt(size));
    for (Int i = 0; i < size; i++) f.putByte('a');
  }
  Int techs = in.byte() % 3;
  f.putVarUInt(UInt(techs));
  for (Int t = 0; t < techs; t++) {
    f.putStr(Str8("T") + t);
    f.putPacked(in.number(), in.number());
    f.putVarUInt(1).putInt(in.byte() % 261).putStr("Img");
    for (Int stage = 0; stage < 2; stage++) {
      Int constants = params ? in.byte() % 3 : 0;
      f.putVarUInt(UInt(constants));
      for (Int c = 0; c < constants; c++) {
        f.putStr(Str8("P") + Int(in.byte() % params));
        f.putPacked(in.number(), in.number(), in.number());
      }
    }
  }
}

// A folder of its own for the file, removed at exit.
struct FuzzFolder {
  std::string path;
  FuzzFolder() {
    char pattern[] = "/dev/shm/xn_fuzz_shader_XXXXXX";  // memory: one file written per input
    if (mkdtemp(pattern)) path = std::string(pattern) + "/";
  }
  ~FuzzFolder() {
    unlink((path + "Fuzz").c_str());
    rmdir(path.c_str());
  }
};

void CheckBindings(const Mems<ShaderParamBinding> &list, Int registers) {
  for (const ShaderParamBinding &b : list) {
    Long end = (b.data - b.param->data) + Long(*b.countPtr) * 16;
    if (b.reg < 0 || b.reg + *b.countPtr > registers || end > (b.param->gpuSize + 15) / 16 * 16) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const FuzzFolder dir;
  const std::string &folder = dir.path;
  MainShader.path = Str(folder.c_str());
  ShaderInput in{data, size};
  File f;
  if (folder.empty() || !f.write(Str((folder + "Fuzz").c_str()))) return 0;
  Write(f, in);
  f.flush();
  f.del();
  if (size && data[size - 1] > 200) truncate((folder + "Fuzz").c_str(), data[size - 1] - 200);
  {
    Shader shader;
    if (ShaderFile::load(shader, u"Fuzz")) {
      for (const ShaderTech &t : shader.techs) {
        CheckBindings(t.vsParams, VertexRegisters);
        CheckBindings(t.psParams, PixelRegisters);
      }
    } else if (shader.techs.elms() || shader.vs.elms() || shader.ps.elms()) {
      std::abort();
    }
  }
  while (ShaderParams.elms()) ShaderParams.remove(0);
  return 0;
}
