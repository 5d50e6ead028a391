#pragma once
// The module graph: a terrain function described as modules (23 types) with their own
// parameters and up to three source modules each. Graphs are never evaluated directly: a module
// builds its evaluation element, and those of its sources first, into a pipeline
// (NoisePipeline.h), and the elements compute values.
//
// A module does not own its sources; all modules of a graph belong to whoever created them.
// Modules are created, linked and built on one thread at a time and carry no lock.
#include "NoiseFatal.h"
#include "NoisePipeline.h"
#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
class File;
}

namespace noise {
// Type ids, stored in graph files: they never change.
enum ModuleType : XN::UShort {
  MODULE_PERLIN = 1,
  MODULE_BILLOW,
  MODULE_ADDITION,
  MODULE_ABSOLUTE,
  MODULE_BLEND,
  MODULE_CHECKERBOARD,
  MODULE_CLAMP,
  MODULE_CONSTANT,
  MODULE_CURVE,
  MODULE_EXPONENT,
  MODULE_INVERT,
  MODULE_MAXIMUM,
  MODULE_MINIMUM,
  MODULE_MULTIPLY,
  MODULE_POWER,
  MODULE_RIDGED_MULTI,
  MODULE_SCALE_BIAS,
  MODULE_SELECT,
  MODULE_SCALE_POINT,
  MODULE_TURBULENCE,
  MODULE_TERRACE,
  MODULE_TRANSLATE_POINT,
  MODULE_VORONOI,
};
constexpr XN::Int ModuleTypes = 23;

// Type names indexed by type id - 1, as graph files' readers and the editor show them.
extern const char *const TypeNames[ModuleTypes];

class Module {
 public:
  explicit Module(XN::UInt source_count);
  virtual ~Module();
  Module(const Module &) = delete;
  Module &operator=(const Module &) = delete;

  // Build this module's element of that dimension, and its sources' first, into the pipeline;
  // the id addElement gives. The base builds nothing and gives 0.
  virtual XN::ULong createElement3D(Pipeline3D &pipe) const;
  virtual XN::ULong createElement2D(Pipeline2D &pipe) const;
  virtual XN::ULong createElement1D(Pipeline1D &pipe) const;

  XN::UShort getType() const { return mType; }
  XN::UInt getSourceCount() const { return mSourceCount; }

  // The module in slot index, null when the slot is empty. An index beyond the slots shows the
  // "Param" box "Error out of range" and gives null.
  Module *getSourceModule(XN::UInt index) const;
  // Links module into slot index. Refused, with a "Param" box and nothing changed: an index
  // beyond the slots, a null module, this module itself, and a module from which this one can
  // be reached (the link would close a cycle).
  XN::Bool setSourceModule(XN::UInt index, Module *module);
  // Target can be reached from this module through source links. Every module below is looked
  // at once, however many paths lead to it.
  XN::Bool walkTree(const Module *target) const;

  // The common part of the module's record in a graph file; types with parameters add theirs
  // after calling these.
  virtual void write(XN::File &f) const;
  virtual void read(XN::File &f);

  // Where a missing source stops the program: this header, for the types without a source file
  // of their own. A type with one hides this with a place in its file.
  static SourcePlace Place() { return NOISE_AT("noise/headers/NoiseModule"); }

  XN::Str mName;
  // Source names in slot order as a graph file holds them; kept in step by the graph's owner.
  XN::Memc<XN::Str> mSourceNames;

 protected:
  XN::UShort mType = 0;

 private:
  Module **mSources = nullptr;
  XN::UInt mSourceCount;
};

// The module's element of the pipeline's dimension: createElement1D, 2D or 3D.
inline XN::ULong ElementIn(const Module &m, Pipeline1D &pipe) { return m.createElement1D(pipe); }
inline XN::ULong ElementIn(const Module &m, Pipeline2D &pipe) { return m.createElement2D(pipe); }
inline XN::ULong ElementIn(const Module &m, Pipeline3D &pipe) { return m.createElement3D(pipe); }

// One source of an element: the source element's id and pointer, read through the cache (its
// value at a point, or its row).
template <typename ELEMENT> struct ElementSource {
  XN::ULong id;
  const ELEMENT *element;

  ElementSource(const Pipeline<ELEMENT> &pipe, XN::ULong source_id) : id(source_id), element(pipe.getElement(source_id)) {}
  XN::Dbl value(typename ELEMENT::Point p, CacheEntry *cache) const { return ElementValue(element, id, p, cache); }
  // The source's row at the row an element's row form was asked for, the samples of mask in it.
  const XN::Dbl *row(const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, const RowCache &cache) const {
    return ElementRow(element, id, x, rest, mask, cache);
  }
};

// Slots 0 to 2 of every module type: M, deriving from BASE, whose element of each dimension is
// ELEMENT<PipelineElement1D, 2D or 3D>. A type whose elements copy nothing from it, or only
// what BASE holds, leaves M as BASE.
//
// Building into a pipeline where the module already has an element gives that element's id at
// once. Otherwise an empty source slot stops the program with "Module(unknown)" at M::Place();
// then every source builds its element of the same dimension, in slot order; then the element
// is made as ELEMENT(pipe, source_ids, module as M) and handed to the pipeline, whose id for it
// comes back. A graph that reaches a module along many paths thus builds it once.
template <typename BASE, template <typename> class ELEMENT, typename M = BASE> class ModuleElements : public BASE {
 public:
  XN::ULong createElement3D(Pipeline3D &pipe) const override { return build(pipe); }
  XN::ULong createElement2D(Pipeline2D &pipe) const override { return build(pipe); }
  XN::ULong createElement1D(Pipeline1D &pipe) const override { return build(pipe); }

 private:
  template <typename PIPE> XN::ULong build(PIPE &pipe) const {
    XN::ULong id;
    if (pipe.findElement(this, id)) return id;
    XN::ULong ids[3] = {};
    const XN::UInt sources = this->getSourceCount();
    for (XN::UInt i = 0; i < sources; i++)
      if (!this->getSourceModule(i)) Fatal("Module(unknown)", M::Place());
    for (XN::UInt i = 0; i < sources; i++) ids[i] = ElementIn(*this->getSourceModule(i), pipe);
    return pipe.addElement(this, new ELEMENT<typename PIPE::Element>(pipe, ids, static_cast<const M &>(*this)));
  }
};

// A module with that many source slots and nothing else.
template <XN::UInt SLOTS> class SlotModule : public Module {
 protected:
  SlotModule() : Module(SLOTS) { static_assert(SLOTS <= 3, "a module has at most three sources"); }
};

// Bases of the types without parameters of their own and one, two or three sources.
template <template <typename> class ELEMENT> using SingleSourceModule = ModuleElements<SlotModule<1>, ELEMENT>;
template <template <typename> class ELEMENT> using DualSourceModule = ModuleElements<SlotModule<2>, ELEMENT>;
template <template <typename> class ELEMENT> using TripleSourceModule = ModuleElements<SlotModule<3>, ELEMENT>;

// The base of Blend and Select: three sources, slot 2 the control module, whose name as read
// from a graph file links slot 2 when the file is read.
class TripleSourceModuleBase : public SlotModule<3> {
 public:
  XN::Str mControlModuleName;
};
}  // namespace noise
