#pragma once
// Saving a text file without risking the previous one: the text is written to memory, then
// copied to a sibling "name@new" (through the cipher) that is flushed to the disk and renamed over
// name only when every byte was written (SafeOverwrite); on a failure only the sibling is
// deleted. Runs on the caller's thread.
#include "file/FileCopy.h"
#include "file/TextFile.h"

namespace XN {
// write (TextFile &) fills the text (encoding and indentation mode set, the byte-order mark
// already written) and gives whether it succeeded.
template <typename Write> Bool SaveTextFile(const Str &name, Int encoding, Int indent, Cipher *cipher, Write write) {
  TextFile f;
  if (!f.writeMem(encoding)) return false;
  f.indent = indent;
  if (!write(f) || !f.file.ok() || !f.file.pos(0)) return false;
  return SafeOverwrite(f.file, name, nullptr, cipher, u"@new", nullptr);
}
}  // namespace XN
