#pragma once
// The variations of meshes: Variation, one alternative material of a part with the technique
// chosen for it in each render mode, and VariationList, a mesh's variation ids and names.
// Ownership: a Variation holds one counted reference to its material (copying takes another);
// the techniques and technique sets are the display's, borrowed. A VariationList owns its block.
// Threads: used by one thread at a time, like the mesh holding it.
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "mesh/MaterialPtr.h"
#include "string/Str8.h"

namespace XN {
class File;
class ShaderTech;
struct ForwardSet;     // shader/ShaderSets.h
struct BlendLightSet;

constexpr Int RENDER_MODES = 11;  // render modes 0..10, one technique slot each

struct Variation {
  MaterialPtr material;                          // null draws with the default material
  ShaderTech *technique[RENDER_MODES] = {};  // null: not drawn in that mode
  ForwardSet *forwardSet = nullptr;
  BlendLightSet *blendLightSet = nullptr;

  // Releases the material and nulls every technique.
  void del();
  // Nulls the 13 technique pointers only.
  void clearTechniques();
  // The 13 technique pointers of src.
  void copyTechniques(const Variation &src);
};

// A variation's id and name while a mesh's list is edited (record 0 is the default: id 0, no
// name).
struct VariationRecord {
  UInt id = 0;
  Str8 name;
};

// The mesh's variations 1 .. count (variation 0, the default, has neither id nor name): one
// block of count entries (UInt id, Int offset of the name from the start of the names) followed
// by the zero-terminated 8-bit names. Ids are never 0; names may be empty or repeat. Copying
// copies the block.
class VariationList {
 public:
  Int count() const { return count_; }
  void del() {
    count_ = 0;
    data_.del();
  }
  // Of entry i (0 .. count - 1, unchecked): the id and the name.
  UInt id(Int i) const;
  CChar8 *name(Int i) const;
  // 0 when empty, else the last entry's name offset + its length + 1.
  Int namesSize() const;

  // V records: {0, ""} then each entry's {id, name}.
  void toRecords(Memc<VariationRecord> &records) const;
  // The list from records 1 ..; an id of 0 is replaced by a random non-zero one (GlobalRandom),
  // written back into the record.
  void fromRecords(Memc<VariationRecord> &records);
  // The file block (mesh/VariationListFile.cpp): var-uint count; when not 0, var-uint names size,
  // count × (UInt32 id, var-uint name offset), then the names. load empties the list first and
  // again, giving false, on a short read or a block whose counts exceed the bytes there, or whose
  // name offsets do not lie inside the names with a zero byte after them there.
  Bool save(File &f) const;
  Bool load(File &f);

 private:
  static constexpr Int EntrySize = 8;
  Int count_ = 0;
  Mems<Byte> data_;
};

// A random variation id, never 0 (GlobalRandom).
UInt NewVariationId();
}  // namespace XN
