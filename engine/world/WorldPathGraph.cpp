/*
 * Keeps the regions and the clusters above them in one node array and answers route queries over
 * it. link turns the edges into one run of links per node, then cluster alternates between
 * grouping a level's nodes and deriving the links between the groups. Both queries first climb the
 * parents through linkUp, so an unconnected pair fails without a search, and then share search,
 * which leaves its work in the nodes under a stamp.
 */
#include "world/WorldPathGraph.h"

#include <algorithm>
#include <climits>

namespace XN {
void WorldPathGraph::clear() {
  nodes_.clear();
  links_.clear();
}

Int WorldPathGraph::addRegion(const VecI2 &xy, Int region) {
  const Int i = nodes_.elms();
  WorldPathNode &n = nodes_.New();
  n = WorldPathNode();
  n.id = i;
  n.kind = 1;
  n.xy = xy;
  n.region = region;
  n.first_link = links_.elms();
  return i;
}

// Appends each node's links as one run, so a node can take its links in one call only. Sorting
// puts the cheapest of equal pairs first: (2,5,7), (2,5,5) and (2,3,5) leave node 2 with links to
// 3 and 5, each at cost 5.
void WorldPathGraph::addLinks(Memc<WorldPathEdge> &edges) {
  std::sort(edges.begin(), edges.end(), [](const WorldPathEdge &a, const WorldPathEdge &b) {
    return a.from != b.from ? a.from < b.from : a.to != b.to ? a.to < b.to : a.cost < b.cost;
  });
  for (Int i = 0; i < edges.elms(); i++) {
    const WorldPathEdge &e = edges[i];
    if (i && edges[i - 1].from == e.from && edges[i - 1].to == e.to) continue;  // a higher cost of the same pair
    WorldPathNode &n = nodes_[e.from];
    if (!n.links) n.first_link = links_.elms();
    n.links++;
    links_.add({e.to, e.cost});
  }
}

void WorldPathGraph::link(Memc<WorldPathEdge> &edges) {
  const Int n = nodes_.elms();
  Memc<WorldPathEdge> valid;
  // The unsigned compare also drops negative numbers. A self link has to go because it would let
  // an isolated node open a cluster of its own.
  for (const WorldPathEdge &e : edges)
    if (UInt(e.from) < UInt(n) && UInt(e.to) < UInt(n) && e.from != e.to) valid.add(e);
  addLinks(valid);
  cluster(0, n);
}

void WorldPathGraph::clusterJoin(Int cluster, Int node) {
  WorldPathNode &c = nodes_[cluster], &m = nodes_[node];
  m.parent = cluster;
  if (c.first_member < 0) {
    c.first_member = node;
    m.next = node;
  } else {
    WorldPathNode &first = nodes_[c.first_member];
    m.next = first.next;
    first.next = node;
  }
  c.members++;
}

// Runs once the whole level has joined, as it reads the parents at both ends of a link. Edges are
// gathered first because addLinks grows the array being read.
void WorldPathGraph::clusterLinks(Int begin, Int end) {
  Memc<WorldPathEdge> edges;
  for (Int c = begin; c < end; c++) {
    const Int first = nodes_[c].first_member;
    Int m = first;
    do {
      const WorldPathNode &member = nodes_[m];
      for (Int l = 0; l < member.links; l++) {
        const WorldPathLink &link = links_[member.first_link + l];
        const Int other = nodes_[link.node].parent;
        if (other >= 0 && other != c) edges.add({c, other, link.cost});
      }
      m = member.next;
    } while (m != first);
  }
  addLinks(edges);
}

// In a chain 0-1-2, node 0 opens cluster 3 and takes 1; node 2 has no free neighbour, is put aside
// and joins 3, and the next pass makes nothing. An opener takes at least one other node, so a new
// level has at most half the nodes of the one below and the loop ends.
void WorldPathGraph::cluster(Int begin, Int end) {
  Memc<Int> aside;
  for (;;) {
    const Int made = nodes_.elms();
    aside.clear();
    for (Int i = begin; i < end; i++) {
      const WorldPathNode &n = nodes_[i];
      if (!n.links || n.parent >= 0) continue;
      Bool free = false;
      for (Int l = 0; l < n.links && !free; l++) free = nodes_[links_[n.first_link + l].node].parent < 0;
      if (!free) {
        aside.add(i);
        continue;
      }
      const Int c = nodes_.elms();
      WorldPathNode &made_cluster = nodes_.New();
      made_cluster = WorldPathNode();
      made_cluster.id = c;
      made_cluster.kind = 0;
      made_cluster.first_link = links_.elms();
      clusterJoin(c, i);
      // nodes_.New() may move the array, so n must not be used any more and the opener is looked
      // up again.
      const WorldPathNode &opener = nodes_[i];
      for (Int l = 0; l < opener.links; l++) {
        const Int t = links_[opener.first_link + l].node;
        if (nodes_[t].parent < 0) clusterJoin(c, t);
      }
    }
    for (Int i : aside) {
      const WorldPathNode &n = nodes_[i];
      Int best = -1;
      for (Int l = 0; l < n.links; l++) {
        const Int p = nodes_[links_[n.first_link + l].node].parent;
        if (p >= 0 && (best < 0 || nodes_[p].members < nodes_[best].members)) best = p;
      }
      if (best >= 0) clusterJoin(best, i);
    }
    if (nodes_.elms() == made) return;
    clusterLinks(made, nodes_.elms());
    begin = made;
    end = nodes_.elms();
  }
}

// Both sides climb in step, so they can meet only if from and to are on the same level. On success
// a and b are the two children of the common cluster.
Bool WorldPathGraph::linkUp(Int from, Int to, Int &a, Int &b) const {
  a = from;
  b = to;
  for (;;) {
    const Int pa = nodes_[a].parent, pb = nodes_[b].parent;
    if (pa < 0 || pb < 0) return false;
    if (pa == pb) return true;
    a = pa;
    b = pb;
  }
}

Bool WorldPathGraph::search(Int from, Int to, Int route_mark, Memc<Int> &route) {
  if (++stamp_ == 0) {
    for (WorldPathNode &n : nodes_) n.stamp = 0;
    stamp_ = 1;
  }
  const auto allowed = [&](Int node) {
    const Int p = nodes_[node].parent;
    return route_mark < 0 || (p >= 0 && nodes_[p].mark == route_mark);
  };
  WorldPathNode &start = nodes_[from];
  start.stamp = stamp_;
  start.cost = 0;
  start.prev = -1;
  Memc<Int> waves[2];  // this wave and the next
  waves[0].add(from);
  for (Int wave = 0; waves[wave & 1].elms(); wave++) {
    Memc<Int> &frontier = waves[wave & 1], &next = waves[(wave + 1) & 1];
    // Cleared before relaxing, so a node of this wave whose cost drops again can enter the next
    // one.
    for (Int f : frontier) nodes_[f].queued = false;
    next.clear();
    Bool reached = false;
    for (Int i = frontier.elms() - 1; i >= 0; i--) {
      const Int f = frontier[i];
      const WorldPathNode &fn = nodes_[f];
      for (Int l = 0; l < fn.links; l++) {
        const WorldPathLink &link = links_[fn.first_link + l];
        if (!allowed(link.node)) continue;
        WorldPathNode &t = nodes_[link.node];
        if (t.stamp != stamp_) {
          t.stamp = stamp_;
          t.cost = INT_MAX;
          t.prev = -1;
          t.queued = false;
        }
        if (fn.cost + link.cost >= t.cost) continue;
        t.cost = fn.cost + link.cost;
        t.prev = f;
        // The wave is still finished, so a cheaper way found within it replaces this one. Later
        // waves are not tried: a direct link of cost 12 wins over two links of 5.
        if (link.node == to) {
          reached = true;
        } else if (!t.queued) {
          t.queued = true;
          next.add(link.node);
        }
      }
    }
    if (reached) {
      for (Int n = to; n != from; n = nodes_[n].prev) route.add(n);
      return true;
    }
  }
  return false;
}

Bool WorldPathGraph::find(Int from, Int to, Memc<Int> &nodes) {
  nodes.clear();
  if (UInt(from) >= UInt(nodes_.elms()) || UInt(to) >= UInt(nodes_.elms())) return false;
  if (from == to) return true;
  Int a, b;
  return linkUp(from, to, a, b) && search(from, to, -1, nodes);
}

Bool WorldPathGraph::findHierarchical(Int from, Int to, Memc<Int> &nodes) {
  nodes.clear();
  if (UInt(from) >= UInt(nodes_.elms()) || UInt(to) >= UInt(nodes_.elms())) return false;
  if (from == to) return true;
  Int a, b;
  if (!linkUp(from, to, a, b)) return false;
  // The two chains of ancestors, from the regions up to the children of the common cluster.
  Memc<Int> up_from, up_to;
  for (Int n = from;; n = nodes_[n].parent) {
    up_from.add(n);
    if (n == a) break;
  }
  for (Int n = to;; n = nodes_[n].parent) {
    up_to.add(n);
    if (n == b) break;
  }
  // Level by level: the route among the members of the clusters the level above routed through.
  Memc<Int> clusters, route;
  clusters.add(nodes_[a].parent);
  for (Int level = up_from.elms() - 1; level >= 0; level--) {
    if (++route_stamp_ == 0) {
      for (WorldPathNode &n : nodes_) n.mark = 0;
      route_stamp_ = 1;
    }
    for (Int c : clusters) nodes_[c].mark = route_stamp_;
    route.clear();
    if (!search(up_from[level], up_to[level], route_stamp_, route)) return false;
    // The route leaves out its start, so the ancestor of from is added; without it the next level
    // could not step to the other members of that cluster.
    clusters = route;
    clusters.add(up_from[level]);
  }
  nodes = route;
  return true;
}
}  // namespace XN
