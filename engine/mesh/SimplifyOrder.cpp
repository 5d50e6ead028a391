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
  Long bytes = blocks_.memUsage() + all_slots_.memUsage() + all_keys_.memUsage() + head_keys_.memUsage() + head_sizes_.memUsage() + tree_.memUsage() +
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
  head_keys_.setNum(n);
  head_sizes_.setNum(n);
  for (Int &t : tree_) t = 0;
  // A block grown past cut_at_ makes the order cut again. A rebuild costs the whole count, a
  // grown block shifts about half its length per change: about the square root of twice the
  // count balances them (4 blocks' worth at least).
  cut_at_ = Int(std::sqrt(2.0 * count_));
  if (cut_at_ < 4 * OrderBlock) cut_at_ = 4 * OrderBlock;
  empty_blocks_ = count_ ? 0 : 1;
  used_blocks_ = count_ ? n : 0;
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
    head_keys_.data()[k] = size ? b.keys.data()[0] : 0;
    head_sizes_.data()[k] = size;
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
  if (!position) head_keys_.data()[block] = key;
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
  Int size = --head_sizes_.data()[block];
  if (!index && size) head_keys_.data()[block] = keys[0];
  if (!size) {
    empty_blocks_++;
    if (block == used_blocks_ - 1)
      while (used_blocks_ && !head_sizes_.data()[used_blocks_ - 1]) used_blocks_--;
  }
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
  if (!head_sizes_.data()[block]++) empty_blocks_--;
  if (block >= used_blocks_) used_blocks_ = block + 1;
  if (!position) head_keys_.data()[block] = key;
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
    if (!index || !target) head_keys_.data()[block] = keys[0];
    return;
  }
  // A place rank found for this entry in another block: that block and its start once the entry
  // has left, so the insertion walks no tree.
  const Bool ranked = from == ranked_from_ && to >= ranked_start_ && to - ranked_start_ < blocks_.data()[ranked_block_].slots.elms();
  cut(block, index);
  forget();
  if (ranked) {
    near_block_ = ranked_block_;
    near_start_ = ranked_start_;
  }
  insert(to, slot, key);
}

// How many of the n keys from k on (running from largest to smallest) come before key: the
// larger ones, and the equal ones too where ties come before. Halved down to a short run, which
// is counted two keys at a time: those loads do not wait on one another, where a search to the
// end would chain them (the searches by conditional moves this replaces waited on each load).
template <Bool TiesBefore> Int OrderCountBefore(const Dbl *k, Int n, Dbl key) {
  auto before = [key](Dbl x) { return TiesBefore ? x >= key : x > key; };
  Int base = 0;
  while (n > 32) {
    Int half = n / 2;
    if (before(k[base + half - 1])) {
      base += half;
      n -= half;
    } else {
      n = half - 1;
    }
  }
  const __m128d wanted = _mm_set1_pd(key);
  __m128i count = _mm_setzero_si128();
  const Dbl *from = k + base;
  Int i = 0;
  for (; i + 2 <= n; i += 2) {
    __m128d v = _mm_loadu_pd(from + i);
    count = _mm_sub_epi64(count, _mm_castpd_si128(TiesBefore ? _mm_cmpge_pd(v, wanted) : _mm_cmpgt_pd(v, wanted)));
  }
  Int c = Int(_mm_cvtsi128_si64(count) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(count, count)));
  if (i < n && before(from[i])) c++;
  return base + c;
}

// A search over the blocks by their first entries, then one inside the block found: no tree
// walk per probe, where a search by position would make one for each block it reaches.
Int SimplifyOrder::rank(Int position, Dbl key) const {
  Int own = position;
  const Int own_block = find(own);
  const Dbl *head_keys = head_keys_.data();
  const Int *sizes = head_sizes_.data();
  // Whether the first entry of block b other than the given one comes before key placed at the
  // given place (an entry of the own block lies before the own entry unless that one is first).
  auto before_key = [&](Int b, Dbl k) { return k > key || (k == key && (b < own_block || (b == own_block && own))); };
  Int last;  // the last block whose first entry comes before, -1 for none
  if (empty_blocks_ == blocks_.elms() - used_blocks_ && (own || sizes[own_block] > 1)) {
    // Every block up to the last one used has a first entry besides the given one. The own
    // block's tells on which side of it the others are searched, each by one plain comparison.
    const Dbl own_first = own ? head_keys[own_block] : blocks_.data()[own_block].keys.data()[1];
    if (own ? own_first >= key : own_first > key)
      last = own_block + OrderCountBefore<false>(head_keys + own_block + 1, used_blocks_ - own_block - 1, key);
    else
      last = OrderCountBefore<true>(head_keys, own_block, key) - 1;
  } else {
    // The key of the first entry of block b other than the given one; false when it has none.
    auto first = [&](Int b, Dbl &k) {
      if (b != own_block || own) {
        k = head_keys[b];
        return sizes[b] > 0;
      }
      if (sizes[b] < 2) return false;
      k = blocks_.data()[b].keys.data()[1];
      return true;
    };
    Int lo = 0, hi = used_blocks_ - 1;
    last = -1;
    while (lo <= hi) {
      Int mid = (lo + hi) / 2, m = mid;
      Dbl k = 0;
      while (m <= hi && !first(m, k)) m++;
      if (m <= hi && before_key(m, k)) {
        last = m;
        lo = m + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  if (last < 0) return 0;
  const Dbl *k = blocks_.data()[last].keys.data();
  const Int n = blocks_.data()[last].keys.elms();
  const Int earlier = before(last) - (own_block < last ? 1 : 0);
  if (last != own_block) {
    ranked_from_ = position;
    ranked_block_ = last;
    ranked_start_ = earlier;
  }
  if (last < own_block) return earlier + OrderCountBefore<true>(k, n, key);
  if (last > own_block) return earlier + OrderCountBefore<false>(k, n, key);
  return earlier + OrderCountBefore<true>(k, own, key) + OrderCountBefore<false>(k + own + 1, n - own - 1, key);
}
}  // namespace XN
