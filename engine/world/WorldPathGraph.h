#pragma once
// WorldPathGraph: the graph the world links over the regions of its active areas' 2-D path grids
// (game/AreaPath.h), so that a game can ask whether and through which areas two places connect.
//
// Nodes: first the region nodes (kind 1), one per region of each area's grid, appended by the
// world with addRegion; then the clusters (kind 0) that cluster() builds over them, level by
// level. Each node's links are consecutive in links(); links join nodes of one level only.
//
// Clustering passes, starting with the region nodes: every node of the previous level that has
// links and no parent opens a new cluster with all its linked nodes that have no parent yet, or,
// when every linked node already has one, is put aside; a node put aside then joins the cluster,
// among its linked nodes' clusters, with the fewest members. Nodes without links never get a
// parent. Each new cluster links to every other cluster one of its members links to, at the
// lowest cost of those member links. The passes end when one makes no cluster. So two nodes are
// connected exactly when their parent chains meet.
//
// find: the connectivity test, then waves from `from` over the links (a frontier node relaxes its
// links, last to first; an improved node joins the next wave once; after the first wave that
// reached `to` the route is read back). findHierarchical: the same test, then that search among
// the members of the clusters the common ancestor holds, refined level by level inside the
// clusters on the route found. Both give the route from `to` back to the node after `from`.
//
// One thread at a time (the searches write work fields in the nodes).
#include "base/Types.h"
#include "math/Vec2.h"
#include "memory/Memc.h"

namespace XN {
struct WorldPathNode {
  Int id = 0;          // its own number
  Int stamp = 0;       // the search that last reached it
  Int cost = 0;        // its cost in that search
  Int prev = -1;       // its predecessor in that search
  Byte kind = 1;       // 1 a region of an area, 0 a cluster of nodes
  Bool queued = false;  // in the next wave of the search
  Int links = 0;       // the number of its links
  Int first_link = 0;  // the index of its first link in the graph's links
  Int parent = -1;     // its cluster, -1 when none
  Int next = -1;       // the next member of its cluster (a ring)
  VecI2 xy{0, 0};      // a region: its area's cell
  Int region = 0;      // a region: its number in the area's grid
  Int first_member = -1;  // a cluster: one of its members
  Int members = 0;        // a cluster: how many
  Int mark = 0;           // a cluster: the refinement of a hierarchical search that routes through it
};

struct WorldPathLink {
  Int node;  // the target
  Int cost;
};

// A link found while building: from node to node at cost.
struct WorldPathEdge {
  Int from, to, cost;
};

class WorldPathGraph {
 public:
  const Memc<WorldPathNode> &nodes() const { return nodes_; }
  const Memc<WorldPathLink> &links() const { return links_; }

  void clear();
  // A region node (no links, no parent); its number.
  Int addRegion(const VecI2 &xy, Int region);
  // The region nodes' links from edges (any order; of several links between the same two nodes
  // the lowest cost is kept; links to themselves and to nodes out of range are dropped), then
  // the clusters. Call once, after the last addRegion.
  void link(Memc<WorldPathEdge> &edges);

  // The route from `from` to `to`: nodes cleared, then the nodes from `to` back to the one after
  // `from`. False when either is out of range or they are not connected; true with no nodes when
  // they are the same.
  Bool find(Int from, Int to, Memc<Int> &nodes);
  Bool findHierarchical(Int from, Int to, Memc<Int> &nodes);

 private:
  Bool linkUp(Int from, Int to, Int &a, Int &b) const;  // the two ancestors under the common one
  void cluster(Int level_begin, Int level_end);
  void clusterJoin(Int cluster, Int node);
  void clusterLinks(Int begin, Int end);
  void addLinks(Memc<WorldPathEdge> &edges);  // sorted by node, one link per target at its lowest cost
  // The waves from `from` to `to` over nodes whose parent is marked route_mark (any with -1).
  Bool search(Int from, Int to, Int route_mark, Memc<Int> &nodes);

  Memc<WorldPathNode> nodes_;
  Memc<WorldPathLink> links_;
  Int stamp_ = 0, route_stamp_ = 0;
};
}  // namespace XN
