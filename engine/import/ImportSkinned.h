#pragma once
// Steps the importers of skinned formats (B3D, MS3D) share once their skeleton is built.
#include <bit>
#include <vector>

#include "math/Vec4.h"
#include "memory/Memp.h"
#include "mesh/BoneWeights.h"

namespace XN {
struct Animation;
struct ImportAnimation;
struct ImportMaterial;
struct Mesh;
struct Skeleton;

// Empties every output given (Mesh::del, Skeleton::del, ImportAnimation::del, Memp::clear).
void ImportSkinnedClear(Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials);

// Key times read in frames become seconds: every key time of the animation divided by fps, the
// length frames / fps (0 for a negative count of frames); a bone's keys whose time is then not
// finite are dropped. fps must be above 0.
void ImportFramesToSeconds(Animation &animation, Flt frames, Flt fps);

// Bone bytes renumbered after the skeleton's bones were sorted (Skeleton::sortBones's
// old_to_new), as MeshBase::boneRemap renumbers them: byte b naming bone b - 1 becomes its new
// index + 1, 0 for a bone dropped or beyond the table; 0 (no bone) stays. One table lookup a byte.
struct ImportBoneBytes {
  Byte to[256];

  explicit ImportBoneBytes(const Memp<Byte> &old_to_new);
  void apply(VecB4 &bones) const { bones = VecB4(to[bones.x], to[bones.y], to[bones.z], to[bones.w]); }
};

// Whether two weight lists hold the same bones and weight bits in the same order.
inline Bool SameBoneWeights(const BoneWeight *a, Int a_count, const BoneWeight *b, Int b_count) {
  static_assert(sizeof(BoneWeight) == 8, "a pair compared as one word");
  if (a_count != b_count) return false;
  for (Int i = 0; i < a_count; i++)
    if (std::bit_cast<unsigned long long>(a[i]) != std::bit_cast<unsigned long long>(b[i])) return false;
  return true;
}

// PackBoneWeights against one skeleton for vertex after vertex, keeping the last list packed:
// neighbouring vertices often carry the same bones and weights, and a list equal to the last
// (SameBoneWeights) takes its bytes again. Given renumber, the bone bytes come out renumbered by
// it.
class ImportWeightPacker {
 public:
  explicit ImportWeightPacker(const Skeleton &skeleton, const ImportBoneBytes *renumber = nullptr) : skeleton_(skeleton), renumber_(renumber) {}
  void pack(const BoneWeight *list, Int count, VecB4 &bones, VecB4 &weights) {
    if (!packed_ || !SameBoneWeights(list, count, last_.data(), Int(last_.size()))) repack(list, count);
    bones = bones_;
    weights = weights_;
  }
  // The lists of n vertices into bones[i] and weights[i], list_of(i) giving vertex i's as a pair
  // (its first weight, their count): lists that stay where they are until the call ends, so each
  // is compared with the one before it where it lies.
  template <typename ListOf> void packEach(Int n, ListOf list_of, VecB4 *bones, VecB4 *weights) {
    const BoneWeight *last = nullptr;
    Int last_count = -1;
    for (Int i = 0; i < n; i++) {
      const auto [list, count] = list_of(i);
      if (!SameBoneWeights(list, count, last, last_count)) {
        repack(list, count);
        last = list;
        last_count = count;
      }
      bones[i] = bones_;
      weights[i] = weights_;
    }
  }

 private:
  void repack(const BoneWeight *list, Int count);

  const Skeleton &skeleton_;
  const ImportBoneBytes *renumber_;
  std::vector<BoneWeight> last_;
  Bool packed_ = false;
  VecB4 bones_, weights_;
};

// Hands the built skeleton out: the mesh (when given) gets its bone map from it (its skeleton
// set to built, then reset to none), a requested skeleton a copy with its bone shapes computed,
// a requested animation the names and classifications of built's bones (matched by name).
void ImportSkeletonOut(Skeleton &built, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation);
}  // namespace XN
