#pragma once
// PathObstacle: a shape placed in a path world's obstacle list, cutting a hole into the tiles it
// touches (widened by the agent radius, reaching down by the agent height). Changing or removing
// it marks those tiles; the world rebuilds them before its next query or draw.
//
// The handle refers to its entry in the world's list; the world must outlive the handle's use
// (the world's del empties the list, and the handle then holds nothing). Not copyable. The
// world's thread only.
#include "base/Installed.h"
#include "geometry/Shape.h"

namespace XN {
class PathWorld;

// The world manager's path world, installed by the world layer (world/World.cpp); none while no
// world is loaded (and by the base, before any world layer).
struct ManagedPathWorldCalls {
  virtual ~ManagedPathWorldCalls() = default;
  virtual PathWorld *pathWorld() { return nullptr; }
};
extern Installed<ManagedPathWorldCalls> ManagedPathWorld;

class PathObstacle {
 public:
  PathObstacle() = default;
  ~PathObstacle() { del(); }
  PathObstacle(const PathObstacle &) = delete;
  PathObstacle &operator=(const PathObstacle &) = delete;

  // Removes the current entry, then places shape in world: none leaves the obstacle empty and
  // gives true; points, edges, boxes, oriented boxes, balls, capsules, tubes and pyramids are
  // placed (true); other kinds leave it empty (false). A null world means the world manager's
  // path world (ManagedPathWorld): false while no world is loaded.
  Bool set(const Shape &shape, PathWorld *world);
  // The placed shape, or none when not placed or when the world no longer holds the entry.
  Shape shape() const;
  // A placed obstacle takes a supported shape in place (marking the old and the new tiles); an
  // unsupported one removes it; an obstacle not placed stays as it is.
  PathObstacle &operator=(const Shape &shape);
  // Marks the touched tiles and removes the entry (left alone when the world no longer holds it).
  void del();

 private:
  Bool placed() const;

  PathWorld *world_ = nullptr;
  Shape *entry_ = nullptr;
};
}  // namespace XN
