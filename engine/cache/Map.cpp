/*
 * Elements live in elements_, while order_ lists pointers to them sorted by key, so a lookup is a
 * binary search that reads keys and flags at byte offsets inside each element. tryGet is where a
 * missing key gains an element: it lists the new entry flagged as being created, runs create, then
 * clears the flag or takes the entry out again. Removal by data, by key and by position chain into
 * one another under the recursive lock.
 */
#include "cache/Map.h"

#include "services/ErrorExit.h"

namespace XN {
_Map::_Map(Int block_elms, Int elm_size, Int key_offset, Int desc_offset, ElmNew create_elm, ElmDel destroy_elm,
           ElmCompare compare, CreateCall create, Ptr user, KeyCalls keys)
    : key_offset_(key_offset),
      desc_offset_(desc_offset),
      elements_(elm_size, block_elms, create_elm, destroy_elm),
      user_(user),
      compare_(compare),
      create_(create),
      keys_(keys) {}

// On a miss, index is the place where key would keep the order; tryGet inserts there and swapKeys
// moves there. The callers hold the lock.
Bool _Map::search(CPtr key, Int &index) const {
  struct Search {
    CPtr key;
    const _Map &map;
  } search{key, *this};
  return order_.binarySearch(&search, index, +[](CPtr elm, CPtr s) -> Int {
    const Search &search = *static_cast<const Search *>(s);
    return search.map.compare_(search.map.keyOf(*static_cast<const Ptr *>(elm)), search.key);
  });
}

Ptr _Map::find(CPtr key) const {
  if (!key) return nullptr;
  CacheLock::Scope scope(lock_);
  Int i;
  return search(key, i) && !(flag(order_[i]) & MAP_ELM_CREATING) ? order_[i] : nullptr;
}

Ptr _Map::tryGet(CPtr key) {
  if (!key) return nullptr;
  CacheLock::Scope scope(lock_);
  Int i;
  if (search(key, i)) return flag(order_[i]) & MAP_ELM_CREATING ? nullptr : order_[i];
  // Read once, so a create callback that switches the mode doesn't alter how this call ends.
  UInt mode = mode_;
  if (mode == CACHE_FIND_ONLY) return nullptr;
  Ptr elm = elements_.New();
  UInt &f = flag(elm);
  f = mode == CACHE_DUMMY_ALWAYS ? MAP_ELM_DUMMY : MAP_ELM_CREATING;
  copyKey(elm, key);
  // Listed before create runs, so a nested request for the same key finds the flagged entry and
  // gives null rather than creating a second one.
  order_.NewAt(i) = elm;
  changed();
  if (f & MAP_ELM_DUMMY || !create_.fn || create_.call(create_.fn, elm, keyOf(elm), user_)) {
    f &= ~MAP_ELM_CREATING;
    return elm;
  }
  // create may have added elements, so the entry is looked up again.
  if (search(keyOf(elm), i)) order_.remove(i, true);
  changed();
  f &= ~MAP_ELM_CREATING;
  // The removal leaves i as the place for this key, so the dummy goes back there.
  if (mode == CACHE_DUMMY_ON_FAIL) {
    f |= MAP_ELM_DUMMY;
    copyKey(elm, key);
    order_.NewAt(i) = elm;
    return elm;
  }
  elements_.removeData(elm);
  return nullptr;
}

Ptr _Map::get(CPtr key) {
  Ptr elm = tryGet(key);
  if (!elm && key && mode_ == CACHE_STOP_ON_FAIL) ErrorExit(u"Can't create object in 'Map' from key");
  return elm;
}

Bool _Map::containsData(CPtr data) const {
  CacheLock::Scope scope(lock_);
  return elements_.validIndex(data) >= 0 && !(flag(data) & MAP_ELM_CREATING);
}

CPtr _Map::key(CPtr data) const {
  CacheLock::Scope scope(lock_);
  return elements_.validIndex(data) >= 0 ? keyOf(data) : nullptr;
}

void _Map::remove(Int i) {
  CacheLock::Scope scope(lock_);
  if (UInt(i) >= UInt(order_.elms())) return;
  Ptr elm = order_[i];
  // Unlisted before it is destroyed, so a destructor that uses the map can't find this element.
  order_.remove(i, true);
  changed();
  elements_.removeData(elm);
}

void _Map::removeKey(CPtr key) {
  if (!key) return;
  CacheLock::Scope scope(lock_);
  Int i;
  if (search(key, i)) remove(i);
}

void _Map::removeData(CPtr data) {
  CacheLock::Scope scope(lock_);
  if (elements_.validIndex(data) >= 0) removeKey(keyOf(data));
}

Bool _Map::swapKeys(CPtr a, CPtr b) {
  if (!a || !b) return false;
  CacheLock::Scope scope(lock_);
  Int pa, pb;
  Bool has_a = search(a, pa), has_b = search(b, pb);
  if (has_a && has_b) {
    if (pa != pb) {
      keys_.swap_call(keys_.copy, const_cast<Ptr>(keyOf(order_[pa])), const_cast<Ptr>(keyOf(order_[pb])));
      order_.swapOrder(pa, pb);
    }
  } else if (has_a) {
    copyKey(order_[pa], b);
    // Taking pa out shifts the later entries down by one. With keys 1, 3, 5, giving 1 the key 4
    // has pa 0 and pb 2, so the element moves to 1: 3, 4, 5.
    order_.moveElm(pa, pa < pb ? pb - 1 : pb);
  } else if (has_b) {
    copyKey(order_[pb], a);
    order_.moveElm(pb, pb < pa ? pa - 1 : pa);
  } else {
    return false;
  }
  changed();
  return true;
}

// Element destructors may use the map: the key order is emptied first, and the count is read
// again after every destruction.
void _Map::destroyAll() {
  order_.clear();
  changed();
  while (elements_.elms()) elements_.removeValid(elements_.elms() - 1);
}

void _Map::clear() {
  CacheLock::Scope scope(lock_);
  destroyAll();
}

void _Map::del() {
  CacheLock::Scope scope(lock_);
  destroyAll();
  order_.del();
  elements_.del();
}

UInt _Map::mode(UInt mode) {
  UInt old = mode_;
  mode_ = mode;
  return old;
}

void _Map::copy(const _Map &src) {
  CacheLock::Scope scope(lock_), src_scope(src.lock_);
  del();
  mode_ = src.mode_;
  elements_.setNum(src.elements_.elms());
  order_.setNum(src.order_.elms());
  for (Int i = src.order_.elms() - 1; i >= 0; i--) {
    // The storage index in src picks the fresh element here. The order must match src's, as the
    // typed assignment then copies the data by position.
    Int v = src.elements_.validIndex(src.order_[i]);
    if (UInt(v) >= UInt(elements_.elms()))
      ErrorExitAt("Invalid element index in Map.operator=(C Map &src)", XN_AT("engine/cache/Map"));
    Ptr elm = elements_[v];
    order_[i] = elm;
    flag(elm) = flag(src.order_[i]);
    copyKey(elm, src.keyOf(src.order_[i]));
  }
  changed();
}
}  // namespace XN
