#include "image/IcnsRle.h"

#include "file/File.h"

namespace XN {
namespace {
constexpr Int IcnsMaxLiteral = 128, IcnsMaxRun = 130;

// The pending bytes of one channel: a literal of up to 128 bytes, or a run of one byte.
struct IcnsPacker {
  File &f;
  Byte pending[IcnsMaxLiteral] = {};
  Int count = 0;
  Bool run = false;

  void writeLiteral(Int n) {
    f.putByte(Byte(n - 1));
    f.put(pending, n);
  }
  void flush() {
    if (run) {
      f.putByte(Byte(count + 125));
      f.putByte(pending[0]);
    } else if (count) {
      writeLiteral(count);
    }
    count = 0;
    run = false;
  }
  void startLiteral(Byte b) {
    pending[0] = b;
    count = 1;
    run = false;
  }
  void add(Byte b) {
    if (run) {
      if (b == pending[0] && count < IcnsMaxRun) {
        count++;
      } else {
        flush();
        startLiteral(b);
      }
      return;
    }
    if (count == IcnsMaxLiteral) {
      flush();
      startLiteral(b);
    } else if (count >= 2 && b == pending[count - 1] && b == pending[count - 2]) {
      // The last two pending bytes and this one start a run; what came before them goes out
      // as a literal.
      if (count > 2) writeLiteral(count - 2);
      pending[0] = b;
      count = 3;
      run = true;
    } else {
      pending[count++] = b;
    }
  }
};
}  // namespace

void IcnsRleChannel(File &f, const Byte *pixels, Int byte_size) {
  Int n = byte_size / 4;
  for (Int channel = 0; channel < 3; channel++) {
    IcnsPacker packer{f};
    for (Int i = 0; i < n; i++) packer.add(pixels[4 * i + channel]);
    packer.flush();
  }
}
}  // namespace XN
