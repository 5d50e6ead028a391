#include "gui/Font.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "string/Accents.h"

using namespace XN;

namespace {
// A font that only records the replacements asked of it.
class RecordingFont : public Font {
 public:
  std::vector<std::tuple<Char, Char, Bool>> calls;
  void replace(Char src, Char dest, Bool copy) override { calls.emplace_back(src, dest, copy); }
};
}  // namespace

TEST(Font, RemoveAccentsReplacesEveryRowFromTheLast) {
  for (Bool copy : {false, true}) {
    RecordingFont font;
    font.removeAccents(copy);
    ASSERT_EQ(font.calls.size(), size_t(Elms(AccentTable)));
    EXPECT_EQ(font.calls.front(), std::make_tuple(u'ẞ', u'S', copy));
    EXPECT_EQ(font.calls[1], std::make_tuple(u'ż', u'z', copy));
    EXPECT_EQ(font.calls.back(), std::make_tuple(u'À', u'A', copy));
    for (size_t i = 0; i < font.calls.size(); i++) {
      const AccentRow &row = AccentTable[Elms(AccentTable) - 1 - Int(i)];
      EXPECT_EQ(font.calls[i], std::make_tuple(row.accented, Char(row.base), copy));
    }
  }
}
