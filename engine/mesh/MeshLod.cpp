/*
 * Keeps one level of detail as a list of parts plus a dist value, with the calls that build, copy,
 * extend and measure it. Creating replaces the old parts, while adding appends to them. Copies to
 * be appended are finished outside the list first, since the source may live in it. Box, counts,
 * flags and area are worked out from the parts on each call, so no cached total needs refreshing
 * after an edit.
 */
#include "mesh/MeshLod.h"

#include "geometry/Box.h"
#include "mesh/Mesh.h"

namespace XN {
MeshLod &MeshLod::del() {
  while (!parts.empty()) parts.pop_back();  // last part first
  parts.shrink_to_fit();
  dist = 0;
  return *this;
}

MeshLod &MeshLod::create(Int count) {
  del();
  parts = std::vector<MeshPart>(count > 0 ? size_t(count) : 0);
  return *this;
}

MeshLod &MeshLod::create(const MeshLod &src, UInt flag_and) {
  // Must come before the create below, which would delete the source's own parts.
  if (this == &src) {
    for (Int i = partCount() - 1; i >= 0; i--) parts[i].keep(flag_and);
    return *this;
  }
  create(src.partCount());
  dist = src.dist;
  for (Int i = 0; i < partCount(); i++) parts[i].create(src.parts[i], flag_and);
  return *this;
}

void MeshLod::copyParams(const MeshLod &src) {
  if (this != &src) dist = src.dist;
}

MeshLod &MeshLod::add(const MeshBase &geometry) {
  MeshPart part;
  part.base.create(geometry, 0xFFFFFFFF);
  parts.push_back(std::move(part));
  return *this;
}

MeshLod &MeshLod::add(const MeshPart &src) {
  MeshPart part;
  // Copied before the list grows, because growing may move the elements and src may be one of
  // them.
  part.create(src);
  parts.push_back(std::move(part));
  return *this;
}

MeshLod &MeshLod::add(const MeshLod &src, const Mesh *src_mesh, const Mesh *dest_mesh) {
  // Built aside, so that src may be this level.
  std::vector<MeshPart> copies(src.parts.size());
  for (size_t i = 0; i < copies.size(); i++) {
    copies[i].create(src.parts[i]);
    // Parts copied within the same level already belong to the right mesh and need no remapping.
    if (this != &src && src_mesh && dest_mesh) copies[i].variationsRemap(*src_mesh, *dest_mesh);
  }
  // Only an empty level takes over the source's dist; one that has parts keeps its own.
  if (this != &src && parts.empty()) dist = src.dist;
  parts.reserve(parts.size() + copies.size());
  for (MeshPart &p : copies) parts.push_back(std::move(p));
  return *this;
}

MeshPart &MeshLod::New() { return parts.emplace_back(); }

MeshPart &MeshLod::NewAt(Int i) {
  // Out-of-range positions are clamped: with 4 parts, -3 inserts at 0 and 10 appends at 4.
  if (i < 0) i = 0;
  if (i > partCount()) i = partCount();
  return *parts.emplace(parts.begin() + i);
}

MeshLod &MeshLod::remove(Int i) {
  if (UInt(i) < UInt(partCount())) parts.erase(parts.begin() + i);
  return *this;
}

Bool MeshLod::getBox(Box &box, Bool skip_marked) const {
  Bool any = false;
  for (Int i = partCount() - 1; i >= 0; i--) {
    Box b;
    if ((skip_marked && (parts[i].flag & PART_MARKED)) || !parts[i].getBox(b)) continue;
    if (any)
      box.include(b);
    else
      box = b;
    any = true;
  }
  // With no part counted the box is zeroed and the result is false.
  if (!any) box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  return any;
}

namespace {
// Adds up in Long; the counts below narrow the total to Int, memUsage does not.
template <typename F> Long SumParts(const std::vector<MeshPart> &parts, F f) {
  Long sum = 0;
  for (const MeshPart &p : parts) sum += f(p);
  return sum;
}
}  // namespace

Int MeshLod::vtxs() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.vtxs(); })); }
Int MeshLod::tris() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.tris(); })); }
Int MeshLod::trisTotal() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.trisTotal(); })); }
Int MeshLod::faces() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.faces(); })); }
Int MeshLod::edges() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.edges(); })); }
Int MeshLod::quads() const { return Int(SumParts(parts, [](const MeshPart &p) { return p.quads(); })); }
Long MeshLod::memUsage() const { return SumParts(parts, [](const MeshPart &p) { return p.memUsage(); }); }

UInt MeshLod::flag() const {
  UInt f = 0;
  for (const MeshPart &p : parts) f |= p.flags();
  return f;
}

Flt MeshLod::area(Vec *center) const {
  if (center) *center = Vec(0, 0, 0);
  Flt sum = 0;
  for (const MeshPart &p : parts) {
    Vec c;
    Flt a = p.area(center ? &c : nullptr);
    sum += a;
    if (center) *center += c * a;
  }
  // The centre is weighted by area: areas 1 and 3 with centres at x = 0 and x = 4 give 12 / 4 = 3.
  // A total of zero skips the division.
  if (center && sum != 0) *center *= 1 / sum;
  return sum;
}
}  // namespace XN
