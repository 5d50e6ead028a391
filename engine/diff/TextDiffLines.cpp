// Line mode: long texts are diffed line by line first (one character per distinct line), and
// only the replaced runs of lines are diffed again character by character.
#include "diff/DiffText.h"
#include "diff/TextDiff.h"
#include "hash/XXHash.h"
#include "string/TextRef.h"

namespace XN {
namespace {
using Piece = TextDiff::Piece;

// Codes are single characters; 0 is never a code (table element 0 is the empty text), so at
// most 65,535 distinct lines fit one diff.
constexpr Int LastCode = 0xFFFF;
// The highest code the first text may take when it alone would use them all, leaving the rest
// to the second text.
constexpr Int FirstTextLastCode = 43690;

// The line table and its index: each distinct line once, its code being its place in the
// table, found by its text through an open-addressing hash table of codes (kept at most half
// full). Element 0 is the empty text, so that no line gets the code 0.
class LineTable {
 public:
  LineTable() { reset(); }
  LineTable(const LineTable &) = delete;
  LineTable &operator=(const LineTable &) = delete;

  void reset() {
    lines_.clear();
    lines_.New();
    slots_.del();
    slots_.setNumZero(1024);
  }
  Int count() const { return lines_.elms(); }
  // The line of a code; the empty text for a code not in the table.
  const Str &line(Int code) const { return lines_[code < lines_.elms() ? code : 0]; }

  // The code of the line [text, text + length), or 0 when it is not in the table yet.
  Int find(CChar *text, Int length, UInt hash) const {
    for (UInt mask = UInt(slots_.elms() - 1), i = hash & mask;; i = (i + 1) & mask) {
      Int code = slots_[i];
      if (!code) return 0;
      const Str &known = lines_[code];
      if (known.length() == length && SameChars(known, text, length)) return code;
    }
  }
  // Adds a line that is not in the table and gives its code.
  Int add(CChar *text, Int length, UInt hash) {
    Int code = lines_.elms();
    lines_.New() = Str(TextRef(text, length));
    if (Long(code) * 2 >= slots_.elms()) {
      slots_.del();
      slots_.setNumZero(CeilPow2(UInt(code)) * 4);
      for (Int known = 1; known < code; known++) place(known, Hash(lines_[known], lines_[known].length()));
    }
    place(code, hash);
    return code;
  }
  static UInt Hash(CChar *text, Int length) { return xxHash32Mem(text, length * Int(sizeof(Char))); }

 private:
  static Bool SameChars(CChar *a, CChar *b, Int length) {
    for (Int i = 0; i < length; i++)
      if (a[i] != b[i]) return false;
    return true;
  }
  void place(Int code, UInt hash) {
    UInt mask = UInt(slots_.elms() - 1), i = hash & mask;
    while (slots_[i]) i = (i + 1) & mask;
    slots_[i] = code;
  }

  Memx<Str> lines_;
  Memc<Int> slots_;
};

// Appends one code per line of text to codes, each line ending after its '\n' (the last one
// at the text's end). A line not in the table gets the next code while that is below
// last_code; when only last_code is left, or at a line equal to sync, the rest of the text
// becomes one last line. Whether that happened; fold_line then gets the line it started at.
Bool EncodeLines(const Str &text, LineTable &table, Int last_code, const Str &sync, Str &codes, Str &fold_line) {
  CChar *t = text;
  Int length = text.length(), lines = 0;
  for (Int i = 0; i < length; i++) lines += t[i] == '\n';
  codes.reserve(codes.length() + lines + 1);
  for (Int start = 0; start < length;) {
    Int end = start;
    while (end < length - 1 && t[end] != '\n') end++;
    Int n = end - start + 1;
    UInt hash = LineTable::Hash(t + start, n);
    Int code = table.find(t + start, n, hash);
    Bool rest = !code && (table.count() >= last_code || (sync.length() == n && StrHasAt(text, start, sync)));
    if (rest) {
      fold_line = Str(TextRef(t + start, n));
      n = length - start;
      hash = LineTable::Hash(t + start, n);
      code = table.find(t + start, n, hash);
    }
    if (!code) code = table.add(t + start, n, hash);
    codes += Char(code);
    if (rest) return true;
    start += n;
  }
  return false;
}
}  // namespace

Memx<Piece> TextDiff::diffLineMode(const Str &source, const Str &target, Int deadline) const {
  // One code per line. Past 65,535 distinct lines the codes would repeat. When the source
  // alone takes them all it is encoded again with two thirds of them and ends in one line
  // holding the rest of it; the target then ends the same way at the line where the source's
  // rest began (so that both rests face each other in the diff), or when it runs out of codes.
  LineTable table;
  Str source_codes, target_codes, fold_line, no_line;
  if (EncodeLines(source, table, LastCode, no_line, source_codes, fold_line)) {
    table.reset();
    source_codes.clear();
    EncodeLines(source, table, FirstTextLastCode, no_line, source_codes, fold_line);
  } else {
    fold_line.clear();
  }
  EncodeLines(target, table, LastCode, fold_line, target_codes, no_line);

  Memx<Piece> coded = diffMainDeadline(source_codes, target_codes, false, deadline);
  for (Int i = 0; i < coded.elms(); i++) {  // codes back to lines
    const Str &codes = coded[i].text;
    Long length = 0;
    for (Int k = 0; k < codes.length(); k++) length += table.line(codes[k]).length();
    Str lines;
    if (length > 0x7FFFFFFE) OutOfMemory(length * Long(sizeof(Char)));
    lines.reserve(Int(length));
    for (Int k = 0; k < codes.length(); k++) lines += table.line(codes[k]);
    Swap(coded[i].text, lines);
  }
  diffCleanupSemantic(coded);

  // Each run of replaced lines (deletions and insertions between two equalities) is diffed
  // again by characters.
  Memx<Piece> pieces;
  Int deletes = 0, inserts = 0, run = 0;
  Str deleted, inserted;
  for (Int i = 0; i <= coded.elms(); i++) {  // i == the count stands for a closing equality
    if (i < coded.elms() && coded[i].op != OP_EQUAL) {
      (coded[i].op == OP_DELETE ? deletes : inserts)++;
      AppendGrowing(coded[i].op == OP_DELETE ? deleted : inserted, coded[i].text);
      continue;
    }
    if (deletes && inserts) {
      Memx<Piece> again = diffMainDeadline(deleted, inserted, false, deadline);
      MovePieces(pieces, again);
    } else {
      for (Int k = run; k < i; k++) AddPiece(pieces, coded[k].op, coded[k].text);
    }
    if (i < coded.elms()) AddPiece(pieces, OP_EQUAL, coded[i].text);
    deletes = inserts = 0;
    deleted.clear();
    inserted.clear();
    run = i + 1;
  }
  return pieces;
}
}  // namespace XN
