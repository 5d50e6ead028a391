#pragma once
// The 8-bit code pages the character tables are built from. Every 8-bit text the engine reads
// or writes (Str8, the 8-bit form of texts in files) is in one of them: Windows-1252, or
// Windows-1250 when the user interface is Polish. Both are built in (CodePageData.cpp, made by
// tools/CodePageTables.py), so the tables never depend on the system's installed locales.
#include "base/Types.h"

namespace XN {
enum class CodePage : UShort { Windows1250 = 1250, Windows1252 = 1252 };

// Bytes 0x80 to 0xFF of each code page; 0 where the code page defines no character. Such a
// byte (like the lone lead byte of a double-byte code page, should one ever be built in) stands
// for the character with its own code in the character tables, and that character for it.
extern const Char CodePage1250High[128];
extern const Char CodePage1252High[128];

// The character of byte b in the code page; 0 when the code page defines none (bytes below
// 0x80 are ASCII in both).
Char CodePageChar(CodePage code_page, Byte b);

// The code page for a locale name of the POSIX form language[_territory][.codeset][@modifier]:
// Windows-1250 when the language is Polish ("pl"), else Windows-1252 (also for null or "").
CodePage CodePageForLocale(CChar8 *locale);

// The code page of the user interface language as the environment gives it before the
// program's entry point, when the character tables are filled (the application's own language
// setting is not known yet then): the first non-empty of LC_ALL, LC_MESSAGES and LANG (the
// order in which POSIX picks the language of messages), read through CodePageForLocale; so
// LANG=pl_PL.UTF-8 gives Windows-1250 and everything else Windows-1252.
CodePage StartupCodePage();
}  // namespace XN
