#pragma once
// Cache: the named store of shared resources. Every kind of resource loaded from a file has one
// global cache; code asks it for an element by file name (or by UID, whose file-name text is the
// name). The cache finds the element, or creates it and calls the resource's load function, and
// counts references (CachePtr holds one). Released elements are destroyed at once or, with a
// removal delay, in the removal step that the application runs once a frame (update).
//
// Elements live in a Memx, so they never move: an element is the resource data (its address is
// the pointer handed out) followed by its CacheDesc. A sorted array of element pointers (order)
// gives binary search by name.
//
// Names are paths relative to the data folder (DataPath) and compare with ComparePath ('/' and
// '\' equal, one trailing separator ignored), case-insensitively unless caseSensitive is set.
// A search path, given relative to the data folder or inside it, is joined in front of a name
// with MergePath into a buffer of CachePathLength characters; a name that does not fit there
// with its path is refused (not found, nothing created) rather than cut into another name.
//
// Modes (CACHE_MODE) decide what happens to a name the cache does not hold. require in mode
// CACHE_STOP_ON_FAIL stops the program with "Can't load " + debug name + " \"name\"" (and the
// "Additional path" line), in Polish when the application's language is Polish.
//
// Threads: every operation runs under the cache lock with the display-lock rule (CacheLock.h),
// except the index accessors, mode, caseSensitive, setLoadUser, setCanBeRemoved,
// delayRemoveInc and the first tests of update and delayRemoveDec. Load functions, element destructors and
// the can-be-removed test run under the lock; the lock is recursive, so a load function may ask
// the cache for other elements (asking for its own name gives null). Other threads asking for
// an element being loaded wait for the load. incRef, decRef and the element queries take any
// pointer: one that is not an element of this cache does nothing (and is never read).
#include "cache/CacheLock.h"
#include "cache/CacheMode.h"
#include "memory/Memc.h"
#include "memory/Memx.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
// Characters of a merged name with its terminator.
constexpr Int CachePathLength = 1024;

enum CACHE_ELM_FLAG : UInt {
  CACHE_ELM_DUMMY = 1,     // exists without having been loaded
  CACHE_ELM_LOADING = 2,   // its load function runs: listed by name but never handed out
  CACHE_ELM_KEPT = 4,      // handed out without counting: stays until releaseKept or clear
  CACHE_ELM_QUEUED = 8,    // waits in the delayed-removal queue
  CACHE_ELM_CAPTURED = 16, // its release was captured by the keep list
};

// What the cache keeps about an element, after the element's data.
struct CacheDesc {
  Str file;             // the name it is stored under
  UInt flag = 0;        // CACHE_ELM_FLAG bits
  Int ptrs = 0;         // counted references
  Flt remove_time = 0;  // while queued: the time from which it may be removed
};

class _Cache {
 public:
  // The typed layer's callbacks, with their types erased: call(fn, ...) calls fn with its real
  // type. A null fn fails every load (and removes every released element).
  using RawFunc = void (*)();
  struct LoadCall {
    RawFunc fn;
    Bool (*call)(RawFunc fn, Ptr data, const Str &file, Ptr user);
  };
  struct TestCall {
    RawFunc fn;
    Bool (*call)(RawFunc fn, CPtr data);
  };

  // elm_size and desc_offset: the element with its CacheDesc; create and destroy construct and
  // destroy both.
  _Cache(CChar8 *debug_name, Int block_elms, Int elm_size, Int desc_offset, ElmNew create, ElmDel destroy, LoadCall load);
  ~_Cache();
  _Cache(const _Cache &) = delete;
  _Cache &operator=(const _Cache &) = delete;

  // The element if present and not loading, else null; counted adds a reference, otherwise the
  // element becomes kept. Never loads.
  Ptr find(CChar *name, CChar *path, Bool counted);
  Ptr find(const UID &id, CChar *path, Bool counted);  // a zero id gives null
  // find, or when absent create the element as the mode says (null or empty name: null).
  Ptr get(CChar *name, CChar *path, Bool counted);
  Ptr get(const UID &id, CChar *path, Bool counted);
  // get; a null result for a non-empty name in mode CACHE_STOP_ON_FAIL stops the program.
  Ptr require(CChar *name, CChar *path, Bool counted);
  Ptr require(const UID &id, CChar *path, Bool counted);

  void incRef(CPtr data);
  void decRef(CPtr data);  // nothing for an element without counted references
  Bool contains(CPtr data) const;  // an element, not loading
  // The element's name, with path (relative to the data folder) skipped from its start when
  // given; null when data is not an element.
  CChar *name(CPtr data, CChar *path = nullptr) const;
  UID id(CPtr data) const;        // the identifier its name names, else zero
  Int ptrCount(CPtr data) const;  // -1 when not an element
  Bool dummy(CPtr data) const;
  void dummy(CPtr data, Bool on);
  // Ends the kept state; an element without counted references is removed at once.
  void releaseKept(CPtr data);

  // Elements in name order, unchecked; hold lock while iterating when other threads may
  // change the cache.
  Int elms() const { return order_.elms(); }
  Ptr operator[](Int i) const { return order_[i]; }
  const Str &name(Int i) const { return desc(order_[i]).file; }

  UInt mode() const { return mode_; }
  UInt mode(UInt mode);  // returns the previous mode
  void caseSensitive(Bool on) { case_sensitive_ = on; }
  void setLoadUser(LoadCall load, Ptr user);
  void setCanBeRemoved(TestCall can_be_removed) { can_be_removed_ = can_be_removed; }

  // Delayed removal. Released elements wait time seconds (of Time.frameTime) before removal;
  // a negative time counts as 0. While delayRemoveInc has been called more often than
  // delayRemoveDec, released elements are queued even with no delay and the queue is not
  // processed; the delayRemoveDec that ends it runs the removal step when one is due. update,
  // once a frame, runs the removal step when the queue is not empty, no delayRemoveInc is
  // active and the next check time (an eighth of the delay after the last step) has come.
  // delayRemoveNow removes every queued element whose release stands, regardless of time.
  void delayRemove(Flt time);
  void delayRemoveInc();
  void delayRemoveDec();
  void delayRemoveNow();
  void update();

  // Captures the releases by the calling thread: each element this thread releases is first
  // given one more reference, which goes with the element into list (once per element); the
  // list's owner releases them later. A new list (or null) ends the capture of the old one.
  void keepReleased(Memc<Ptr> *list);

  void clear();  // destroys every element; memory kept
  void del();    // destroys every element and frees all memory

  void lock() const { lock_.on(); }
  void unlock() const { lock_.off(); }

 protected:
  // Names, flags (the dummy bit only) and removal times of src's elements, in fresh elements
  // without references; the data is not copied. Settings but the callbacks come along too.
  // Locks this cache, then src.
  void copy(const _Cache &src);

 private:
  CacheDesc &desc(CPtr data) const { return *reinterpret_cast<CacheDesc *>(static_cast<Byte *>(const_cast<Ptr>(data)) + desc_offset_); }
  Ptr element(CPtr data) const;  // data when it is an element that is not loading, else null
  Bool search(CChar *name, Int &index) const;
  Int position(CPtr data) const;  // the name-order entry of an element, -1 when not listed
  CChar *searchPath(CChar *name, CChar *path) const;
  Ptr lookup(CChar *name, CChar *merged) const;
  Ptr obtain(CChar *name, CChar *path, Bool counted, Bool create);
  Ptr make(CChar *relative_name, CChar *with_path, Bool counted);
  Bool tryLoad(Ptr data, CChar *file);
  void list(Ptr data);
  void unlist(Ptr data);
  void setQueued();
  void unqueue(Ptr data);
  void remove(Ptr data);  // out of the queue and the name order, then destroyed
  Bool canBeRemoved(CPtr data) const;
  void release(Ptr data);
  Bool removalDue();
  void removalStep(Bool all);
  void destroyAll();
  [[noreturn]] void loadStop(CChar *name, CChar *path) const;

  Bool case_sensitive_ = false;
  Int desc_offset_;
  Int delay_remove_counter_ = 0;  // atomic
  Int queued_ = 0;                // delayed_.elms(), atomic, for the unlocked first tests
  UInt mode_ = CACHE_STOP_ON_FAIL;
  Flt delay_remove_time_ = 0;
  Flt delay_remove_check_ = 0;  // atomic
  CChar8 *debug_name_;
  Memc<Ptr> order_;
  _Memx elements_;
  Memc<Ptr> delayed_;
  Memc<Ptr> *keep_list_ = nullptr;
  UInt keep_thread_ = 0;
  mutable CacheLock lock_;
  Ptr user_ = nullptr;
  LoadCall load_;
  TestCall can_be_removed_{nullptr, nullptr};
};

// The cache of one resource type. T may be incomplete where only pointers and references pass
// (CachePtr, incRef, decRef); the cache's constructor needs it complete.
template <typename T> class Cache : public _Cache {
 public:
  using Load = Bool (*)(T &data, const Str &file);
  using LoadUser = Bool (*)(T &data, const Str &file, Ptr user);

  Cache(CChar8 *debug_name, Int block_elms, Load load)
      : _Cache(debug_name, block_elms, ElmSize, DescOffset, Construct, Destroy,
               {reinterpret_cast<RawFunc>(load), CallLoad}) {}
  // Copies as _Cache::copy. Locks this cache, then src: two threads copying two caches into
  // each other in opposite directions deadlock.
  Cache &operator=(const Cache &src) {
    if (this != &src) copy(src);
    return *this;
  }

  T *find(CChar *name, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::find(name, path, counted)); }
  T *find(const UID &id, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::find(id, path, counted)); }
  T *get(CChar *name, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::get(name, path, counted)); }
  T *get(const UID &id, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::get(id, path, counted)); }
  T *require(CChar *name, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::require(name, path, counted)); }
  T *require(const UID &id, CChar *path = nullptr, Bool counted = false) { return static_cast<T *>(_Cache::require(id, path, counted)); }
  T *operator[](Int i) const { return static_cast<T *>(_Cache::operator[](i)); }

  void setLoadUser(LoadUser load_user, Ptr user) { _Cache::setLoadUser({reinterpret_cast<RawFunc>(load_user), CallLoadUser}, user); }
  // A test that keeps a released element queued while it gives false; null: none.
  void setCanBeRemoved(Bool (*can_be_removed)(const T &data)) {
    _Cache::setCanBeRemoved({reinterpret_cast<RawFunc>(can_be_removed), CallTest});
  }

 private:
  static constexpr Int DescOffset = Int((sizeof(T) + alignof(CacheDesc) - 1) / alignof(CacheDesc) * alignof(CacheDesc));
  // A multiple of 16, so that the Memx slot aligns every element to 16 bytes.
  static constexpr Int ElmSize = Align16(DescOffset + Int(sizeof(CacheDesc)));

  static void Construct(Ptr elm) {
    static_assert(alignof(T) <= 16, "cache elements are aligned to at most 16 bytes");
    new (elm) T();
    new (static_cast<Byte *>(elm) + DescOffset) CacheDesc;
  }
  static void Destroy(Ptr elm) {
    static_cast<T *>(elm)->~T();
    reinterpret_cast<CacheDesc *>(static_cast<Byte *>(elm) + DescOffset)->~CacheDesc();
  }
  static Bool CallLoad(RawFunc fn, Ptr data, const Str &file, Ptr) { return reinterpret_cast<Load>(fn)(*static_cast<T *>(data), file); }
  static Bool CallLoadUser(RawFunc fn, Ptr data, const Str &file, Ptr user) {
    return reinterpret_cast<LoadUser>(fn)(*static_cast<T *>(data), file, user);
  }
  static Bool CallTest(RawFunc fn, CPtr data) { return reinterpret_cast<Bool (*)(const T &)>(fn)(*static_cast<const T *>(data)); }
};
}  // namespace XN
