#include "file/CompressBlock.h"

#include "file/CompressMethods.h"
#include "file/File.h"
#include "memory/TempBuffer.h"

namespace XN {
// The next n bytes of src, in place or read into hold; null when they are not all there.
static const Byte *BlockRead(File &src, Long n, TempBuffer &hold) {
  if (const Byte *run = src.memRun(n)) {
    src.pos(src.pos() + n);
    return run;
  }
  Byte *data = n >= 0 && n <= src.left() ? hold.get(n) : nullptr;
  return data && src.getRaw(data, Int(n)) ? data : nullptr;
}

Bool BlockEncode(File &src, File &dest, BlockBoundFunc bound, BlockEncodeFunc encode, Int level) {
  Long n = src.left() > 0 ? src.left() : 0;
  TempBuffer in_hold, out_hold;
  const Byte *in = BlockRead(src, n, in_hold);
  Long capacity = in ? bound(n) : -1;
  Byte *out = capacity >= 0 ? out_hold.get(capacity) : nullptr;
  Long made = out ? encode(in, n, out, capacity, level) : -1;
  return made >= 0 && dest.put(out, Int(made));
}

Bool BlockDecode(File &src, File &dest, Long payload_size, Long size, BlockMeasureFunc measure, BlockDecodeFunc decode) {
  TempBuffer in_hold, out_hold;
  const Byte *in = BlockRead(src, payload_size, in_hold);
  // Measuring is a pass over the payload as long as decoding, so it is paid only for a size
  // beyond what the payload's bytes may take room for at once; the decoder checks the rest.
  if (!in || (size > payload_size * DecompressRoomPerByte && measure(in, payload_size) != size)) return false;
  Byte *in_place = dest.memRoom(size);
  Byte *out = in_place ? in_place : out_hold.get(size);
  if (!out || !decode(in, payload_size, out, size)) return false;
  return in_place ? dest.memFilled(size) : dest.put(out, Int(size));
}
}  // namespace XN
