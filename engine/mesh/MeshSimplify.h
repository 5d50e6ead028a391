#pragma once
// MeshSimplify: the working object of mesh simplification by greedy edge collapses, serving one
// call of MeshBase::simplify or MeshLod::simplify (mesh/MeshSimplifyCalls.cpp) at a time: the
// calls keep simplifiers between them, emptied by clear, so their arrays keep their capacity.
// Geometry is added part by part (quads split into two triangles), its positions welded within
// 3.5e-5 into shared vertex records (coinciding parts share them), then triangles are taken
// cheapest edge first from an order sorted by cost, where a changed cost is re-placed (in a heap
// while no cost is NaN, mesh/SimplifyQueue.h). A collapse of edge (a, b) into one position is
// priced by the chosen error measure (mesh/SimplifyMode.h; quadrics in double from float
// positions) and taken only when it makes no sliver or turned triangle, keeps both ends on or
// both off open borders (neither on one with keep_border), crosses no UV seam or boundary between
// material sets, and moves texture coordinates, colours, material weights and normals by no more
// than the tolerances. The result is plain triangles, welded again, with tangents and binormals
// made anew.
//
// The object owns copies of everything added; the sources are read only by add, so a
// destination may be a source. Order: add (any number of times), simplify once, store once, then
// clear before the next run. One thread; it reports nothing and cannot fail (refused collapses
// are priced out).
#include <vector>

#include "geometry/Box.h"
#include "math/Vec4.h"
#include "memory/Memc.h"
#include "mesh/MatchPositions.h"
#include "mesh/MeshBase.h"
#include "mesh/SimplifyMode.h"
#include "mesh/SimplifyOrder.h"
#include "mesh/SimplifyPlanes.h"
#include "mesh/SimplifyQueue.h"

namespace XN {
struct Material;
struct MeshPart;

// The records of mesh simplification and its working arrays, which MeshSimplify (below) fills and
// reads: the arrays are kept in one place, so that clearing them and counting their memory
// (EachArray) covers every one; a static_assert in MeshSimplify.cpp checks that EachArray names
// every member.
class MeshSimplifyRecords {
 public:
  // The coefficients of the sum of (a x + b y + c z + d)^2 over a set of planes, in the order
  // aa, ab, ac, ad, bb, bc, bd, cc, cd, dd (one array, which the sums walk two at a time).
  struct Quadric {
    Dbl coef[10] = {};

    Quadric &operator+=(const Quadric &q);
    Quadric &operator/=(Dbl divisor);
    Dbl value(const Vec &p) const;  // in double from the float coordinates
  };

  // The attributes one triangle corner carries (tangents and binormals are rebuilt on output).
  // Plain data left unset when made: the arrays of corners are written whole by add, so they
  // are not filled first.
  struct Corner {
    Vec position2, normal;
    Vec2 uv0, uv1, uv2;
    Vec4 color;     // channels 0..1
    Vec4 material;  // weights 0..1
    VecB4 bones, weights;
    Flt size;

    // The corner of a vertex without arrays: MeshVertex's blank values.
    static Corner Blank();
    // Per vertex i of mesh its corner into out[i] (the blank values where an array is missing).
    static void FromEach(const MeshBase &mesh, Corner *out);
    // Each vertex v of mesh from corner[v] (positions left to the caller): colour saturated,
    // material weights divided by their sum (kept when it is 0).
    static void ToEach(MeshBase &mesh, const Corner *const *corner);
  };

  // What the collapse loop and its tests read of a triangle, in one 64-byte record: the fields
  // the tests read of each neighbouring triangle first.
  struct Triangle {
    Int vtx[3];       // source index + part offset after add; vertex record after prepare
    Bool alive;
    Vec normal;       // unit normal at prepare, never updated
    Int part;
    Dbl cost[3];      // of collapsing edge k = (vtx[k], vtx[(k + 1) % 3]); RefusedCost when refused
    Dbl min_cost;
  };

  // What only the seam and attribute tests read of a triangle, held apart by slot.
  struct TriangleSides {
    Int material_set;
    UInt flag;         // the source's arrays
    Vec tex_u, tex_v;  // position change per unit of uv0's u and v (zero when not defined)
  };

  // The triangles of one add, up to end (a slot), with what their sides take from it.
  struct AddedRun {
    Int end, material_set;
    UInt flag;
  };

  // A triangle's corners, held apart from it: the collapse loop reads triangles far more often.
  struct Corners {
    Corner corner[3];
  };

  // A triangle corner of a vertex's run: slot and corner in one word (slots stay far below 2^30,
  // as an array of 64-byte records is at most 2 GB), so that a run loads in half the lines.
  struct Adjacent {
    UInt bits;  // slot * 4 + corner

    static Adjacent Of(Int tri, Int corner) { return {UInt(tri) << 2 | UInt(corner)}; }
    Int tri() const { return Int(bits >> 2); }  // triangle slot
    Int corner() const { return Int(bits & 3); }  // 0..2
  };

  struct KeptCost {
    Dbl cost;
    Int mark;
  };

  struct CostSlot {  // a triangle's cheapest cost (its RadixKey, complemented: dearest first) and its slot
    ULong key;
    Int slot;
  };

  struct NearPoint {  // an output vertex in the sweep that finds the vertices near each other
    ULong key;  // its place in the sweep: x, then z
    Vec pos;
    Int vertex, run_end;  // run_end: the end of its run of equal x once sorted
  };

  // Its position is held apart, in vtx_pos. Aligned to 16 bytes, so that its size rounds to 128:
  // in a large array (which starts on a cache line) each record then fills two whole lines.
  struct alignas(16) Vertex {
    Int adj_start, adj_count;  // its run in adj
    Bool border;
    Quadric quadric;
    SimplifyPlanes planes;  // distinct planes (normal, d), SIMPLIFY_PLANE_MAX only

    // Takes b's quadric and those of b's planes it does not hold yet; b's list is emptied.
    void merge(Vertex &b);
  };

  struct Position {
    Vec pos;
    Int rep;  // the position standing for its group
    Int vtx;  // the vertex record of a representative
  };

  struct MaterialSet {
    const Material *material[4];
    Bool operator==(const MaterialSet &other) const;
  };

 protected:
  struct EdgeEnds {  // of an adjacency entry at prepare: the vertices after and before its corner
    Int next, prev;
  };

  SimplifyPlanes::Store plane_store;  // the vertices' plane lists (declared before them)
  Memc<Triangle> tris;  // by slot, in the order added
  // By slot; empty while neither corners nor more than one material set are added (the seam
  // and attribute tests then never run), and then neither read nor written.
  Memc<TriangleSides> sides;
  Memc<AddedRun> added_runs;  // per add, in order: what the sides of its triangles start with
  // By slot; empty while no added mesh has arrays a corner carries (every corner would be
  // the blank one of MeshVertex::reset), and then neither read nor written.
  Memc<Corners> corners;
  Memc<Corner> vertex_corners;  // in add, per vertex of the mesh added
  // The corners a tested collapse would give the triangles it moves, in the order tested (a
  // short list that stays in cache), and by slot the index of a triangle's latest one.
  Memc<Corner> pending;
  Memc<Int> pending_at;
  Memc<Vertex> vtxs;
  Memc<Vec> vtx_pos;  // per vertex record its position, side by side: the tests read many
  Memc<Adjacent> adj;
  Memc<Position> positions;
  Memc<UInt> part_flags;
  Memc<Int> shared;
  // Per vertex record the cost keptEdgeCost found for the edge to it, valid in the collapse
  // numbered collapse_mark (its mark): one lookup, where a list searched per edge mispredicted.
  // Side by side, one cache line to load.
  Memc<KeptCost> kept;
  Memc<MaterialSet> material_sets;  // until prepare
  // The working arrays of prepare, markBorders and store, kept for the next run. prepare's
  // per-triangle arrays share one block that its phases use in turn (MeshSimplify::PrepareLayout),
  // so that a large run touches fresh memory for the largest phase only, not for every array.
  Memc<Vec4> prepare_space;
  Memc<Int> sorted;
  Memc<Dbl> keys;
  Memc<Int> met_count, met_list;
  Memc<Int> out_slots, out_id, out_first, out_next, out_record_last, out_copy_of, out_dup, out_kept, out_remap;
  Memc<NearPoint> out_near;  // the output vertices in the order of the sweep for near pairs
  Memc<const Corner *> out_first_corner, out_vertex_corner;

  // Calls each(array) for every array above, each once (self: this object, const or not).
  template <typename Self, typename Each> static void EachArray(Self &self, Each each);
};

class MeshSimplify : public MeshSimplifyRecords {
 public:
  static constexpr Dbl RefusedCost = 3.4028234663852886e38;  // the largest Flt

  // The settings of one run, as the simplification calls take them (MeshBase::simplify).
  struct Settings {
    Flt fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle;
    Bool keep_border;
    Flt border_penalty;
    SIMPLIFY_MODE mode;
  };

  // Adds the triangles and quads of mesh under part (>= 0) with the material set of materials
  // (four nulls when null).
  void add(const MeshBase &mesh, Int part, const MeshPart *materials);
  // Runs the collapses: settings outside their ranges are clamped; a fraction not above 0 (or
  // not a number) removes nothing.
  void simplify(const Settings &settings);
  // Every remaining triangle into one record with the arrays flag & (the added arrays) less
  // tangents, binormals and duplicate map (rebuilt when named), welded.
  void store(MeshBase &dest, UInt flag);
  // Each remaining triangle into the part of its part index; the list gets the highest such
  // index + 1 parts, and parts left without geometry are removed, the rest keeping their order.
  void store(std::vector<MeshPart> &parts);
  // Back to the state of a new object, every array keeping its capacity.
  void clear();
  Long memUsage() const;  // bytes held by the arrays and the order

 private:
  SIMPLIFY_MODE mode = SIMPLIFY_QUADRIC_SUM;
  Int cur = 0;
  UInt check = 0;
  Flt max_uv2 = 0, max_color = 0, max_material = 0, min_normal_cos = 0;
  Dbl border_penalty = 0;
  Box box{};
  Bool tex_gradients = false;  // whether an added mesh has uv0 (else no triangle has gradients)
  SimplifyOrder order;  // the slots of the live triangles in processing order
  // While the order's keys run from largest to smallest through the collapses, the order is
  // held by queue (queued) and written into order once they end or the keys leave their order
  // (a NaN cost, a refused triangle left behind the cursor without an error limit); resort then
  // places by the probes of a binary search before the cursor.
  SimplifyQueue queue;
  Bool queued = false;
  Int collapse_mark = 0;
  Bool one_material_set = true;      // whether every triangle has the same material set
  Bool keep_border = false;

  // The vertex records, the costs and the first order (sorted, keys); queued when no key is NaN.
  // Its phases in their order, each reading what the ones before it made: weld gives the vertex
  // records (their count returned), adjacency their runs of triangle corners and the triangles'
  // normals and planes, quadrics the vertices' error terms, edgeCosts the borders and every
  // edge's cost, firstOrder the triangles sorted by cost.
  void prepare();
  Int weld();
  void adjacency(Int groups);
  void quadrics(Int groups);
  void edgeCosts();
  void firstOrder();
  // ends beside adj; twin per slot and corner (see markBorders).
  void markBorders(const EdgeEnds *ends, Int *twin);
  // Where prepare's arrays lie in prepare_space for count triangles, in bytes: per slot and
  // corner the edge ends (at 0, from adjacency to edgeCosts); after them per slot its plane
  // (normal, d: adjacency and quadrics), whose place edgeCosts takes for the edge twins (see
  // markBorders) and then the marks of costs surely the same either way; once those are done,
  // firstOrder's pairs of key and slot (at 0) and the space its sort works in.
  struct PrepareLayout {
    Long planes, twins, either, spare, total;
    explicit PrepareLayout(Long count);
  };
  template <typename T> T *prepareAt(Long offset) { return reinterpret_cast<T *>(reinterpret_cast<Byte *>(prepare_space.data()) + offset); }
  MatchPositionsSpace match_space;  // the weld's, kept for the next run
  Memc<Memc<Int>> out_part_slots;   // store's slots per part: lists, each cleared and counted
  void setTexGradients(Int slot);
  // The error of merging vertex records a and b and the position it gives; fraction (when not
  // null) gets where that position lies from a (0) to b (1), either_way (when not null) whether
  // the error of b with a is surely the same (it is unless an error tried is not a number).
  // Unpriced, only the position is wanted: the error of the quadric's minimiser is not measured
  // (0 returned then).
  Dbl collapseCost(Int a, Int b, Vec &pos, Flt *fraction, Bool *either_way = nullptr, Bool priced = true) const;
  Dbl collapseCost(Int a, Int b) const;
  // collapseCost of the kept vertex a of a collapse and other (a first or not), computed once
  // per collapse for both triangles along that edge.
  Dbl keptEdgeCost(Int a, Int other, Bool a_first);
  Flt planeError(Int a, Int b, const Vec &p) const;
  Bool wouldFlip(const Vec &pos, Int other, Int x);
  Bool keepsAttributes(Int a, Int b, const Vec &pos, Flt t, Int x);
  void commitCorners(Int a, Int x);
  void resort(Triangle &t, Int i);
  // While queued: t (of slot) re-placed in the queue after its costs changed, unless its
  // cheapest cost is NaN or the queue can place no more, when the order is settled and false
  // returned (resort places it).
  Bool requeue(Triangle &t, Int slot);
  void settle();  // the queue's order into order: queued no more
  // The collapses, cheapest first, while the cheapest cost is at most limit and more than
  // target triangles remain.
  void collapse(Dbl limit, Int target);
  Bool tryCollapse(Triangle &t, Int k);
  // Loads started early, inline where they are asked for: the compiler counts an out-of-line
  // function of only loads and prefetches as free of effects and drops its calls.
  // The loads of x's triangles (and queued, where their entries are) started.
  [[gnu::always_inline]] inline void prefetchAround(Int x) const;
  // Queued: the loads of the likely next collapses started.
  [[gnu::always_inline]] inline void prefetchUpcoming() const;
  // The loads of what pricing the triangles of x again reads first started: their queue
  // entries and the first planes of their vertices but a and b (the collapse of b into a prices
  // the edges to them).
  [[gnu::always_inline]] inline void prefetchPricing(Int x, Int a, Int b) const;
  Int triangleCount() const { return queued ? queue.elms() : order.elms(); }
  Triangle &at(Int position) const { return tris[order[position]]; }
  // The triangles of slots (in output order) into dest with the arrays flag, welded.
  void store(MeshBase &dest, const Memc<Int> &slots, UInt flag);
};
}  // namespace XN
