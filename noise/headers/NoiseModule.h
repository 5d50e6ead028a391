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
  virtual XN::ULong createElement3D(Pipeline3D &pipe);
  virtual XN::ULong createElement2D(Pipeline2D &pipe);
  virtual XN::ULong createElement1D(Pipeline1D &pipe);

  XN::UShort getType() const { return mType; }
  XN::UInt getSourceCount() const { return mSourceCount; }

  // The module in slot index, null when the slot is empty. An index beyond the slots shows the
  // "Param" box "Error out of range" and gives null.
  Module *getSourceModule(XN::UInt index) const;
  // Links module into slot index. Refused, with a "Param" box and nothing changed: an index
  // beyond the slots, a null module, this module itself, and a module from which this one can
  // be reached (the link would close a cycle).
  XN::Bool setSourceModule(XN::UInt index, Module *module);
  // Target can be reached from this module through source links.
  XN::Bool walkTree(const Module *target) const;

  // The common part of the module's record in a graph file; types with parameters add theirs
  // after calling these.
  virtual void write(XN::File &f) const;
  virtual void read(XN::File &f);

  XN::Str mName;
  // Source names in slot order as a graph file holds them; kept in step by the graph's owner.
  XN::Memc<XN::Str> mSourceNames;

 protected:
  XN::UShort mType = 0;

  // The element building shared by every type: an empty slot stops the program with
  // "Module(unknown)" at the type's place; then every source builds its element of the same
  // dimension in slot order; then the type's element is made as
  // new ELEMENT(pipe, source_ids, args...) and handed to the pipeline; its id.
  template <typename ELEMENT, typename PIPE, typename... ARGS>
  XN::ULong buildElement(PIPE &pipe, SourcePlace at, const ARGS &...args) {
    XN::ULong ids[3] = {};
    for (XN::UInt i = 0; i < mSourceCount; i++)
      if (!mSources[i]) Fatal("Module(unknown)", at);
    for (XN::UInt i = 0; i < mSourceCount; i++) ids[i] = BuildIn(*mSources[i], pipe);
    return pipe.addElement(this, new ELEMENT(pipe, ids, args...));
  }

 private:
  static XN::ULong BuildIn(Module &m, Pipeline1D &pipe) { return m.createElement1D(pipe); }
  static XN::ULong BuildIn(Module &m, Pipeline2D &pipe) { return m.createElement2D(pipe); }
  static XN::ULong BuildIn(Module &m, Pipeline3D &pipe) { return m.createElement3D(pipe); }

  Module **mSources = nullptr;
  XN::UInt mSourceCount;
};

// One source of an element: the source element's id and pointer, read through the cache.
template <typename ELEMENT> struct ElementSource {
  XN::ULong id;
  const ELEMENT *element;

  ElementSource(const Pipeline<ELEMENT> &pipe, XN::ULong source_id) : id(source_id), element(pipe.getElement(source_id)) {}
  XN::Dbl value(typename ELEMENT::Point p, CacheEntry *cache) const { return ElementValue(element, id, p, cache); }
};

// Slots 0 to 2 of a type whose elements of 1, 2 and 3 dimensions are E1, E2 and E3: each is
// built as new E(pipe, source_ids, module), the module given as BASE to copy parameters from.
// A missing source stops the program naming this header.
template <typename BASE, typename E1, typename E2, typename E3> class ModuleElements : public BASE {
 public:
  XN::ULong createElement3D(Pipeline3D &pipe) override { return build<E3>(pipe); }
  XN::ULong createElement2D(Pipeline2D &pipe) override { return build<E2>(pipe); }
  XN::ULong createElement1D(Pipeline1D &pipe) override { return build<E1>(pipe); }

 private:
  template <typename E, typename PIPE> XN::ULong build(PIPE &pipe) {
    return this->template buildElement<E>(pipe, NOISE_AT("noise\\headers\\NoiseModule"), static_cast<const BASE &>(*this));
  }
};

// A module with that many source slots and nothing else.
template <XN::UInt SLOTS> class SlotModule : public Module {
 protected:
  SlotModule() : Module(SLOTS) {}
};

// Bases of the types without parameters of their own and one, two or three sources.
template <typename E1, typename E2, typename E3> using SingleSourceModule = ModuleElements<SlotModule<1>, E1, E2, E3>;
template <typename E1, typename E2, typename E3> using DualSourceModule = ModuleElements<SlotModule<2>, E1, E2, E3>;
template <typename E1, typename E2, typename E3> using TripleSourceModule = ModuleElements<SlotModule<3>, E1, E2, E3>;

// The base of Blend and Select: three sources, slot 2 the control module, whose name as read
// from a graph file links slot 2 when the file is read.
class TripleSourceModuleBase : public SlotModule<3> {
 public:
  XN::Str mControlModuleName;
};
}  // namespace noise
