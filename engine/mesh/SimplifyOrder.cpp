// SimplifyOrder: blocks of positions over a Fenwick tree of their sizes.
#include "mesh/SimplifyOrder.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

namespace XN {
namespace {
constexpr Int OrderBlock = 64;  // entries per block after a rebuild
}  // namespace

void SimplifyOrder::set(const Memc<Int> &slots, const Memc<Dbl> &keys, Int slot_count) {
  block_.setNum(slot_count);
  for (Int s = 0; s < slot_count; s++) block_.data()[s] = -1;
  count_ = slots.elms();
  all_slots_.setNum(count_);
  all_keys_.setNum(count_);
  if (count_) {
    std::memcpy(all_slots_.data(), slots.data(), size_t(count_) * sizeof(Int));
    std::memcpy(all_keys_.data(), keys.data(), size_t(count_) * sizeof(Dbl));
  }
  spread();
}

Long SimplifyOrder::memUsage() const {
  Long bytes = blocks_.memUsage() + all_slots_.memUsage() + all_keys_.memUsage() + tree_.memUsage() +
               block_.memUsage();
  for (const Block &b : blocks_) bytes += b.slots.memUsage() + b.keys.memUsage();
  return bytes;
}

void SimplifyOrder::rebuild() {
  all_slots_.setNum(count_);
  all_keys_.setNum(count_);
  Int at = 0;
  for (const Block &b : blocks_) {
    Int n = b.slots.elms();
    if (!n) continue;
    std::memcpy(all_slots_.data() + at, b.slots.data(), size_t(n) * sizeof(Int));
    std::memcpy(all_keys_.data() + at, b.keys.data(), size_t(n) * sizeof(Dbl));
    at += n;
  }
  spread();
}

// The entries of all_slots_ and all_keys_ cut into blocks of OrderBlock.
void SimplifyOrder::spread() {
  forget();
  const Int *all = all_slots_.data();
  const Dbl *all_keys = all_keys_.data();
  Int n = (count_ + OrderBlock - 1) / OrderBlock;
  if (n < 1) n = 1;
  blocks_.setNum(n);
  tree_.setNum(n + 1);
  for (Int &t : tree_) t = 0;
  // A block grown past cut_at_ makes the order cut again. A rebuild costs the whole count, a
  // grown block shifts about half its length per change: about the square root of twice the
  // count balances them (4 blocks' worth at least).
  cut_at_ = Int(std::sqrt(2.0 * count_));
  if (cut_at_ < 4 * OrderBlock) cut_at_ = 4 * OrderBlock;
  for (Int k = 0; k < n; k++) {
    Block &b = blocks_.data()[k];
    Int first = k * OrderBlock, size = count_ - first < OrderBlock ? count_ - first : OrderBlock;
    if (size < 0) size = 0;
    b.slots.setNum(size);
    b.keys.setNum(size);
    if (size) {
      std::memcpy(b.slots.data(), all + first, size_t(size) * sizeof(Int));
      std::memcpy(b.keys.data(), all_keys + first, size_t(size) * sizeof(Dbl));
    }
    for (Int i = 0; i < size; i++) block_.data()[all[first + i]] = k;
    add(k, size);
  }
}

void SimplifyOrder::add(Int block, Int delta) {
  Int *tree = tree_.data();
  for (Int i = block + 1, n = tree_.elms(); i < n; i += i & -i) tree[i] += delta;
}

Int SimplifyOrder::before(Int block) const {
  const Int *tree = tree_.data();
  Int sum = 0;
  for (Int i = block; i > 0; i -= i & -i) sum += tree[i];
  return sum;
}

Int SimplifyOrder::findFar(Int &position) const {
  const Int *tree = tree_.data();
  Int block = 0, start = position, n = tree_.elms() - 1, step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step; step /= 2)
    if (block + step <= n && tree[block + step] <= position) {
      block += step;
      position -= tree[block];
    }
  // The Fenwick walk ends past the blocks wholly before the position.
  if (block < blocks_.elms()) {
    near_block_ = block;
    near_start_ = start - position;
  }
  return block;
}

void SimplifyOrder::setKey(Int position, Dbl key) {
  Int block = find(position);
  blocks_.data()[block].keys.data()[position] = key;
}

Int SimplifyOrder::position(Int slot) const {
  Int block = block_.data()[slot];
  if (block < 0) return -1;
  const Int *b = blocks_.data()[block].slots.data();
  const Int n = blocks_.data()[block].slots.elms();
  auto index = [&] {  // of slot in the block, -1 when it is not there
    const __m128i wanted = _mm_set1_epi32(slot);
    Int i = 0;
    for (; i + 4 <= n; i += 4) {
      Int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i)), wanted)));
      if (mask) return i + __builtin_ctz(UInt(mask));
    }
    for (; i < n; i++)
      if (b[i] == slot) return i;
    return -1;
  };
  const Int i = index();
  if (i < 0) return -1;
  Int start = before(block);
  near_block_ = block;
  near_start_ = start;
  return start + i;
}

// Entry index of block leaves it, the later ones moving down one place.
void SimplifyOrder::cut(Int block, Int index) {
  Block &b = blocks_.data()[block];
  Int n = b.slots.elms(), later = n - 1 - index;
  Int *slots = b.slots.data();
  Dbl *keys = b.keys.data();
  block_.data()[slots[index]] = -1;
  std::memmove(slots + index, slots + index + 1, size_t(later) * sizeof(Int));
  std::memmove(keys + index, keys + index + 1, size_t(later) * sizeof(Dbl));
  b.slots.removeLast();
  b.keys.removeLast();
  add(block, -1);
  count_--;
}

void SimplifyOrder::remove(Int position) {
  Int block = find(position);
  cut(block, position);
  forget();
}

void SimplifyOrder::insert(Int position, Int slot, Dbl key) {
  Int block;
  if (position >= count_) {  // after the last entry: the last block
    block = blocks_.elms() - 1;
    position = blocks_.data()[block].slots.elms();
  } else {
    block = find(position);
  }
  Block &b = blocks_.data()[block];
  b.slots.New();
  b.keys.New();
  Int later = b.slots.elms() - 1 - position;
  Int *slots = b.slots.data();
  Dbl *keys = b.keys.data();
  std::memmove(slots + position + 1, slots + position, size_t(later) * sizeof(Int));
  std::memmove(keys + position + 1, keys + position, size_t(later) * sizeof(Dbl));
  slots[position] = slot;
  keys[position] = key;
  block_.data()[slot] = block;
  add(block, 1);
  count_++;
  forget();
  if (b.slots.elms() > cut_at_) rebuild();
}

// An entry that stays in its block shifts only the entries between its two places there.
void SimplifyOrder::move(Int from, Int to) {
  if (from == to) return;
  Int index = from, block = find(index);
  const Int start = near_start_;
  Block &b = blocks_.data()[block];
  Int *slots = b.slots.data();
  Dbl *keys = b.keys.data();
  const Int slot = slots[index];
  const Dbl key = keys[index];
  if (to >= start && to - start < b.slots.elms()) {
    Int target = to - start;
    if (target > index) {
      std::memmove(slots + index, slots + index + 1, size_t(target - index) * sizeof(Int));
      std::memmove(keys + index, keys + index + 1, size_t(target - index) * sizeof(Dbl));
    } else {
      std::memmove(slots + target + 1, slots + target, size_t(index - target) * sizeof(Int));
      std::memmove(keys + target + 1, keys + target, size_t(index - target) * sizeof(Dbl));
    }
    slots[target] = slot;
    keys[target] = key;
    return;
  }
  cut(block, index);
  forget();
  insert(to, slot, key);
}

}  // namespace XN
