#pragma once
// An animated skeleton: the posed instance of a Skeleton that skinned meshes draw with. It holds
// a pose record for the root (the whole model) and one per skeleton bone, and the world
// positions of the skeleton's points. A frame runs clear, one animate per playing animation with
// its weight, updateMatrix with the model's world matrix, and setMatrix when drawing.
//
// Animating adds each animation's samples, times its weight, into the records (with replace the
// record is first faded by 1 - weight); orientations are summed as vectors and normalised when
// the matrices are built. A record without orientation, rotation, roll, position or scale takes
// its parent's matrix unchanged, and so does a disabled bone. Bone matrices map the bind pose of
// the model to the world: the root's is the model's world matrix with the skeleton scale, each
// bone's turns the bone about its bind start and follows its parent's. Animation bone n drives
// the skeleton bone of binding entry n modulo 256 (bindings are addressed with an 8-bit index).
//
// The skeleton is borrowed (null: only the root is posed); the record owns its poses. Lookups by
// name go through the skeleton; the get forms stop the program when nothing is found. One
// thread at a time; setMatrix (graphics/AnimatedSkeletonMatrix.cpp) on the drawing thread.
#include "animation/BoneType.h"
#include "animation/PoseBone.h"
#include "memory/Memp.h"
#include "memory/Mems.h"

namespace XN {
struct Color;
class File;
class Str;
struct Animation;
struct SkelAnim;
struct Skeleton;
struct UID;

// A playing animation as callers keep it.
struct AnimMotion {
  Flt time = 0, blend = 0;
  const SkelAnim *skelAnim = nullptr;
};

struct AnimatedSkeleton {
  PoseBone root;
  Mems<PoseBone> bones;    // one per skeleton bone, same indices
  Mems<OrientP> points;    // one per skeleton point, in world space after updateMatrix
  const Skeleton *skeleton = nullptr;
  Flt scale = 0;  // uniform scale of the whole skeleton
  // The renderer's bookkeeping while the skeleton's parts are queued: its group in each skinned
  // draw list (solid, ambient, -, shadow) and its blended record; -1 for none.
  mutable Int drawList[4] = {-1, -1, -1, -1};
  mutable Int drawBlend = -1;
  // Fur motion (updateVelocities): the part of the difference to the target that remains after
  // one second, the target's downward pull and its share of the velocity (negative: trailing).
  Flt furRetain = 0.0001f, furGravity = -1, furVelFactor = -0.75f;
  Bool velReady = false;  // the centres were taken once since create

  // Zeroed poses, one per bone and point of skeleton (none without one); the root's matrix is
  // initial_matrix with each axis brought to length scale (scale times the identity when an axis
  // has length 0). The fur settings return to their defaults and velocities start again.
  void create(const Skeleton *skeleton, Flt scale, const Matrix &initial_matrix);
  void del();

  // The start of a frame: every record cleared (PoseBone::clear) or faded by blend.
  void clear();
  void clear(Flt blend);

  // Adds the animation of a binding at time with weight blend (nothing for a weight of 3.5e-5
  // or less or an unbound binding); replace fades each animated record by 1 - blend first.
  void animate(const SkelAnim &skel_anim, Flt time, Flt blend, Bool replace = false);
  void animate(const SkelAnim *skel_anim, Flt time, Flt blend, Bool replace = false);  // null: nothing
  // The motion's binding at its time with the weight SmoothCube(blend).
  void animate(const AnimMotion &motion, Bool replace = false);
  // By the animation's file name or identifier through the skeleton's bindings (getSkelAnim);
  // without a skeleton the root alone, from the "Animation" cache (which stops the program when
  // the file does not load). Nothing for an empty name, the zero identifier or a weight of
  // 3.5e-5 or less.
  void animate(const Str &anim_name, Flt time, Flt blend, Bool replace = false);
  void animate(const UID &anim_id, Flt time, Flt blend, Bool replace = false);
  // The animation's root keys into the root only, at any weight; nothing for null.
  void animateRoot(const Animation *animation, Flt time, Flt blend, Bool replace = false);

  // A disabled bone is not animated and takes its parent's matrix. disableChildren sets every
  // descendant (when the value differs from the bone's last one). Invalid indices do nothing.
  void disable(Int bone, Bool disable);
  void disableChildren(Int bone, Bool disable);

  // The root's matrix from body_matrix, then every bone's in index order (parents first), then
  // every point.
  void updateMatrix(const Matrix &body_matrix);
  // The root's matrix, then the bone's parents from the top down and the bone; points stay.
  void updateMatrixParents(const Matrix &body_matrix, Int bone);
  // The bone's matrix and its descendants' (each before its children), then every point.
  void updateMatrixChildren(Int bone);
  // Makes matrix the bone's matrix until the next full clear; children updated when asked.
  void forceMatrix(Int bone, const Matrix &matrix, Bool auto_update_children = false);
  // Applies m to the bone's matrix in world space about the bone's current start, composing with
  // earlier calls until the next full clear; children updated when asked.
  void transformInWorldSpace(Int bone, const Matrix3 &m, Bool auto_update_children = false);
  void transformInWorldSpace(Int bone, const Matrix &m, Bool auto_update_children = false);

  // Motion (AnimatedSkeletonMotion.cpp), after updateMatrix. The first call after create only
  // takes the centres (velocities stay zero). Later calls set every record's vel to the motion of
  // its centre times the rate: 1 / the physics step's seconds with physics_step when physics
  // exists (nothing at all changes in a frame whose physics did not advance), else 1 / the
  // frame's time step (1 for a step of 3.5e-5 or less). Bones run parents first; with
  // body_parts_only a bone that is not a body part copies its parent's centre and velocities.
  // The fur velocity moves towards vel * furVelFactor + (0, furGravity, 0), at most 0.92 long,
  // keeping furRetain ^ (frame step) of the difference.
  void updateVelocities(Bool physics_step = false, Bool body_parts_only = false);
  // Moves the whole pose (matrices, points and centres): the next update sees no motion.
  void move(const Vec &delta);
  // Moves matrices and points but not the centres: the next update turns it into velocity.
  void offset(const Vec &delta);
  // The posed bones (each skeleton bone through its matrix, SkelBone::draw) when bone_color is
  // not transparent, the points at size 0.2 when point_color is not (graphics/
  // AnimatedSkeletonDraw.cpp, main thread).
  void draw(const Color &bone_color, const Color &point_color) const;

  // The saved state (AnimatedSkeletonFile.cpp): a 53-byte block (version 0 as a variable-length
  // number, scale, the root matrix as 12 floats), the skeleton as its compact identifier in the
  // "Skeleton" cache (the zero identifier, one 0 byte, for none or a skeleton not in it), the
  // three fur settings. load recreates from it, taking the skeleton through the cache (which
  // stops the program when it cannot load it); another version or a short read give false with
  // the object emptied. save returns the file's state.
  Bool save(File &f) const;
  Bool load(File &f);

  // bones + 1 matrices: [0] the root's, [i + 1] bone i's (the numbering of vertex bone bytes).
  void getMatrixes(const Memp<Matrix> &matrixes) const;
  // The root and up to 255 bone matrices into the object-matrix slots (0 the root, i + 1 bone i),
  // with their velocities when the renderer draws velocities, the matrix count, and the root's
  // matrix as the current object matrix (graphics, main thread).
  void setMatrix() const;
  // The fur velocities into the same slots with their matrices (SetFurVel), from the last bone.
  void setFurVel() const;

  // Lookups through the skeleton (AnimatedSkeletonFind.cpp): -1 or null without one or when not
  // found (the pointers also when the index is not below this object's count).
  Int findBoneI(CChar8 *name) const;
  Int findBoneI(BoneType type, SByte type_index = 0, Byte type_sub = 0) const;
  Int findPointI(CChar8 *name) const;
  PoseBone *findBone(CChar8 *name);
  OrientP *findPoint(CChar8 *name);
  // As the find forms, but a missing name stops the program with
  // 'Bone "name" not found in skeleton "file".' (or 'Point ...'), file being the skeleton's name
  // in the "Skeleton" cache.
  Int getBoneI(CChar8 *name) const;
  PoseBone *getBone(CChar8 *name);
  Int getPointI(CChar8 *name) const;
  OrientP *getPoint(CChar8 *name);
  // The skeleton's binding of an animation, made on first use; null without a skeleton or when
  // the animation does not load.
  SkelAnim *findSkelAnim(const Str &anim_name) const;
  SkelAnim *findSkelAnim(const UID &anim_id) const;
  // As findSkelAnim, but a missing binding stops the program with
  // 'SkelAnim "name" not found in skeleton "file".' (the identifier's text for an identifier);
  // null for an empty name or the zero identifier.
  SkelAnim *getSkelAnim(const Str &anim_name) const;
  SkelAnim *getSkelAnim(const UID &anim_id) const;

 private:
  Int boneLimit() const;  // bones both here and in the skeleton
  void updateRootMatrix(const Matrix &body);
  void updateBoneMatrix(Int i);
  void updateChildren(Int bone, Int limit);
  void updatePoints();
};
}  // namespace XN
