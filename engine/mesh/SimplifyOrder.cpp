// SimplifyOrder: blocks of positions over a Fenwick tree of their sizes.
#include "mesh/SimplifyOrder.h"

namespace XN {
namespace {
constexpr Int OrderBlock = 256;  // entries per block after a rebuild; a block of 4 times more is cut
}  // namespace

void SimplifyOrder::set(const Memc<Int> &slots, Int slot_count) {
  block_.setNum(slot_count);
  for (Int s = 0; s < slot_count; s++) block_[s] = -1;
  blocks_.setNum(1);
  blocks_[0] = slots;
  count_ = slots.elms();
  rebuild();
}

// Every entry in order, cut into blocks of OrderBlock.
void SimplifyOrder::rebuild() {
  Memc<Int> all;
  all.reserve(count_);
  for (const Memc<Int> &b : blocks_)
    for (Int s : b) all.add(s);
  Int n = (count_ + OrderBlock - 1) / OrderBlock;
  if (n < 1) n = 1;
  blocks_.setNum(n);
  tree_.setNum(n + 1);
  for (Int &t : tree_) t = 0;
  for (Int k = 0; k < n; k++) {
    Memc<Int> &b = blocks_[k];
    b.clear();
    for (Int i = k * OrderBlock; i < all.elms() && i < (k + 1) * OrderBlock; i++) {
      b.add(all[i]);
      block_[all[i]] = k;
    }
    add(k, b.elms());
  }
}

void SimplifyOrder::add(Int block, Int delta) {
  for (Int i = block + 1; i < tree_.elms(); i += i & -i) tree_[i] += delta;
}

Int SimplifyOrder::before(Int block) const {
  Int sum = 0;
  for (Int i = block; i > 0; i -= i & -i) sum += tree_[i];
  return sum;
}

Int SimplifyOrder::find(Int &position) const {
  Int block = 0, n = tree_.elms() - 1, step = 1;
  while (step * 2 <= n) step *= 2;
  for (; step; step /= 2)
    if (block + step <= n && tree_[block + step] <= position) {
      block += step;
      position -= tree_[block];
    }
  return block;  // the Fenwick walk ends past the blocks wholly before the position
}

Int SimplifyOrder::operator[](Int position) const {
  Int block = find(position);
  return blocks_[block][position];
}

Int SimplifyOrder::position(Int slot) const {
  Int block = block_[slot];
  if (block < 0) return -1;
  const Memc<Int> &b = blocks_[block];
  for (Int i = 0; i < b.elms(); i++)
    if (b[i] == slot) return before(block) + i;
  return -1;
}

void SimplifyOrder::remove(Int position) {
  Int block = find(position);
  block_[blocks_[block][position]] = -1;
  blocks_[block].remove(position, true);
  add(block, -1);
  count_--;
}

void SimplifyOrder::insert(Int position, Int slot) {
  Int block;
  if (position >= count_) {  // after the last entry: the last block
    block = blocks_.elms() - 1;
    position = blocks_[block].elms();
  } else {
    block = find(position);
  }
  blocks_[block].NewAt(position) = slot;
  block_[slot] = block;
  add(block, 1);
  count_++;
  if (blocks_[block].elms() > 4 * OrderBlock) rebuild();
}

void SimplifyOrder::move(Int from, Int to) {
  if (from == to) return;
  Int slot = (*this)[from];
  remove(from);
  insert(to, slot);
}
}  // namespace XN
