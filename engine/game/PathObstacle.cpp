/*
 * Keeps one shape as an entry in a path world's obstacle list. Adding, changing or removing the
 * entry marks the tiles around it, and the world's later update reads the list as it then stands.
 * Reading, changing and removing first ask placed, so an entry the list has dropped is not
 * touched.
 */
#include "game/PathObstacle.h"

#include "game/PathWorld.h"

namespace XN {
constinit Installed<ManagedPathWorldCalls> ManagedPathWorld;

namespace {
Bool ObstacleKind(SHAPE_TYPE type) {
  switch (type) {
    case SHAPE_POINT:
    case SHAPE_EDGE:
    case SHAPE_BOX:
    case SHAPE_OBOX:
    case SHAPE_BALL:
    case SHAPE_CAPSULE:
    case SHAPE_TUBE:
    case SHAPE_PYRAMID: return true;
    default: return false;
  }
}
}  // namespace

Bool PathObstacle::placed() const { return world_ && entry_ && world_->obstacles().validIndex(entry_) >= 0; }

void PathObstacle::del() {
  if (placed()) {
    // Marked while the entry still exists, since its shape tells which tiles lose their hole.
    world_->markTiles(*entry_);
    world_->obstacles().removeData(entry_);
  }
  world_ = nullptr;
  entry_ = nullptr;
}

Bool PathObstacle::set(const Shape &shape, PathWorld *world) {
  del();
  if (shape.type == SHAPE_NONE) return true;
  if (!world) world = ManagedPathWorld.used().pathWorld();
  if (!world || !ObstacleKind(shape.type)) return false;
  world_ = world;
  entry_ = &world->obstacles().New();
  *entry_ = shape;
  world->markTiles(shape);
  return true;
}

Shape PathObstacle::shape() const { return placed() ? *entry_ : Shape(); }

PathObstacle &PathObstacle::operator=(const Shape &shape) {
  if (!placed()) return *this;
  if (!ObstacleKind(shape.type)) {
    del();
    return *this;
  }
  // A shape moved between tiles needs both rebuilt, so the old one is marked before it is
  // overwritten.
  world_->markTiles(*entry_);
  *entry_ = shape;
  world_->markTiles(shape);
  return *this;
}
}  // namespace XN
