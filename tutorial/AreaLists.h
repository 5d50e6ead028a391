#pragma once
// The area lists of the tutorial's worlds (TerrainWorld.h, VolumeWorld.h): plain pointers to
// area records that the world's grid owns, each area in at most one list. Include keeps a
// pointer once; exclude does not keep the order. The queueing and drawing walks both worlds
// share. Callers guard the lists and the grid (none of this locks).
#include "base/Types.h"
#include "graphics/Display.h"
#include "math/Vec2.h"
#include "math/VecGeometry.h"
#include "geometry/Grid.h"
#include "memory/Memb.h"

// Appends area when list does not hold it yet; true when it appended.
template <typename Area> XN::Bool AreaInclude(XN::Memb<Area *> &list, Area *area) {
  for (XN::Int i = 0; i < list.elms(); i++)
    if (list[i] == area) return false;
  list.add(area);
  return true;
}

// Finds area from the last element down and moves the last element into its place (the order is
// not kept); true when it was there.
template <typename Area> XN::Bool AreaExclude(XN::Memb<Area *> &list, Area *area) {
  for (XN::Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == area) {
      list.remove(i);
      return true;
    }
  return false;
}

// Moves area from one list to the other (appended there when it does not hold it yet).
template <typename Area> void AreaMove(XN::Memb<Area *> &from, XN::Memb<Area *> &to, Area *area) {
  AreaInclude(to, area);
  AreaExclude(from, area);
}

// The move of a cached area at distance d (Dist2 to the camera's cell - 1): to active when
// d <= radius², its physics released and to unloading when d > radius² + 5, else none.
template <typename Area>
void AreaPromoteOrUnload(Area *area, XN::Int d, XN::Int radius, XN::Memb<Area *> &cached, XN::Memb<Area *> &active, XN::Memb<Area *> &unloading) {
  if (d <= radius * radius) {
    AreaMove(cached, active, area);
  } else if (d > radius * radius + 5) {
    area->releasePhysics();
    AreaMove(cached, unloading, area);
  }
}

// Queues every empty area of the square cell ± (radius + 1) that lies near enough to be built
// (Dist2(its cell, cell) - 1 <= radius² + 5) by appending it to cached, creating the grid's
// records of the whole square on the way; true when it appended one.
template <typename Area> XN::Bool AreaQueue(XN::Grid<Area> &areas, XN::Memb<Area *> &cached, const XN::VecI2 &cell, XN::Int radius) {
  const XN::Int limit = radius * radius + 5;
  XN::Bool queued = false;
  for (XN::Int i = cell.x - radius - 1; i <= cell.x + radius + 1; i++)
    for (XN::Int j = cell.y - radius - 1; j <= cell.y + radius + 1; j++) {
      Area *a = XN::Grid<Area>::data(areas.get(XN::VecI2(i, j)));
      if (a && XN::Dist2(XN::VecI2(i, j), cell) - 1 <= limit && a->state == 0 && AreaInclude(cached, a)) queued = true;
    }
  return queued;
}

// Draws the areas of active and then of cached, each from the last to the first, at the
// display's level-of-detail setting B of 1, restored afterwards; the number of areas that put
// their mesh on the frame.
template <typename Area> XN::Int AreaDraw(const XN::Memb<Area *> &active, const XN::Memb<Area *> &cached) {
  const XN::Flt lod = XN::D.lodFactorB();
  XN::D.lodFactorB(1);
  XN::Int drawn = 0;
  for (XN::Int i = active.elms() - 1; i >= 0; i--) drawn += active[i]->draw();
  for (XN::Int i = cached.elms() - 1; i >= 0; i--) drawn += cached[i]->draw();
  XN::D.lodFactorB(lod);
  return drawn;
}
