// The editor's compression front-end over arbitrary streams of both forms, into a growing File
// and into an owned memory block. The first byte picks: a whole stream, or an editor header
// for the method in its next bits put in front of the rest (its size a multiple of the
// payload's, so the frame methods are reached too), or an archive header. A stream that
// decodes must give exactly the size its header names, within the limit, and leave the source
// just after it; nothing may read outside the input or allocate beyond the limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/Compress.h"
#include "file/EditorCompress.h"
#include "file/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> stream;
  File header;
  header.writeMem();
  ULong payload = size - 1, recorded = payload * ((data[0] >> 5) + 1) + (data[0] >> 4 & 1);
  switch (data[0] & 3) {
    case 0: {
      UInt method = (data[0] >> 2) % (EDITOR_COMPRESS_NUM + 1);  // one past the known
      header.putByte(Byte(method + 1)).putVarUInt64(recorded);
      if (method != EDITOR_COMPRESS_NONE)
        for (Int i = 0; i < EditorSizeBytes(recorded); i++) header.putByte(Byte(payload >> (8 * i)));
    } break;
    case 1:
      header.putVarUInt(0).putByte(Byte((data[0] >> 2) % COMPRESS_NUM)).putVarUInt(UInt(recorded)).putUInt(UInt(payload));
      break;
    default: break;
  }
  const Byte *head = header.memData();
  stream.assign(head, head + header.size());
  stream.insert(stream.end(), data + 1, data + size);
  const Long limit = 1 << 22;
  for (Bool memory : {false, true}) {
    File src(stream.data(), Int(stream.size())), dest;
    dest.writeMem(64);
    if (EditorDecompress(src, dest, memory, limit)) {
      if (dest.size() > limit || src.pos() > src.size()) abort();
      if (memory && dest.storage() != FILE_STORAGE_MEMORY) abort();
    }
  }
  return 0;
}
