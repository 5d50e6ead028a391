#pragma once
// A part of a mesh: one piece of geometry (CPU record and GPU buffers) with a name, flag bits,
// draw parameters, up to four materials and its variations. The part owns its geometry, its
// buffers, its variation slots and one reference to each non-null material; multiKey is
// borrowed. Parts move (move construction, swap), they are never copied as bytes. Not shared
// between threads while it changes; building buffers takes the display lock inside the device.
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/Variation.h"

namespace XN {
struct Box;
class Enum;
struct MaterialComboData;

enum PART_FLAG : Byte {
  PART_HIDDEN = 0x01,  // left out when the parts of a level are merged into one geometry
  PART_MARKED = 0x02,  // kept, copied, loaded and saved; kept by a merge of parts all having it
};

struct MeshPart {
  MeshBase base;      // CPU geometry; may be empty while render holds data
  MeshRender render;  // GPU buffers built from base
  Char8 name[32] = {};  // zero-terminated within the 32 bytes
  Byte flag = 0;        // PART_FLAG bits
  Flt vtxHeightmap = 0;  // heightmap value of a heightmap part, 0 for ordinary parts
  UInt drawMask = 1;     // draw-group bits
  UInt drawGroupId = 0;  // last UID word of the draw-group element, 0 none
  Variation variation;   // variation 0
  Mems<Variation> variations;  // variations 1 .. n-1
  MaterialPtr material1, material2, material3;
  MaterialComboData *multiKey = nullptr;  // entry in MultiMaterials, null for one material

  MeshPart() = default;
  MeshPart(MeshPart &&src) noexcept { swap(src); }
  MeshPart &operator=(MeshPart &&src) noexcept {
    swap(src);
    return *this;
  }
  MeshPart(const MeshPart &) = delete;
  MeshPart &operator=(const MeshPart &) = delete;
  ~MeshPart() { del(); }
  void swap(MeshPart &other) noexcept;

  MeshPart &del();
  void delBase() { base.del(); }
  void delRender() { render.del(); }
  // Everything but the geometry and the buffers; keep_techniques false nulls the techniques.
  void copyParams(const MeshPart &src, Bool keep_techniques);
  // A copy of src keeping the geometry arrays in flag_and; the buffers are copied when src's
  // vertex format fits flag_and, else rebuilt from the copied geometry.
  MeshPart &create(const MeshPart &src, UInt flag_and = 0xFFFFFFFF);
  // Only the arrays in flag_and stay in base; buffers that existed are rebuilt from it.
  MeshPart &keep(UInt flag_and);
  // Buffers from base with every array (compressed layout unless compress is false).
  MeshPart &setRender(Bool optimize = true, Bool compress = true);
  void setName(CChar8 *text);  // bounded copy, always terminated

  Bool hasBase() const { return base.vertexCount || base.edgeCount || base.triCount || base.quadCount; }
  Bool hasRender() const { return render.vtxs() || render.triCount; }

  // Answered from base when the part has geometry, else from render.
  UInt flags() const;
  Int vtxs() const;
  Int tris() const;
  Int faces() const;
  Int trisTotal() const;
  Int quads() const;
  Int edges() const { return base.edgeCount; }
  Bool getBox(Box &box) const;  // false and the zero box when neither has positions
  Flt area(Vec *center = nullptr) const;
  Long memUsage() const;

  // Group 0..31 sets that single bit and the UID word of e's element group; other groups clear
  // both.
  MeshPart &drawGroup(Int group, const Enum *e);
  Int drawGroup() const;  // highest set bit of drawMask, -1 for none
};
}  // namespace XN
