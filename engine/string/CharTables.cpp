#include "string/CharTables.h"

#include <locale.h>
#include <wctype.h>

#include "base/Variant.h"
#include "memory/Memory.h"

namespace XN {
Char Char8ToChar[256];
Char8 CharToChar8[65536];
Char CharLowerTable[65536];
Char CharUpperTable[65536];
UShort CharOrder16[65536];
UShort CharOrder8[256];
Byte CharFlagTable[65536];
constinit Bool CharTablesReady = false;

namespace {
CodePage TablesCodePage = CodePage::Windows1252;

// Characters ranked first, in rank order from 1 (NUL alone has rank 0).
constexpr Char TutorialRankedSymbols[] = u"\r\n/\\|.,!@#$%^&*()[]{}<>~-+=;:'\"? _0123456789";
constexpr Char EditorRankedSymbols[] = u"\r\n/\\|.,!@#$%^&*()[]{}<>~-+=;:`'\"? \t_0123456789";

// The letters ranked after them, each by its upper-case form standing for both of its forms,
// so that a case-insensitive comparison equates exactly these pairs and accented letters sort
// right after their base letter. The 0 is a rank the tutorial's tables leave unused.
constexpr Char RankedLetters[] = {
    u'A', u'Ą', u'À', u'Á', u'Â', u'Ã', u'Ä', u'Å', u'Æ',  //
    u'B', u'C', u'Ć', u'Ç', u'D',                          //
    u'E', u'Ę', u'È', u'É', u'Ê', u'Ë',                    //
    u'F', u'G', u'H', u'I', u'Ì', u'Í', u'Î', u'Ï',        //
    u'J', u'K', u'L', u'Ł', u'M', u'N', u'Ń', u'Ñ',        //
    u'O', 0,    u'Ò', u'Ó', u'Ô', u'Õ', u'Ö', u'Ø',        //
    u'P', u'Q', u'R', u'Ŕ', u'S', u'Ś', u'ẞ',              // U+1E9E stands for itself and ß
    u'T', u'U', u'Ù', u'Ú', u'Û', u'Ü',                    //
    u'V', u'W', u'X', u'Y', u'Ý', u'Z', u'Ż', u'Ź',
};

// Upper-case letters whose lower-case partner is the next code.
constexpr Char PolishCapitals[] = {u'Ą', u'Ć', u'Ę', u'Ł', u'Ń', u'Ŕ', u'Ś', u'Ź', u'Ż'};

constexpr Char8 Signs[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_{|}~`";
constexpr Char EditorExtraSigns[] = {0x2022, 0x2026, 0x2605};

void FillConversions(CodePage code_page, Bool editor) {
  for (Char8 &c : CharToChar8) c = '?';
  // Downward, so that where two bytes give one character the lower byte is kept.
  for (Int b = 255; b >= 0; b--) {
    Char c = CodePageChar(code_page, Byte(b));
    // A byte the code page cannot convert (no character, or the conversion's '?') stands
    // for the character with its own code, and that character for it.
    if (c == 0 || c == '?' || (editor && c == 0x30FB)) c = Char(b);
    Char8ToChar[b] = c;
    CharToChar8[c] = Char8(b);
  }
}

void Pair(Int upper, Int lower) {
  CharLowerTable[upper] = Char(lower);
  CharUpperTable[lower] = Char(upper);
}
void PairRange(Int first_upper, Int last_upper, Int offset) {
  for (Int c = first_upper; c <= last_upper; c++) Pair(c, c + offset);
}

void FillCase() {
  for (Int c = 0; c < 65536; c++) CharLowerTable[c] = CharUpperTable[c] = Char(c);
  PairRange('A', 'Z', 0x20);
  PairRange(0x00C0, 0x00D6, 0x20);
  PairRange(0x00D8, 0x00DD, 0x20);
  for (Char c : PolishCapitals) Pair(c, c + 1);
  PairRange(0x0391, 0x03A1, 0x20);
  PairRange(0x03A3, 0x03A9, 0x20);
  Pair(0x0401, 0x0451);
  PairRange(0x0410, 0x042F, 0x20);
  Pair(0x1E9E, 0x00DF);
}

void FillOrder(Bool editor) {
  ZeroN(CharOrder16, 65536);
  UShort rank = 1;
  for (CChar *c = editor ? EditorRankedSymbols : TutorialRankedSymbols; *c; c++) CharOrder16[*c] = rank++;
  for (Char letter : RankedLetters) {
    if (!letter) {
      if (!editor) rank++;
      continue;
    }
    CharOrder16[letter] = CharOrder16[CharLowerTable[letter]] = rank;
    rank++;
  }
  for (Int c = 1; c < 65536; c++)
    if (!CharOrder16[c]) CharOrder16[c] = rank++;
  for (Int b = 0; b < 256; b++) CharOrder8[b] = CharOrder16[Char8ToChar[b]];
}

void FillFlags(Bool editor) {
  ZeroN(CharFlagTable, 65536);
  CharFlagTable[' '] |= CHAR_SPACE;
  CharFlagTable['_'] |= CHAR_LETTER;
  for (Int c = '0'; c <= '1'; c++) CharFlagTable[c] |= CHAR_DIGIT2;
  for (Int c = '0'; c <= '9'; c++) CharFlagTable[c] |= CHAR_DIGIT10 | CHAR_DIGIT16;
  for (Int c = 'a'; c <= 'f'; c++) CharFlagTable[c] |= CHAR_DIGIT16;
  for (Int c = 'A'; c <= 'F'; c++) CharFlagTable[c] |= CHAR_DIGIT16;
  for (Char8 c : Signs)
    if (c) CharFlagTable[Byte(c)] |= CHAR_SIGN;
  if (editor)
    for (Char c : EditorExtraSigns) CharFlagTable[c] |= CHAR_SIGN;

  // The editor takes letters from the C library's classification in the C.UTF-8 locale (close
  // to Windows' iswalpha; the two differ on a few rare characters, such as some combining
  // marks and symbols). Without that locale only the case pairs make letters.
  locale_t unicode = editor ? newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0)) : locale_t(0);
  for (Int c = 65535; c >= 0; c--) {
    Byte &flag = CharFlagTable[c];
    if (CharLowerTable[c] != c) {
      flag |= CHAR_LETTER | CHAR_UPPER;
    } else {
      Bool letter = editor ? unicode && iswalpha_l(wint_t(c), unicode) : c >= 128;
      if (CharUpperTable[c] != c || letter) flag |= CHAR_LETTER;
    }
    if (!(flag & CHAR_LETTER) || c == '_') flag |= CHAR_HALF_KERN;
  }
  if (unicode) freelocale(unicode);
}

// Filled before the program's entry point.
[[maybe_unused]] const Bool FilledAtStart = (CharTablesCheck(), true);
}  // namespace

void InitCharTables() { InitCharTables(StartupCodePage()); }

void InitCharTables(CodePage code_page) {
  Bool editor = EditorBuild();
  FillConversions(code_page, editor);
  FillCase();
  FillOrder(editor);
  FillFlags(editor);
  TablesCodePage = code_page;
  CharTablesReady = true;
}

CodePage CharTablesCodePage() { return TablesCodePage; }
}  // namespace XN
