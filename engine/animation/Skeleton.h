#pragma once
// A skeleton: the bind pose of a skinned model. Its bones are oriented segments (an OrientP: the
// bone's direction, up and start) with a name, a parent, a body shape and a classification by
// name (animation/BoneType.h); its points are named orientations attached to a bone. The
// skeleton owns its bones, its points and its cache of animation bindings (SkelAnim.h).
//
// Bones are ordered parents first: a parent's index is lower than its child's, 255 stands for
// no parent (so at most 255 bones take part in the hierarchy), and the children of a bone are
// the childrenNum bones from childrenOffset on, all after it. sortBones makes that so; loading
// keeps it (files that break it are repaired by sortBones). Walks up the parents stop at the
// first parent index that is not below the current one or not below the bone count.
//
// Names are compared without regard to case; a null or empty name finds nothing (except in the
// binding lookup by name and classification, below). The get forms stop the program through
// the fatal-error routine when nothing is found.
//
// Files: "SKEL" (SkeletonFile.cpp), versions 0-5 read, 5 written; a failed load leaves the
// skeleton empty. Saves by name write "name@new" and rename it over the target, so a failed save
// keeps the previous file. The text form (SkeletonText.cpp) is written only.
//
// Not shared between threads while it changes; meshes and animated skeletons borrow it without
// counting. Loaded skeletons are shared through the "Skeleton" cache (SkeletonCache.h).
#include "animation/BoneType.h"
#include "animation/SkelAnim.h"
#include "cache/Cache.h"
#include "geometry/Capsule.h"
#include "math/Orient.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "memory/Mems.h"

namespace XN {
class File;
class Str;
struct AnimatedSkeleton;
struct Color;
struct Matrix3;
struct Matrix;
struct TextNode;
struct VecB4;

constexpr Byte SkelNoBone = 255;  // the parent of a root bone, the bone of a free point

enum BONE_FLAG : Byte {
  BONE_BODY_PART = 0x1,  // the bone forms a body part of its own (its shape reaches down in-line children)
};

// One bone; 132 bytes, the record of the file (written field by field).
struct SkelBone : OrientP {
  Char8 name[32] = {};  // zero-terminated within the 32 bytes
  Byte parent = SkelNoBone;
  Byte childrenOffset = 0;  // the first child (meaningful when childrenNum > 0)
  Byte childrenNum = 0;
  Byte flag = 0;            // BONE_FLAG bits
  Byte type = BONE_UNKNOWN;  // BoneType
  SByte typeIndex = 0;      // which instance of the type; negative on the -x side
  Byte typeSub = 0;         // position in a chain of bones of one type and index
  Byte reserved = 0;        // 0 in new bones; readers ignore it
  Flt length = 0.3f;
  Flt width = 0.2f;         // the bone's radius is width * length
  Flt frac = 0.3f;          // where along the bone it is widest
  Vec offset = Vec(0, 0, 0);  // added to the centre of the body shape
  Capsule shape = Capsule(0.06f, 0.3f, Vec(0, 0, 0.5f), Vec(0, 1, 0));  // body shape in model space

  SkelBone() : OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)) {}
  void setName(CChar8 *text);  // bounded copy, always terminated; null empties it

  // Geometry (SkelBoneGeometry.cpp). setFromTo: pos from, dir towards to, length the distance,
  // perp made unit and perpendicular (Orient::fixPerp).
  void setFromTo(const Vec &from, const Vec &to);
  // pos, dir, perp and offset through m (a Matrix moves pos with its position, the vectors by its
  // axes only); length times the length m gives dir, which is then normalised; the shape through
  // m; perp fixed. The division forms undo them (Vec::div, each axis by its squared length).
  SkelBone &operator*=(const Matrix3 &m);
  SkelBone &operator*=(const Matrix &m);
  SkelBone &operator/=(const Matrix3 &m);
  SkelBone &operator/=(const Matrix &m);
  // pos, dir, perp and offset scaled per component, length by the scaled dir's length (then
  // normalised), the shape scaled (Capsule::scale), perp fixed.
  SkelBone &scale(const Vec &s);
  SkelBone &operator+=(const Vec &v);  // pos and shape.pos moved
  SkelBone &operator-=(const Vec &v);
  // That component of dir, perp, pos and offset negated; rightToLeft converts them with
  // Vec::changeHandedness. The shape stays: setBoneShapes recomputes it.
  SkelBone &mirrorX();
  SkelBone &mirrorY();
  SkelBone &mirrorZ();
  SkelBone &rightToLeft();
  // A wire frame in color (graphics/SkeletonDraw.cpp, main thread): lines from the tip and from
  // pos to the four corners of the square across the bone at its widest point (frac along it,
  // width * length from the axis), the square, and a line from pos along perp (the bone's up).
  void draw(const Color &color) const;
};

// One point; 72 bytes, the record of the file.
struct SkelPoint : OrientP {
  Char8 name[32] = {};
  Byte bone = SkelNoBone;  // the bone it moves with
  Byte reserved[3] = {};

  SkelPoint() : OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)) {}
  void setName(CChar8 *text);  // as SkelBone's
};

static_assert(sizeof(SkelBone) == 132 && sizeof(SkelPoint) == 72);

struct Skeleton {
  Mems<SkelBone> bones;
  Mems<SkelPoint> points;
  // Bindings of animations to these bones (SkelAnim.h), keyed by the animation's file name or
  // identifier and made on first use (get); emptied by loading, del, copying and assignment
  // (never copied), left alone by edits of the bones. Its elements stay in place; it fills on
  // demand, also through a constant skeleton.
  mutable Cache<SkelAnim> skelAnims;

  Skeleton();
  Skeleton(const Skeleton &src);
  Skeleton &operator=(const Skeleton &src);
  void del();

  // Raw sizes of the arrays: bones * 132, points * 72, and their sum.
  Long bonesSize() const { return Long(bones.elms()) * Long(sizeof(SkelBone)); }
  Long pointsSize() const { return Long(points.elms()) * Long(sizeof(SkelPoint)); }
  Long dataSize() const { return bonesSize() + pointsSize(); }

  // Lookups (SkeletonFind.cpp). By name: the highest index, -1 / null for none.
  Int findBoneI(CChar8 *name) const;
  SkelBone *findBone(CChar8 *name) const;
  // The binding lookup: from the last bone to the first, a bone of that name (here an empty name
  // equals an empty bone name) is taken at once; failing that, unless type is BONE_UNKNOWN, the
  // lowest index whose type, typeIndex and typeSub are the given ones; else -1.
  Int findBoneI(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) const;
  SkelBone *findBone(CChar8 *name, BoneType type, SByte type_index, Byte type_sub) const;
  // By classification: the highest index with all three equal; -1 for BONE_UNKNOWN or none.
  Int findBoneI(BoneType type, SByte type_index, Byte type_sub) const;
  SkelBone *findBone(BoneType type, SByte type_index, Byte type_sub) const;
  Int findPointI(CChar8 *name) const;
  SkelPoint *findPoint(CChar8 *name) const;
  // As the find forms, but a missing name stops the program with
  // 'Bone "name" not found in skeleton' (or 'Point ...'), followed by ' "file"' with the
  // skeleton's name when it is an element of the "Skeleton" cache, and a full stop.
  Int getBoneI(CChar8 *name) const;
  SkelBone &getBone(CChar8 *name) const;
  Int getPointI(CChar8 *name) const;
  SkelPoint &getPoint(CChar8 *name) const;

  // Hierarchy queries (SkeletonHierarchy.cpp). Parents are followed only while they are valid
  // and below their child. boneParent: that parent, else -1.
  Int boneParent(Int bone) const;
  // Whether parent is bone or one of its ancestors; a negative index stands for 255 (none),
  // which every walk that ends at a root reaches. False for an invalid bone.
  Bool isAncestor(Int parent, Int bone) const;
  Int parentsNum(Int bone) const;  // the ancestors of a valid bone, else 0
  Int boneDepth(Int bone) const;   // parentsNum + 1 for a valid bone, else 0
  // Parent steps between bones a and b through their closest common ancestor. An index outside
  // the bones has depth 0 and stands for a root above every root bone, so with either depth 0
  // the result is the other's depth; two different roots are 2 apart.
  Int boneDistance(Int a, Int b) const;
  // The nearest proper ancestor of that type, else -1.
  Int findParentOfType(Int bone, BoneType type) const;
  // The bone itself when it is a body part (BONE_BODY_PART), else its nearest ancestor that is;
  // -1 for none or an invalid bone.
  Int findBodyPart(Int bone) const;
  // The deepest bone that is a proper ancestor of every listed bone (never a listed bone
  // itself); 255 for an empty list, a root or invalid bone among them, or no common ancestor.
  Byte findCommonParent(const Memp<Byte> &bones) const;

  // Whole-skeleton geometry (SkeletonGeometry.cpp): every bone as SkelBone's forms, every point
  // likewise (multiplied as OrientP::mul with renormalised vectors; scaled as OrientP's
  // component scale). move shifts bone starts, shapes and points; scaleMove scales, then moves.
  Skeleton &operator*=(const Matrix3 &m);
  Skeleton &operator*=(const Matrix &m);
  Skeleton &scale(const Vec &s);
  Skeleton &scaleMove(const Vec &s, const Vec &move);
  Skeleton &move(const Vec &move);
  Skeleton &mirrorX();
  Skeleton &mirrorY();
  Skeleton &mirrorZ();
  Skeleton &rightToLeft();  // (x, y, z) becomes (-x, z, -y)
  // Poses the skeleton in place: bone i through pose.bones[i].matrix, point i becomes
  // pose.points[i] (as far as the pose has records).
  Skeleton &transform(const AnimatedSkeleton &pose);
  // Every bone's wire frame when bone_color is not transparent, every point's orientation
  // drawing at point_size when point_color is not (graphics/SkeletonDraw.cpp, main thread).
  void draw(const Color &bone_color, const Color &point_color, Flt point_size) const;

  // Editing (SkeletonEdit.cpp). old_to_new gets each old bone's new index (255 for a dropped
  // bone) unless it is null; the children lists and order are restored with sortBones.
  // add: appends copies of src's bones and points (their bone indices shifted past this
  // skeleton's bones), sorts and classifies again. old_to_new covers the old and the added bones.
  void add(const Skeleton &src, const Memp<Byte> &old_to_new);
  // Removes the bone: its children and points pass to its parent (or become roots / free), later
  // bones of the same type and index further down its chain move up one in typeSub, and
  // old_to_new maps the removed bone to its parent's new index. False (old_to_new emptied) for
  // an invalid bone. Types are not recomputed.
  Bool removeBone(Int bone, const Memp<Byte> &old_to_new);
  // Gives the bone a new parent (255 for an invalid one), then sorts and classifies; bones caught
  // in a loop by it are dropped. False (old_to_new emptied) for an invalid bone, a bone made its
  // own parent or a parent it already has.
  Bool setBoneParent(Int bone, Int parent, const Memp<Byte> &old_to_new);
  // Repairs lengths (SkeletonBoneLengths.cpp): every parent reaches to its furthest child along
  // its dir; bones left at most 5 % of the mean length (and at least 0.0002) take their parent's
  // length, roots the mean (0.08 of the diagonal of the bone starts' box when no bone has a
  // length, never below 0.0002).
  void setBoneLengths();
  // The skinning of a vertex at pos from the bone geometry (SkeletonSkinWeights.cpp): matrix gets
  // skinning slots (0 the root, bone i as i + 1) of the nearest bone that reaches pos and of its
  // parent, blend their weights summing to 255 by how far pos lies along the bone from its start
  // to its widest point; a vertex no bone reaches goes to the root with 255.
  void skinWeights(const Vec &pos, VecB4 &blend, VecB4 &matrix) const;

  // Orders the bones parents first (SkeletonSort.cpp): the root bones, then every bone's
  // children together after their siblings' groups, depth first; fills every bone's children
  // list and remaps the parents of bones and the bones of points. Bones whose parents never lead
  // to a root (loops, parents after their child that are not reached) and bones from index 255
  // on are dropped. old_to_new (unless null) gets each old bone's new index, 255 for a dropped
  // one.
  void sortBones();
  void sortBones(const Memp<Byte> &old_to_new);
  // Every bone's parent and every point's bone becomes old_to_new[value] when the value is
  // inside the table, else 255.
  void boneRemap(const Memp<Byte> &old_to_new);
  // Whether the bones keep the order above: parents before children, valid children lists that
  // hold exactly each bone's children, points on valid bones (or none).
  Bool bonesOrdered() const;

  // Recomputes every bone's shape from its segment (SkeletonShapes.cpp): a capsule of radius
  // width * length from the bone's start (moved back by the radius under a parent) to its end;
  // a body-part bone reaches on down a chain of single in-line children that are not body parts
  // themselves, or to the start of one that is. Needs valid children lists.
  void setBoneShapes();
  // Classifies every bone by its name and place (SkeletonBoneTypes.cpp, BoneType.h). Needs valid
  // children lists.
  void setBoneTypes();

  // The "SKEL" form (SkeletonFile.cpp). load reads versions 0-5; older versions are ordered,
  // classified and (0-2) given shapes. A bad magic, a version above 5, counts the bytes cannot
  // hold or a short read give false with the skeleton empty.
  Bool save(File &f) const;
  Bool load(File &f);
  // By name: saved through "name@new" (false when any step fails, the old file kept); loaded
  // from the archives, then the disk (false and empty when it cannot be opened).
  Bool save(const Str &name) const;
  Bool load(const Str &name);
  // load, stopping the program with 'Can't load Skeleton "name"' (in Polish when the
  // application's language is) when it fails.
  void loadOrFail(const Str &name);
  // Appends the text form: "Bones" with a node per bone (orientation, length, width, frac, flag
  // and the parent's name) and "Points" with a node per point; nothing for empty lists.
  void save(Memp<TextNode> nodes) const;

 private:
  void propagateBoneType(Int bone, BoneType parent_type, SByte parent_index, Byte parent_sub);
};

// Stops the program with what + ' "name" not found in skeleton', followed by ' "file"' when skel
// is an element of the "Skeleton" cache, and a full stop.
[[noreturn]] void SkeletonLookupExit(const Skeleton *skel, CChar8 *what, const Str &name);
}  // namespace XN
