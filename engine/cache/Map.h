#pragma once
// Map: a thread-safe store of elements found by a key and created on demand. Asking for a key
// that is not there makes a new element, lets the create callback fill it, and keeps it sorted
// by key for binary search. The sibling of Cache without reference counts, file names or
// delayed removal. Elements live in a Memx, so pointers to them stay valid until they are
// removed; an element is laid out as {DATA data; KEY key; UInt flag}, the data first (its
// address is the pointer handed out), each part aligned for its type.
//
// Modes (CACHE_MODE 0 to 4) decide what happens to a key the map lacks or cannot create.
// get in mode CACHE_STOP_ON_FAIL stops the program with "Can't create object in 'Map' from
// key" when tryGet gives null.
//
// Threads: every operation that reads or changes the map runs under the map lock with the
// display-lock rule (CacheLock.h), except the index accessors and mode; callers that iterate
// hold lock themselves. create and the element destructors run under it; the lock is
// recursive, so create may use the map (asking for the key being created gives null).
// containsData, key and removeData take any pointer: one that is not an element of this map
// does nothing (and is never read).
//
// changes counts the operations that added, removed or re-keyed elements (read on any thread
// without the lock): a pointer found while it read n is still the element of its key while it
// reads n.
#include <atomic>

#include "cache/CacheLock.h"
#include "cache/CacheMode.h"
#include "memory/Memc.h"
#include "memory/Memx.h"

namespace XN {
enum MAP_ELM_FLAG : UInt {
  MAP_ELM_DUMMY = 1,     // made without create, or kept after create failed
  MAP_ELM_CREATING = 2,  // create runs: listed by key but never handed out
};

class _Map {
 public:
  // The typed layer's callbacks with their types erased: call(fn, ...) calls fn with its real
  // type. A null create fn lets every new element succeed as constructed.
  using RawFunc = void (*)();
  struct CreateCall {
    RawFunc fn;
    Bool (*call)(RawFunc fn, Ptr data, CPtr key, Ptr user);
  };
  struct KeyCalls {
    RawFunc copy;  // stores a key into an element
    void (*copy_call)(RawFunc copy, Ptr dest, CPtr src);
    void (*swap_call)(RawFunc copy, Ptr a, Ptr b);  // exchanges two keys through copy
  };

  _Map(Int block_elms, Int elm_size, Int key_offset, Int desc_offset, ElmNew create_elm, ElmDel destroy_elm,
       ElmCompare compare, CreateCall create, Ptr user, KeyCalls keys);
  ~_Map() { del(); }
  _Map(const _Map &) = delete;
  _Map &operator=(const _Map &) = delete;

  Ptr find(CPtr key) const;  // null when absent or being created; never creates
  Ptr tryGet(CPtr key);      // created when absent, as the mode says; null on failure
  Ptr get(CPtr key);         // tryGet; a null result for a key in mode CACHE_STOP_ON_FAIL stops
  Bool containsData(CPtr data) const;  // an element of this map, not being created
  CPtr key(CPtr data) const;           // null when not an element of this map

  // Elements in key order, unchecked.
  Int elms() const { return order_.elms(); }
  Ptr operator[](Int i) const { return order_[i]; }
  CPtr key(Int i) const { return keyOf(order_[i]); }

  void remove(Int i);  // nothing when i is out of range
  void removeKey(CPtr key);
  void removeData(CPtr data);
  // Exchanges the keys a and b: the elements of both keys swap keys, or the one present takes
  // the other key. False only when neither is present (or a key is null).
  Bool swapKeys(CPtr a, CPtr b);

  void clear();  // removes every element; memory kept
  void del();    // removes every element and frees all memory

  UInt mode() const { return mode_; }
  UInt mode(UInt mode);  // returns the previous mode
  ULong changes() const { return changes_.load(std::memory_order_acquire); }

  void lock() const { lock_.on(); }
  void unlock() const { lock_.off(); }

 protected:
  // Flags and keys of src's elements, in fresh elements at the same key-order positions; the
  // data is not copied, nor are the callbacks and user. Locks this map, then src.
  void copy(const _Map &src);

 private:
  CPtr keyOf(CPtr data) const { return static_cast<const Byte *>(data) + key_offset_; }
  UInt &flag(CPtr data) const { return *reinterpret_cast<UInt *>(static_cast<Byte *>(const_cast<Ptr>(data)) + desc_offset_); }
  Bool search(CPtr key, Int &index) const;
  void copyKey(Ptr data, CPtr key) { keys_.copy_call(keys_.copy, const_cast<Ptr>(keyOf(data)), key); }
  void destroyAll();
  void changed() { changes_.fetch_add(1, std::memory_order_acq_rel); }

  Int key_offset_;
  Int desc_offset_;
  UInt mode_ = CACHE_STOP_ON_FAIL;
  Memc<Ptr> order_;
  _Memx elements_;
  mutable CacheLock lock_;
  Ptr user_;
  ElmCompare compare_;
  CreateCall create_;
  KeyCalls keys_;
  std::atomic<ULong> changes_{0};
};

template <typename KEY, typename DATA> class Map : public _Map {
  static_assert(alignof(KEY) <= 16 && alignof(DATA) <= 16, "map elements are aligned to at most 16 bytes");

 public:
  using Compare = Int (*)(const KEY &a, const KEY &b);
  using Create = Bool (*)(DATA &data, const KEY &key, Ptr user);
  using CopyKey = void (*)(KEY &dest, const KEY &src);

  // copy_key null: KEY's assignment.
  Map(Int block_elms, Compare compare, Create create = nullptr, Ptr user = nullptr, CopyKey copy_key = nullptr)
      : _Map(block_elms, ElmSize, KeyOffset, DescOffset, Construct, Destroy, ElmCompare(compare),
             {reinterpret_cast<RawFunc>(create), CallCreate}, user,
             {reinterpret_cast<RawFunc>(copy_key ? copy_key : AssignKey), CallCopy, CallSwap}) {}
  // Nothing for the map itself. Locks this map, then src: two threads copying two maps into
  // each other in opposite directions deadlock.
  Map &operator=(const Map &src) {
    if (this != &src) {
      lock();
      src.lock();
      copy(src);
      for (Int i = 0; i < elms(); i++) *(*this)[i] = *src[i];
      src.unlock();
      unlock();
    }
    return *this;
  }

  DATA *find(const KEY &key) const { return static_cast<DATA *>(_Map::find(&key)); }
  DATA *tryGet(const KEY &key) { return static_cast<DATA *>(_Map::tryGet(&key)); }
  DATA *get(const KEY &key) { return static_cast<DATA *>(_Map::get(&key)); }
  const KEY *key(Int i) const { return static_cast<const KEY *>(_Map::key(i)); }
  const KEY *key(const DATA *data) const { return static_cast<const KEY *>(_Map::key(static_cast<CPtr>(data))); }
  DATA *operator[](Int i) const { return static_cast<DATA *>(_Map::operator[](i)); }
  void removeKey(const KEY &key) { _Map::removeKey(&key); }
  Bool swapKeys(const KEY &a, const KEY &b) { return _Map::swapKeys(&a, &b); }

 private:
  static constexpr Int KeyOffset = Int((sizeof(DATA) + alignof(KEY) - 1) / alignof(KEY) * alignof(KEY));
  static constexpr Int DescOffset = Align4(KeyOffset + Int(sizeof(KEY)));
  // A multiple of 16, so that the Memx slot aligns every element to 16 bytes.
  static constexpr Int ElmSize = Align16(DescOffset + 4);

  static void Construct(Ptr elm) {
    new (elm) DATA();
    new (static_cast<Byte *>(elm) + KeyOffset) KEY();
  }
  static void Destroy(Ptr elm) {
    static_cast<DATA *>(elm)->~DATA();
    reinterpret_cast<KEY *>(static_cast<Byte *>(elm) + KeyOffset)->~KEY();
  }
  static void AssignKey(KEY &dest, const KEY &src) { dest = src; }
  static Bool CallCreate(RawFunc fn, Ptr data, CPtr key, Ptr user) {
    return reinterpret_cast<Create>(fn)(*static_cast<DATA *>(data), *static_cast<const KEY *>(key), user);
  }
  static void CallCopy(RawFunc copy, Ptr dest, CPtr src) {
    reinterpret_cast<CopyKey>(copy)(*static_cast<KEY *>(dest), *static_cast<const KEY *>(src));
  }
  static void CallSwap(RawFunc copy, Ptr a, Ptr b) {
    KEY temp;
    CallCopy(copy, &temp, a);
    CallCopy(copy, a, b);
    CallCopy(copy, b, &temp);
  }
};
}  // namespace XN
