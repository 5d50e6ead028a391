/*
 * Turns a language number into the text of letters a font needs: alphabets come back as literals,
 * while Chinese, Japanese and Korean are expanded character by character from tables of inclusive
 * ranges.
 */
#include "platform/LanguageCharacters.h"

#include "string/Str.h"

namespace XN {
namespace {
struct CharRange {
  Char first, last;  // both included
};
constexpr CharRange ChineseRanges[] = {{0x3400, 0x4DB5}, {0x4E00, 0x9FCB}, {0xF900, 0xFAD9}, {0x3000, 0x303F}};
constexpr CharRange JapaneseRanges[] = {{0x4E00, 0x9FBF}, {0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x3000, 0x303F}};
constexpr CharRange KoreanRanges[] = {{0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}, {0x3200, 0x32FF},
                                      {0xA960, 0xA97F}, {0xD7B0, 0xD7FF}, {0xFF00, 0xFFEF}};

template <Int N> Str RangeText(const CharRange (&ranges)[N]) {
  Str text;
  // Room for the whole text up front; Chinese, the longest, comes to 6582 + 20940 + 474 + 64 =
  // 28060 characters.
  text.reserve(65535);
  // The counter is wider than Char, so even a range ending at 0xFFFF would finish instead of
  // wrapping to 0.
  for (const CharRange &r : ranges)
    for (UInt c = r.first; c <= r.last; c++) text += Char(c);
  return text;
}
}  // namespace

Str LanguageCharacters(Int language) {
  switch (language) {
    case 4: return RangeText(ChineseRanges);
    case 7: return u"äÄëËöÖüÜßẞ";
    case 8: return u"αΑβΒγΓδΔεΕζΖηΗθΘιΙκΚλΛμΜνΝξΞοΟπΠρΡσΣτΤυΥφΦχΧψΨωΩ";
    case 12: return u"àÀáÁâÂãÃäÄåÅæÆçÇèÈéÉêÊëËìÌíÍîÎïÏðÐñÑòÒóÓôÔõÕöÖøØùÙúÚûÛüÜýÝ";
    case 17: return RangeText(JapaneseRanges);
    case 18: return RangeText(KoreanRanges);
    case 21: return u"ĄĆĘŁŃÓŚŻŹąćęłńóśżź";
    case 22: return u"áÁàÀâÂãÃăĂçÇęĘéÉêÊíÍóÓőŐõÕôÔŕŔúÚ";
    case 25: return u"аАбБвВгГдДеЕёЁжЖзЗиИйЙкКлЛмМнНоОпПрРсСтТуУфФхХцЦчЧшШщЩъЪыЫьЬэЭюЮяЯ";
  }
  return Str();
}
}  // namespace XN
