// FaceOrderState: runs, usable neighbours and the stacks of unprocessed triangles.
#include "mesh/FaceOrderState.h"

namespace XN {
namespace {
constexpr UInt NoIndex = 0xFFFFFFFFu;

// The sum wraps in 32 bits: first 0xFFFFFFF0 with count 0x20 ends at 0x10, below first.
Bool RunOverflows(UInt first, UInt count) {
  UInt end = first + count;
  return end < first || end == NoIndex;
}
}  // namespace

void AttributeRuns(Memc<AttributeRun> &runs, const UInt *attributes, UInt faces) {
  runs.clear();
  if (!faces) return;
  if (!attributes) {
    runs.add({0, faces});
    return;
  }
  UInt first = 0;
  // Goes one past the last triangle so that the final run is closed too; the i == faces test comes
  // first and keeps attributes[faces] unread. Attributes 5, 5, 7 give the runs {0, 2} and {2, 1}.
  for (UInt i = 1; i <= faces; i++)
    if (i == faces || attributes[i] != attributes[first]) {
      runs.add({first, i - first});
      first = i;
    }
}

Bool FaceOrderState::init(const UInt *indices, UInt faces, const UInt *adjacency, const Memc<AttributeRun> &runs) {
  totalFaces = faces;
  maxRange = 0;
  this->indices = indices;
  if (!indices || !adjacency || !faces || !runs.elms() || Long(faces) * 3 > 0x7FFFFFFF) return false;
  neighbours.setNum(Int(faces * 3));
  for (const AttributeRun &run : runs) {
    if (RunOverflows(run.first, run.count)) return false;
    if (run.count > maxRange) maxRange = run.count;
    UInt end = run.first + run.count;
    for (UInt j = run.first; j < end; j++) {
      if (j >= faces) return false;
      const UInt *v = indices + j * 3, *adj = adjacency + j * 3;
      Int *own = &neighbours[Int(j * 3)];
      // Links that earlier triangles made to this one are cleared here; those made by later
      // triangles fall to the two-way pass below, as this one links to nobody.
      if (v[0] == NoIndex || v[1] == NoIndex || v[2] == NoIndex || v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) {
        for (Int k = 0; k < 3; k++) {
          if (adj[k] == NoIndex) continue;
          if (adj[k] >= faces) return false;
          for (Int m = 0; m < 3; m++)
            if (neighbours[Int(adj[k] * 3 + m)] == Int(j)) neighbours[Int(adj[k] * 3 + m)] = -1;
        }
        own[0] = own[1] = own[2] = -1;
        continue;
      }
      for (Int k = 0; k < 3; k++) {
        UInt h = adj[k];
        own[k] = -1;
        // A triangle named across two sides is used for neither, so a pair shares at most one link
        // each way.
        if (h == NoIndex || h < run.first || h >= end || h == adj[(k + 1) % 3] || h == adj[(k + 2) % 3]) continue;
        const UInt *hv = indices + h * 3, *hadj = adjacency + h * 3;
        Int m = hadj[0] == j ? 0 : hadj[1] == j ? 1 : hadj[2] == j ? 2 : -1;
        // Side k must run the opposite way in h. For (0, 1, 2) and (2, 1, 3), side 1 of the first
        // goes 1 to 2 and side 0 of the second 2 to 1, so they link.
        if (m >= 0 && v[k] == hv[(m + 1) % 3] && v[(k + 1) % 3] == hv[m]) own[k] = Int(h);
      }
    }
  }
  // The walk enters a neighbour through the side it shares back: keep only two-way links.
  for (UInt j = 0; j < faces; j++)
    for (Int k = 0; k < 3; k++) {
      Int h = neighbours[Int(j * 3) + k];
      if (h >= 0 && neighbour(h, 0) != Int(j) && neighbour(h, 1) != Int(j) && neighbour(h, 2) != Int(j)) neighbours[Int(j * 3) + k] = -1;
    }
  if (!maxRange) return false;
  // Sized once for the largest run; setRange refills it for each run.
  status.setNum(Int(maxRange));
  return true;
}

Bool FaceOrderState::setRange(UInt first, UInt count) {
  if (!count || count > maxRange || UInt(status.elms()) < count || RunOverflows(first, count) || first + count > totalFaces) return false;
  rangeFirst = first;
  rangeCount = count;
  heads[0] = heads[1] = heads[2] = heads[3] = -1;
  for (UInt t = first; t < first + count; t++) {
    Status &s = status[Int(t - first)];
    s = {true, 0, -1, -1};
    const UInt *v = indices + t * 3;
    if (v[0] == NoIndex || v[1] == NoIndex || v[2] == NoIndex) continue;  // stays done: never listed
    s.done = false;
    // The count is 0 to 3 and picks the stack. A triangle with two equal corners has no links and
    // lands in stack 0.
    for (Int k = 0; k < 3; k++) s.unprocessed += neighbour(Int(t), k) >= 0 ? 1 : 0;
    push(Int(t), s.unprocessed);
  }
  return true;
}

Int FaceOrderState::sideOf(Int n, Int t) const {
  for (Int k = 0; k < 3; k++)
    if (neighbour(n, k) == t) return k;
  return 0;
}

void FaceOrderState::push(Int t, Int list) {
  Status &s = status[Int(UInt(t) - rangeFirst)];
  s.previous = -1;
  s.next = heads[list];
  if (s.next >= 0) status[Int(UInt(s.next) - rangeFirst)].previous = t;
  heads[list] = t;
}

void FaceOrderState::unlink(Int t) {
  Status &s = status[Int(UInt(t) - rangeFirst)];
  // Without a previous entry t is the top of its stack, which is found through unprocessed. That
  // count must therefore still be the one t was pushed with.
  if (s.previous >= 0)
    status[Int(UInt(s.previous) - rangeFirst)].next = s.next;
  else
    heads[s.unprocessed] = s.next;
  if (s.next >= 0) status[Int(UInt(s.next) - rangeFirst)].previous = s.previous;
  s.previous = s.next = -1;
}

// Call once per listed triangle: a second call would lower its neighbours' counts again. Links
// stay within a run, so the neighbours' status offsets are valid.
void FaceOrderState::markDone(Int t) {
  unlink(t);
  status[Int(UInt(t) - rangeFirst)].done = true;
  for (Int k = 0; k < 3; k++) {
    Int n = neighbour(t, k);
    if (n < 0 || done(n)) continue;
    // Unlinked before the count drops, because unlink uses the old count to find the stack. The
    // push then puts n on top of its new stack.
    unlink(n);
    status[Int(UInt(n) - rangeFirst)].unprocessed--;
    push(n, status[Int(UInt(n) - rangeFirst)].unprocessed);
  }
}
}  // namespace XN
