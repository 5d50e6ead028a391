/*
 * Maps accented letters to plain ASCII base letters, keeping their case, through one fixed table.
 * The lookup is a binary search, so a row added out of code order stops the build instead of
 * making letters unfindable.
 */
#include "string/Accents.h"

#include "string/CharHelpers.h"

namespace XN {
constexpr AccentRow AccentTable[76] = {
    {u'À', 'A'}, {u'Á', 'A'}, {u'Â', 'A'}, {u'Ã', 'A'}, {u'Ä', 'A'}, {u'Å', 'A'}, {u'Æ', 'A'},
    {u'Ç', 'C'}, {u'È', 'E'}, {u'É', 'E'}, {u'Ê', 'E'}, {u'Ë', 'E'},
    {u'Ì', 'I'}, {u'Í', 'I'}, {u'Î', 'I'}, {u'Ï', 'I'}, {u'Ñ', 'N'},
    {u'Ò', 'O'}, {u'Ó', 'O'}, {u'Ô', 'O'}, {u'Õ', 'O'}, {u'Ö', 'O'}, {u'Ø', 'O'},
    {u'Ù', 'U'}, {u'Ú', 'U'}, {u'Û', 'U'}, {u'Ü', 'U'}, {u'Ý', 'Y'}, {u'ß', 's'},
    {u'à', 'a'}, {u'á', 'a'}, {u'â', 'a'}, {u'ã', 'a'}, {u'ä', 'a'}, {u'å', 'a'}, {u'æ', 'a'},
    {u'ç', 'c'}, {u'è', 'e'}, {u'é', 'e'}, {u'ê', 'e'}, {u'ë', 'e'},
    {u'ì', 'i'}, {u'í', 'i'}, {u'î', 'i'}, {u'ï', 'i'}, {u'ñ', 'n'},
    {u'ò', 'o'}, {u'ó', 'o'}, {u'ô', 'o'}, {u'õ', 'o'}, {u'ö', 'o'}, {u'ø', 'o'},
    {u'ù', 'u'}, {u'ú', 'u'}, {u'û', 'u'}, {u'ü', 'u'}, {u'ý', 'y'},
    {u'Ą', 'A'}, {u'ą', 'a'}, {u'Ć', 'C'}, {u'ć', 'c'}, {u'Ę', 'E'}, {u'ę', 'e'},
    {u'Ł', 'L'}, {u'ł', 'l'}, {u'Ń', 'N'}, {u'ń', 'n'}, {u'Ŕ', 'R'}, {u'ŕ', 'r'},
    {u'Ś', 'S'}, {u'ś', 's'}, {u'Ź', 'Z'}, {u'ź', 'z'}, {u'Ż', 'Z'}, {u'ż', 'z'},
    {u'ẞ', 'S'},
};

namespace {
constexpr Bool SortedByAccented() {
  // Equal neighbours fail as well as descending ones, so no character can have two rows.
  for (Int i = 1; i < Elms(AccentTable); i++)
    if (AccentTable[i - 1].accented >= AccentTable[i].accented) return false;
  return true;
}
static_assert(SortedByAccented(), "RemoveAccent searches AccentTable by halves");
}  // namespace

Char RemoveAccent(Char c) {
  // The candidates are the rows from lo up to but not including hi. The first probe is row (0 +
  // 76) / 2 = 38, which is é; a smaller code continues in rows 0 to 37, a larger one in 39 to 75.
  Int lo = 0, hi = Elms(AccentTable);
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    Char a = AccentTable[mid].accented;
    if (a == c) return Char8To16(AccentTable[mid].base);
    if (a < c) lo = mid + 1;
    else hi = mid;
  }
  return c;
}
}  // namespace XN
