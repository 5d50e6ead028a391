#pragma once
// Poly: a closed polygon whose corners are indices into a point array it does not own, kept in a
// linked list so corners can be cut out and two polygons joined without moving the points. Each
// corner caches its corner angle in the x-y plane, from which the polygon tells its winding.
//
// The point array must outlive the polygon and keep its indices valid; two polygons joined by
// merge must index the same array. The owner appends corners (vtx, edge) to vtxs itself and then
// calls setAngles. Neighbours are cyclic: before the first node comes the last. Not shared between
// threads while it changes.
#include "memory/Meml.h"
#include "math/Vec.h"

namespace XN {
struct Color;

struct PolyVtx {
  Int vtx;    // index into pos
  Int edge;   // the source edge the owner records for the corner (-1 for corners made by merge)
  Flt angle;  // the corner angle in [0, 2*pi): the turn from the direction toward the previous
              // corner to the direction toward the next one, counter-clockwise
};

struct Poly {
  Bool angles_valid = false;  // the corners' angle values are current
  Int id = 0;                 // the owner's identifier
  const Vec *pos = nullptr;   // the points the corners index (x and y for angles and winding)
  Meml<PolyVtx> vtxs;         // the corners in order
  Byte winding = 0;           // cache of ccw: 0 not computed, 1 false, 2 true

  void del();  // back to the state of a new polygon
  void create(const Vec *pos, Int id);  // del, then pos and id set

  void setAngles();  // every corner's angle; nothing without corners
  // Whether the corners run counter-clockwise with x right and y up: the angles of the corners
  // that turn (above 3.5e-5 and below 2*pi - 3.5e-5: spikes and back-tracks count in neither)
  // sum to more than pi per such corner. Cached until the polygon becomes empty or is merged;
  // false without corners (nothing cached).
  Bool ccw();
  Flt length2D() const;  // the closed perimeter in x and y; 0 below two corners
  Flt length() const;    // the closed perimeter in 3-D

  // Removes the corner of node (a node of vtxs) and updates the angles of its neighbours when the
  // angles are valid. The winding stays; an emptied polygon loses both caches.
  void remove(MemlNode *node);
  // Joins other into this with a bridge between p (a node of this) and q (a node of other): the
  // corners of this up to p, of other from q to its last and from its first to q, then of this
  // from p to its last. A null p puts all of this first and nothing after other; a null q takes
  // other's corners once, first to last. Keeps this id and pos; other is not changed.
  void merge(const Poly &other, MemlNode *p, MemlNode *q);

  // Debug drawing (graphics/PolyDraw.cpp, main thread, through VtxInd): each edge and then its
  // start corner as a square of half-size 0.007, in x and y on the screen or projected from 3-D.
  void draw2D(const Color &color) const;
  void draw(const Color &color) const;
};

void Swap(Poly &a, Poly &b);  // the whole contents
}  // namespace XN
