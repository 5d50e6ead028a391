// Reading a piece list: edit distance, the two texts, index mapping, HTML; and the common
// prefix, suffix and overlap of two texts.
#include "diff/DiffSearch.h"
#include "diff/DiffText.h"
#include "diff/TextDiff.h"
#include "string/TextEdit.h"

namespace XN {
namespace {
// The concatenation of the texts of every piece whose op is not skip, built in one block.
Str JoinPiecesExcept(const Memx<TextDiff::Piece> &pieces, Int skip) {
  Long length = 0;
  for (Int i = 0; i < pieces.elms(); i++)
    if (pieces[i].op != skip) length += pieces[i].text.length();
  Str text;
  // The sum is kept in Long because many pieces together could pass the Int range; the check has
  // to come before the cast to Int in the reserve below.
  if (length > 0x7FFFFFFE) OutOfMemory(length * Long(sizeof(Char)));
  text.reserve(Int(length));
  for (Int i = 0; i < pieces.elms(); i++)
    if (pieces[i].op != skip) text += pieces[i].text;
  return text;
}
}  // namespace

Bool TextDiff::Piece::operator==(const Piece &other) const { return op == other.op && StrEqual(text, other.text); }

void AddPiece(Memx<TextDiff::Piece> &pieces, Int op, const Str &text) {
  TextDiff::Piece &piece = pieces.New();
  piece.op = op;
  piece.text = text;
}

// Appends by swapping texts instead of copying them, and leaves from empty. The two lists must be
// different objects: appending to from itself would raise its count on each pass and the loop
// would never end.
void MovePieces(Memx<TextDiff::Piece> &to, Memx<TextDiff::Piece> &from) {
  for (Int i = 0; i < from.elms(); i++) {
    TextDiff::Piece &piece = to.New();
    piece.op = from[i].op;
    Swap(piece.text, from[i].text);
  }
  from.clear();
}

// Each run of changes between two equalities costs the larger of its inserted and deleted lengths,
// since a deleted character paired with an inserted one counts as one substitution. Deleting "abc"
// and inserting "xy" costs 3, not 5.
Int TextDiff::levenshtein(const Memx<Piece> &pieces) const {
  Long distance = 0, inserted = 0, deleted = 0;
  for (Int i = 0; i < pieces.elms(); i++) {
    const Piece &piece = pieces[i];
    if (piece.op == OP_INSERT) {
      inserted += piece.text.length();
    } else if (piece.op == OP_DELETE) {
      deleted += piece.text.length();
    } else {
      distance += inserted > deleted ? inserted : deleted;
      inserted = deleted = 0;
    }
  }
  // A run at the end of the list has no equality after it to add its cost.
  distance += inserted > deleted ? inserted : deleted;
  return ClampToInt(distance);
}

Str TextDiff::sourceText(const Memx<Piece> &pieces) const { return JoinPiecesExcept(pieces, OP_INSERT); }

Str TextDiff::targetText(const Memx<Piece> &pieces) const { return JoinPiecesExcept(pieces, OP_DELETE); }

// Maps a source position to the target by walking both lengths up to the piece that holds loc. For
// equal "ab", insert "xyz", equal "cd" and loc 3, the walk stops in "cd" with last1 = 2 and last2
// = 5, giving 5 + (3 - 2) = 6, the "d" in both texts.
Int TextDiff::mapIndex(const Memx<Piece> &pieces, Int loc) const {
  Long chars1 = 0, chars2 = 0, last1 = 0, last2 = 0;
  Int i = 0;
  for (; i < pieces.elms(); i++) {
    const Piece &piece = pieces[i];
    if (piece.op != OP_INSERT) chars1 += piece.text.length();
    if (piece.op != OP_DELETE) chars2 += piece.text.length();
    // Strictly greater, so a loc right at an insertion maps to the place after the inserted text.
    if (chars1 > loc) break;
    last1 = chars1;
    last2 = chars2;
  }
  // A deleted character has no place in the target, so every loc inside a deletion maps to the
  // point where it was removed. A loc past the source's end keeps its distance past the target's
  // end.
  if (i < pieces.elms() && pieces[i].op == OP_DELETE) return ClampToInt(last2);
  return ClampToInt(last2 + (loc - last1));
}

Str TextDiff::diffPrettyHtml(const Memx<Piece> &pieces) const {
  Str html;
  for (Int i = 0; i < pieces.elms(); i++) {
    const Piece &piece = pieces[i];
    // The ampersand goes first, or those of the entities added below would be escaped again.
    Str text = Replace(piece.text, u"&", u"&amp;", false, false);
    text = Replace(text, u"<", u"&lt;", false, false);
    text = Replace(text, u">", u"&gt;", false, false);
    // Comes after the angle brackets are escaped, so that its own br tag stays markup.
    text = Replace(text, u"\n", u"&para;<br>", false, false);
    switch (piece.op) {
      case OP_INSERT:
        AppendGrowing(html, Str("<ins style=\"background:#e6ffe6;\">") + text + "</ins>");
        break;
      case OP_DELETE:
        AppendGrowing(html, Str("<del style=\"background:#ffe6e6;\">") + text + "</del>");
        break;
      default:
        AppendGrowing(html, Str("<span>") + text + "</span>");
        break;
    }
  }
  return html;
}

Int TextDiff::commonPrefix(const Str &a, const Str &b) const { return PrefixLength(a, a.length(), b, b.length()); }

Int TextDiff::commonSuffix(const Str &a, const Str &b) const { return SuffixLength(a, a.length(), b, b.length()); }

Int TextDiff::commonOverlap(const Str &a, const Str &b) const { return OverlapLength(a, a.length(), b, b.length()); }
}  // namespace XN
