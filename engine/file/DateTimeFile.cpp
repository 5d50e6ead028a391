// DateTime's file form: second, minute, hour, day and month a byte each, then the year in 4
// bytes.
#include "file/File.h"
#include "platform/DateTime.h"

namespace XN {
Bool DateTime::save(File &f) const {
  f.putByte(second).putByte(minute).putByte(hour).putByte(day).putByte(month).putInt(year);
  return f.ok();
}

Bool DateTime::load(File &f) {
  Byte b[9];
  if (!f.get(b, Int(sizeof(b)))) {
    zero();
    return false;
  }
  second = b[0];
  minute = b[1];
  hour = b[2];
  day = b[3];
  month = b[4];
  year = Int(UInt(b[5]) | UInt(b[6]) << 8 | UInt(b[7]) << 16 | UInt(b[8]) << 24);
  return true;
}
}  // namespace XN
