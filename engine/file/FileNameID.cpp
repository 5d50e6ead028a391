// File: references that are a name or a UID. A text that is exactly a UID's 24-character file
// name is stored as the identifier's bytes, in full (16 bytes) or compact (only up to its
// highest non-zero byte), and read back as that text; any other text (one with upper-case
// letters too, which names the same identifier) is stored as a name, so it reads back as it was.
#include "file/File.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
constexpr Byte NameOrIDEmpty = 0, NameOrIDName = 1, NameOrIDUID = 2;
constexpr Byte CompactName = 255;

static Str FileNameText(const UID &id) {
  Char name[UID::FileNameLength + 1];
  return Str(id.fileName(name));
}

// The identifier whose file name is exactly text, so that writing it keeps the text.
static Bool StoredAsID(CChar *text, UID &id) {
  if (!id.fromFileName(text)) return false;
  Char name[UID::FileNameLength + 1];
  return EqualMem(id.fileName(name), text, Int(sizeof(name)));
}

File &File::putNameOrID(CChar *text) {
  UID id;
  if (!text || !text[0]) {
    putByte(NameOrIDEmpty);
  } else if (StoredAsID(text, id)) {
    Byte bytes[1 + 16] = {NameOrIDUID};
    Copy(bytes + 1, id.b, 16);
    put(bytes, sizeof(bytes));
  } else {
    putByte(NameOrIDName).putStr(text);
  }
  return *this;
}

File &File::getNameOrID(Str &text) {
  switch (getByte()) {
    case NameOrIDName: getStr(text); break;
    case NameOrIDUID: {
      UID id;
      get(id);
      text = FileNameText(id);
    } break;
    default: text = Str(); break;
  }
  return *this;
}

File &File::putIDCompact(const UID &id) {
  Byte bytes[1 + 16];
  Int n = 16;
  while (n && !id.b[n - 1]) n--;
  bytes[0] = Byte(n);
  Copy(bytes + 1, id.b, n);
  put(bytes, 1 + n);
  return *this;
}

File &File::putNameOrIDCompact(CChar *text) {
  UID id;
  if (!text || !text[0]) putByte(0);
  else if (StoredAsID(text, id)) putIDCompact(id);
  else putByte(CompactName).putStr(text);
  return *this;
}

// Reads the identifier's bytes after a first byte n of 1-16: false when they are not all there
// (the identifier is then zero).
static Bool GetIDBytes(File &f, Byte n, UID &id) {
  id.zero();
  if (f.get(id.b, n)) return true;
  id.zero();
  return false;
}

File &File::getIDCompact(UID &id) {
  Byte n = getByte();
  if (n >= 1 && n <= 16) GetIDBytes(*this, n, id);
  else id.zero();
  return *this;
}

File &File::getNameOrIDCompact(Str &text) {
  Byte n = getByte();
  UID id;
  if (n == CompactName) getStr(text);
  else if (n >= 1 && n <= 16 && GetIDBytes(*this, n, id)) text = FileNameText(id);
  else text = Str();
  return *this;
}

File &File::getRefCompact(Str &name) {
  getNameOrIDCompact(name);
  Int length = 0;
  while (length < name.length() && name[length]) length++;
  name.clip(length);
  UID id;
  if (id.fromFileName(name) && !id.valid()) name = Str();
  return *this;
}

Str File::getNameOrIDCompact() {
  Str text;
  getNameOrIDCompact(text);
  return text;
}
}  // namespace XN
