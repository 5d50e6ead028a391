#pragma once
// The bookkeeping of the vertex-cache face ordering (mesh/CacheOrderFaces.h): the runs of
// triangles of equal attribute, which are ordered each on its own, and for the run being ordered
// the unprocessed triangles in four stacks by their count of unprocessed neighbours, so the
// walk finds a start triangle in constant time.
#include "memory/Memc.h"
#include "memory/Mems.h"

namespace XN {
struct AttributeRun {
  UInt first, count;
};
// The maximal runs of consecutive triangles with equal attribute, in order; without attributes
// one run of every triangle; none for no triangles.
void AttributeRuns(Memc<AttributeRun> &runs, const UInt *attributes, UInt faces);

struct FaceOrderState {
  struct Status {
    Bool done;
    Int unprocessed, previous, next;  // neighbours not done; the links of its stack (-1 none)
  };

  Int heads[4] = {-1, -1, -1, -1};  // top of the stack of triangles with 0 to 3 unprocessed neighbours
  UInt rangeFirst = 0, rangeCount = 0, maxRange = 0, totalFaces = 0;
  Mems<Status> status;   // one per triangle of the current run, by its offset from rangeFirst
  Mems<Int> neighbours;  // three per triangle: the usable neighbours, -1 none
  const UInt *indices = nullptr;  // init's, three per triangle

  // The neighbours of every triangle: across side k (corner k to k + 1) the adjacent triangle
  // of the same run that names this one back across the same side run the other way. Degenerate
  // triangles (an index of -1 or two equal ones) have none and are nobody's neighbour, and a
  // link kept only one way is dropped. False for missing data, no runs, runs outside the
  // triangles or an adjacency entry beyond them.
  Bool init(const UInt *indices, UInt faces, const UInt *adjacency, const Memc<AttributeRun> &runs);
  // Starts ordering the run (first, count): its triangles without an index of -1 stacked by
  // their neighbour counts (those with one are never listed). False for an empty run, one
  // larger than init's largest or past the triangles.
  Bool setRange(UInt first, UInt count);
  // Triangle t emitted: unstacked, and each neighbour not done moved to the stack of one less.
  void markDone(Int t);

  Int neighbour(Int t, Int side) const { return neighbours[t * 3 + side]; }
  Bool done(Int t) const { return status[Int(UInt(t) - rangeFirst)].done; }
  // The side of n across which t lies; 0 when t is not n's neighbour.
  Int sideOf(Int n, Int t) const;

 private:
  void push(Int t, Int list);
  void unlink(Int t);
};
}  // namespace XN
