#pragma once
// Backend::BatchQuery: a batch of raycasts against a scene, queued and then run together (the
// vehicles' wheel rays). Each queued ray carries the query's filter words; before a shape is
// tested the pre-filter sees those and the shape's query words (RigidActor::queryFilter) and answers QUERY_IGNORE (skip the
// shape) or QUERY_BLOCK (the shape can be hit). execute gives every ray its closest hit; rays
// lying close together (a vehicle's wheels) share one walk of the broadphase.
//
// Ownership: Create makes it over a scene that outlives it; release frees it. Threads: every
// call takes the backend lock; the caller holds the physics lock.
#include <vector>

#include "physics/backend/BackendTypes.h"

struct btDbvtProxy;

namespace XN::Backend {
class Scene;

enum QUERY_ANSWER : UInt { QUERY_IGNORE = 0, QUERY_BLOCK = 2 };
using QueryPreFilter = UInt (*)(const FilterData &query, const FilterData &shape);

struct BatchQueryDesc {
  Int max_raycasts = 0, max_sweeps = 0, max_overlaps = 0;
  RayHit *ray_results = nullptr;  // max_raycasts records, the caller's
  QueryPreFilter pre_filter = nullptr;  // null: every shape blocks
};

class BatchQuery {
 public:
  // Null unless 1 to 64 raycasts with their result records and no sweeps or overlaps are asked.
  static BatchQuery *Create(Scene &scene, const BatchQueryDesc &desc);
  void release();

  const BatchQueryDesc &desc() const { return desc_; }
  // Queues a ray along dir (unit length) within length; false when the batch is full or a
  // value is not finite.
  Bool raycast(const Vec &from, const Vec &dir, Flt length, const FilterData &query);
  // Runs the queued rays into the result records (a miss gets actor null and dist length) and
  // empties the queue; returns the number of hits.
  Int execute();

 private:
  struct Ray {
    Vec from, dir;
    Flt length;
    FilterData query;
  };
  BatchQuery() = default;
  ~BatchQuery();
  // Gathers into shared_ the broadphase entries the queued rays may meet when they lie close
  // enough together to share one walk of the broadphase; false when they walk it each.
  Bool gatherShared();
  Scene *scene_ = nullptr;
  BatchQueryDesc desc_;
  Ray *rays_ = nullptr;
  Int queued_ = 0;
  std::vector<const btDbvtProxy *> shared_;
};
}  // namespace XN::Backend
