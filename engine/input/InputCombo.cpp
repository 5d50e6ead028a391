/*
 * Keeps the pushed inputs in a ring of eight slots and matches a sequence by walking back from the
 * newest entry, so inputs older than the sequence don't matter.
 */
#include "input/InputCombo.h"

#include "services/Time.h"

namespace XN {
void InputCombo::add(const InputButton &b) {
  time[pos] = Flt(Time.frameTime.load());
  input[pos] = b;
  pos = Byte((pos + 1) & 7);
  if (count < 8) count++;
}

Bool InputCombo::check(const InputBinding *const *bindings, Int n) const {
  if (count < n) return false;
  Flt newer = Flt(Time.frameTime.load());
  for (Int i = 0; i < n; i++) {
    // The mask wraps behind slot 0: with pos 0 and i 0, -1 & 7 gives 7.
    Int slot = (pos - 1 - i) & 7;  // the i-th most recent entry
    if (!bindings[n - 1 - i]->has(input[slot])) return false;
    // The first pass compares with the current time, so a finished sequence stops matching once
    // gap seconds have passed; each later pass compares with the input that followed.
    if (!(newer - time[slot] < gap)) return false;
    newer = time[slot];
  }
  return true;
}

Bool InputCombo::check(const InputBinding &b1, const InputBinding &b2) const {
  const InputBinding *b[] = {&b1, &b2};
  return check(b, 2);
}
Bool InputCombo::check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3) const {
  const InputBinding *b[] = {&b1, &b2, &b3};
  return check(b, 3);
}
Bool InputCombo::check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3,
                       const InputBinding &b4) const {
  const InputBinding *b[] = {&b1, &b2, &b3, &b4};
  return check(b, 4);
}
Bool InputCombo::check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3,
                       const InputBinding &b4, const InputBinding &b5) const {
  const InputBinding *b[] = {&b1, &b2, &b3, &b4, &b5};
  return check(b, 5);
}
}  // namespace XN
