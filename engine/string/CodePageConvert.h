#pragma once
// 8-bit (or multi-byte) text of any Windows code page to the engine's 16-bit text. The two
// built-in code pages (1250, 1252) use the engine's own tables; the others go through the C
// library's iconv.
#include "string/Str.h"

namespace XN {
// The text converted from the code page numbered code_page (Windows numbering: 1251, 932, 65001
// for UTF-8, 28592 for ISO-8859-2, ...). An empty or null text, a code page the system does not
// know, and text the code page rejects (an invalid or cut-off multi-byte sequence) give an
// empty Str. In the built-in code pages a byte that has no character stands for the character
// with its own code, as in the character tables.
Str FromCodePage(UInt code_page, CChar8 *text);
}  // namespace XN
