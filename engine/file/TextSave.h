#pragma once
// Saving a text file without risking the previous one: the text is written to memory, then
// copied to a sibling "name@new" (through the cipher) that is flushed to the disk and renamed over
// name only when every byte was written (SafeOverwrite); on a failure only the sibling is
// deleted. Runs on the caller's thread.
#include "file/FileCopy.h"
#include "file/TextFile.h"

namespace XN {
// Makes f a text in memory that write (TextFile &) fills (encoding and indentation mode set, the
// byte-order mark already written; write gives whether it succeeded), and puts f back at its
// first byte. False when write or a write to memory fails.
template <typename Write> Bool TextInMemory(TextFile &f, Int encoding, Int indent, Write write) {
  if (!f.writeMem(encoding)) return false;
  f.indent = indent;
  return write(f) && f.file.ok() && f.file.pos(0);
}

// The text that TextInMemory makes, saved as name.
template <typename Write> Bool SaveTextFile(const Str &name, Int encoding, Int indent, Cipher *cipher, Write write) {
  TextFile f;
  return TextInMemory(f, encoding, indent, write) && SafeOverwrite(f.file, name, nullptr, cipher, u"@new", nullptr);
}
}  // namespace XN
