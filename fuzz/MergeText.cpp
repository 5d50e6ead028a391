// MergeText over three texts cut from the input. The first two bytes choose the cuts; every
// other byte becomes one character: 0 a line feed, 1 to 4 the pad characters of patchApply,
// 5 to 31 one of four letters, 0xF0 and up a half of a surrogate pair (so pairs get split and
// joined), the rest the byte's own code. The merge must not crash, its report must be the list
// of patches that turns base into first, and the diff of any two of the texts must rebuild both.
#include <cstdint>
#include <cstdlib>

#include "diff/DiffText.h"
#include "diff/MergeText.h"
#include "diff/TextDiff.h"

namespace {
XN::Str Cut(const uint8_t *data, size_t size) {
  XN::Str text;
  text.reserve(XN::Int(size));
  for (size_t i = 0; i < size; i++) {
    uint8_t b = data[i];
    char16_t c = b == 0 ? u'\n' : b < 5 ? char16_t(b) : b < 32 ? char16_t(u'a' + b % 4) : b >= 0xF0 ? char16_t((b & 1 ? 0xD83D : 0xDE00) + (b & 14)) : char16_t(b);
    text += c;
  }
  return text;
}

void CheckRebuilds(const XN::TextDiff &diff, const XN::Str &a, const XN::Str &b) {
  XN::Memx<XN::TextDiff::Piece> pieces = diff.diffMain(a, b, a.length() & 1);
  if (!XN::StrEqual(diff.sourceText(pieces), a) || !XN::StrEqual(diff.targetText(pieces), b)) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  if (size > 320) size = 320;  // texts of a few hundred characters reach every path
  size_t rest = size - 2, cut1 = data[0] * rest / 255, cut2 = cut1 + data[1] * (rest - cut1) / 255;
  const uint8_t *text = data + 2;
  XN::Str base = Cut(text, cut1), first = Cut(text + cut1, cut2 - cut1), second = Cut(text + cut2, rest - cut2);

  // A short time limit keeps unrelated texts from running the full quadratic search.
  XN::Memc<XN::MergeTextPatch> report;
  XN::MergeText(base, first, second, data[0] & 1 ? &report : nullptr, 2);
  XN::TextDiff diff;
  diff.timeout = 0.002f;
  XN::Str applied = base;
  for (XN::Int e = 0; e < report.elms(); e++) {
    const XN::MergeTextPatch &patch = report[e];
    XN::Str source, target;
    for (const XN::MergeTextPiece &piece : patch.pieces) {
      if (piece.op != XN::MERGE_INSERT) source += piece.text;
      if (piece.op != XN::MERGE_DELETE) target += piece.text;
    }
    if (source.length() != patch.src_length || target.length() != patch.dst_length) abort();
    if (!XN::StrEqual(XN::StrMid(applied, patch.dst_pos, source.length()), source)) abort();
    applied = XN::StrLeft(applied, patch.dst_pos) + target + XN::StrMid(applied, patch.dst_pos + source.length());
  }
  if (report.elms() && !XN::StrEqual(applied, first)) abort();
  CheckRebuilds(diff, base, first);
  CheckRebuilds(diff, first, second);
  CheckRebuilds(diff, second, base);
  return 0;
}
