/*
 * Hands out shared elements by name, loads the absent ones and destroys those nobody holds any
 * more. A request runs through obtain, which searches the sorted order_ and otherwise lets make
 * create and load the element. A release runs from decRef into release, which destroys the element
 * or puts it in delayed_ for a later removalStep. elements_ owns the storage while order_ and
 * delayed_ only point into it, so outside destroyAll an element leaves both before it is
 * destroyed. The private steps that touch these containers rely on their caller holding lock_.
 */
#include "cache/Cache.h"

#include <atomic>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "services/Time.h"
#include "platform/DataPath.h"
#include "base/Atomic.h"
#include "cache/CacheFiles.h"
#include "thread/ThreadId.h"
#include "string/Concat.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"
#include "string/TextCopy.h"

namespace XN {
// Read by any thread that releases an element; the frame's total is all that is needed.
static Flt Now() { return Flt(Time.frameTime.load(std::memory_order_relaxed)); }

// Whether a moment set span seconds ahead has come. A moment further ahead than span was set
// before the clock restarted (Time.create): it counts as passed, or nothing queued before the
// restart would go until the new clock caught up.
static Bool Reached(Flt at, Flt now, Flt span) { return now >= at || at - now > span; }

static CChar *DataFolder() { return DataPath(); }

// path, a separator when needed, then name; false (and nothing written) when that does not fit
// the buffer.
static Bool Merge(Char (&merged)[CachePathLength], CChar *path, CChar *name) {
  Int path_length = Length(path);
  // Counted in Long, so the sum cannot overflow. A path of 3 characters without a closing
  // separator and a name of 1019 give 3 + 1 + 1019 = 1023, which fits; one more gives 1024 and is
  // refused, as the terminator needs the last place.
  Long length = Long(path_length) + (path_length && !PathSeparator(path[path_length - 1])) + Length(name);
  if (length >= CachePathLength) return false;
  MergePath(merged, path, name, CachePathLength);
  return true;
}

_Cache::_Cache(CChar8 *debug_name, Int block_elms, Int elm_size, Int desc_offset, ElmNew create, ElmDel destroy, LoadCall load)
    : desc_offset_(desc_offset), debug_name_(debug_name), elements_(elm_size, block_elms, create, destroy), load_(load) {}

_Cache::~_Cache() { del(); }

// An element still loading counts as absent here, so reference calls and queries made on it by its
// own load function do nothing.
Ptr _Cache::element(CPtr data) const {
  Int i = elements_.validIndex(data);
  if (i < 0) return nullptr;
  Ptr elm = elements_[i];
  return desc(elm).flag & CACHE_ELM_LOADING ? nullptr : elm;
}

// On a miss index receives the place where the name belongs, which list uses for inserting.
Bool _Cache::search(CChar *name, Int &index) const {
  struct Search {
    CChar *name;
    const _Cache &cache;
  } search{name, *this};
  return order_.binarySearch(&search, index, +[](CPtr elm, CPtr s) -> Int {
    const Search &search = *static_cast<const Search *>(s);
    return ComparePath(search.cache.desc(*static_cast<const Ptr *>(elm)).file, search.name, search.cache.case_sensitive_);
  });
}

// A load function may make another element under a name being loaded, so equal names can
// stand side by side; this finds the entry of the element itself.
Int _Cache::position(CPtr data) const {
  const Str &file = desc(data).file;
  Int i;
  if (!search(file, i)) return -1;
  while (i > 0 && !ComparePath(file, name(i - 1), case_sensitive_)) i--;
  for (; i < order_.elms() && !ComparePath(file, name(i), case_sensitive_); i++)
    if (order_[i] == data) return i;
  return -1;
}

// The search path relative to the data folder, when one applies to name.
CChar *_Cache::searchPath(CChar *name, CChar *path) const {
  if (!path || !*path || CacheFileCallsUsed().fullPath(name)) return nullptr;
  CChar *relative = SkipStartPath(path, DataFolder());
  return relative && *relative ? relative : nullptr;
}

// The joined name goes first, as in make. An element already held under the plain name is returned
// before any load under the search path is tried.
Ptr _Cache::lookup(CChar *name, CChar *merged) const {
  Int i;
  if (merged && search(merged, i)) return order_[i];
  if (search(name, i)) return order_[i];
  CChar *rest = SubPath(name, DataFolder());
  return rest && search(rest, i) ? order_[i] : nullptr;
}

// A name is looked up under the search path in the form make stores it: the path joined with
// the name relative to the data folder.
Ptr _Cache::obtain(CChar *name, CChar *path, Bool counted, Bool create) {
  if (!name || !*name) return nullptr;
  CacheLock::Scope scope(lock_);
  Char merged[CachePathLength];
  CChar *relative_path = searchPath(name, path);
  CChar *relative_name = SkipStartPath(name, DataFolder());
  if (relative_path && !Merge(merged, relative_path, relative_name ? relative_name : name)) return nullptr;
  if (Ptr elm = lookup(name, relative_path ? merged : nullptr)) {
    CacheDesc &d = desc(elm);
    // Reached when a load function asks, directly or through another element, for a name whose
    // load is still running on this thread; other threads wait at the lock instead.
    if (d.flag & CACHE_ELM_LOADING) return nullptr;
    // A queued element is not taken out of the queue here: removalStep sees the new reference or
    // the kept flag and then drops only the queue entry.
    if (counted)
      d.ptrs++;
    else
      d.flag |= CACHE_ELM_KEPT;
    return elm;
  }
  return create ? make(relative_name, relative_path ? merged : nullptr, counted) : nullptr;
}

// relative_name: the name relative to the data folder; with_path: it joined to the search path,
// or null without one.
Ptr _Cache::make(CChar *relative_name, CChar *with_path, Bool counted) {
  // One copy serves the whole call, so a load function that changes the mode affects later
  // requests but not how its own failure is handled.
  UInt mode = mode_;
  if (mode == CACHE_FIND_ONLY) return nullptr;
  if (!relative_name || !*relative_name) return nullptr;  // the data folder itself names no file

  Ptr elm = elements_.New();
  CacheDesc &d = desc(elm);
  if (counted)
    d.ptrs = 1;
  else
    d.flag = CACHE_ELM_KEPT;
  CacheFileCalls &files = CacheFileCallsUsed();
  // This mode never calls the load function: the element is made only when a file exists under one
  // of the two names.
  if (mode == CACHE_DUMMY_IF_FILE) {
    if (with_path && files.exists(with_path))
      d.file = with_path;
    else if (files.exists(relative_name))
      d.file = relative_name;
    else {
      // Not listed yet, so destroying it is enough.
      elements_.removeData(elm);
      return nullptr;
    }
  } else {
    if (mode != CACHE_DUMMY_ALWAYS) {
      // Set before tryLoad lists the element, so that a nested request for the name finds it and
      // gets null instead of starting a second load without end.
      d.flag |= CACHE_ELM_LOADING;
      // When the joined name fails, the plain one is tried on the same object, so a load function
      // may meet data that its failed first call left behind.
      Bool loaded = (with_path && tryLoad(elm, with_path)) || tryLoad(elm, relative_name);
      d.flag &= ~CACHE_ELM_LOADING;
      if (loaded) return elm;
      if (mode != CACHE_DUMMY_ON_FAIL) {
        elements_.removeData(elm);
        return nullptr;
      }
    }
    // A dummy takes the joined name unless only the plain file exists. With neither file present
    // it is stored under the joined name, where the next request with that path finds it first.
    if (!with_path)
      d.file = relative_name;
    else if (files.exists(with_path) || !files.exists(relative_name))
      d.file = with_path;
    else
      d.file = relative_name;
  }
  d.flag |= CACHE_ELM_DUMMY;
  list(elm);
  return elm;
}

Bool _Cache::tryLoad(Ptr data, CChar *file) {
  CacheDesc &d = desc(data);
  // The order is sorted by this name, so it may change only while the element is unlisted; a
  // failed try therefore unlists it before returning.
  d.file = file;
  list(data);
  if (load_.fn && load_.call(load_.fn, data, d.file, user_)) return true;
  unlist(data);
  return false;
}

void _Cache::list(Ptr data) {
  Int i;
  search(desc(data).file, i);
  order_.NewAt(i) = data;
}

// position gives -1 for an element that a destructor releases during destroyAll, because the order
// has already been emptied by then.
void _Cache::unlist(Ptr data) {
  Int i = position(data);
  if (i >= 0) order_.remove(i, true);
}

// Has to follow every change of delayed_: removalDue reads this count without the lock, and a
// stale zero would leave queued elements waiting.
void _Cache::setQueued() { AtomicSet(queued_, delayed_.elms()); }

void _Cache::unqueue(Ptr data) {
  CacheDesc &d = desc(data);
  if (!(d.flag & CACHE_ELM_QUEUED)) return;
  d.flag &= ~CACHE_ELM_QUEUED;
  for (Int i = delayed_.elms() - 1; i >= 0; i--)
    if (delayed_[i] == data) {
      delayed_.remove(i);
      break;
    }
  setQueued();
}

// The order of steps matters: unlist finds the entry through the element's name, which is gone
// once removeData has destroyed the element.
void _Cache::remove(Ptr data) {
  unqueue(data);
  unlist(data);
  elements_.removeData(data);
}

Bool _Cache::canBeRemoved(CPtr data) const { return !can_be_removed_.fn || can_be_removed_.call(can_be_removed_.fn, data); }

// Expects an element with no counted references that is not kept. One that is already queued keeps
// its single entry but starts its wait again: with a delay of 8, a release at 100 sets 108, and
// another at 105 moves that to 113.
void _Cache::release(Ptr data) {
  CacheDesc &d = desc(data);
  if (delay_remove_time_ > 0 || AtomicGet(delay_remove_counter_) > 0 || !canBeRemoved(data)) {
    d.remove_time = Now() + delay_remove_time_;
    if (!(d.flag & CACHE_ELM_QUEUED)) {
      d.flag |= CACHE_ELM_QUEUED;
      delayed_.add(data);
      setQueued();
    }
  } else {
    remove(data);
  }
}

Ptr _Cache::find(CChar *name, CChar *path, Bool counted) { return obtain(name, path, counted, false); }

Ptr _Cache::get(CChar *name, CChar *path, Bool counted) { return obtain(name, path, counted, true); }

Ptr _Cache::require(CChar *name, CChar *path, Bool counted) {
  Ptr elm = get(name, path, counted);
  // Any null result counts as a failure in this mode, including a name too long to join with its
  // path and a load function requiring its own name.
  if (!elm && name && *name && mode_ == CACHE_STOP_ON_FAIL) loadStop(name, path);
  return elm;
}

Ptr _Cache::find(const UID &id, CChar *path, Bool counted) {
  return id.valid() ? find(CacheFileCallsUsed().idName(id), path, counted) : nullptr;
}

Ptr _Cache::get(const UID &id, CChar *path, Bool counted) {
  return id.valid() ? get(CacheFileCallsUsed().idName(id), path, counted) : nullptr;
}

Ptr _Cache::require(const UID &id, CChar *path, Bool counted) {
  return id.valid() ? require(CacheFileCallsUsed().idName(id), path, counted) : nullptr;
}

void _Cache::loadStop(CChar *name, CChar *path) const {
  Str text = LanguageText(Str("Can't load ") + debug_name_ + " \"" + name + "\"", LANG_POLISH,
                          Str(u"Nie można wczytać \"") + name + "\"");
  if (path && *path)
    text += LanguageText(Str("\nAdditional path \"") + path + "\"", LANG_POLISH, Str(u"\nDodatkowa ścieżka \"") + path + "\"");
  ErrorExit(text);
}

void _Cache::incRef(CPtr data) {
  if (!data) return;
  CacheLock::Scope scope(lock_);
  if (Ptr elm = element(data)) desc(elm).ptrs++;
}

void _Cache::decRef(CPtr data) {
  if (!data) return;
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  if (!elm) return;
  CacheDesc &d = desc(elm);
  if (d.ptrs <= 0) return;
  // The extra reference belongs to the list. With ptrs at 1 it rises to 2 and the decrement below
  // brings it back to 1, so the element survives; the captured flag stops a later release from
  // adding it twice.
  if (keep_list_ && !(d.flag & CACHE_ELM_CAPTURED) && keep_thread_ == GetThreadId()) {
    d.ptrs++;  // the keep list's reference
    d.flag |= CACHE_ELM_CAPTURED;
    keep_list_->add(elm);
  }
  if (--d.ptrs || (d.flag & CACHE_ELM_KEPT)) return;
  release(elm);
}

Bool _Cache::contains(CPtr data) const {
  CacheLock::Scope scope(lock_);
  return element(data) != nullptr;
}

CChar *_Cache::name(CPtr data, CChar *path) const {
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  if (!elm) return nullptr;
  // The returned text lies inside the element's own string, so it is good only while the element
  // exists.
  CChar *file = desc(elm).file;
  return path && *path ? SkipStartPath(file, SkipStartPath(path, DataFolder())) : file;
}

UID _Cache::id(CPtr data) const {
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  return elm ? CacheFileCallsUsed().nameID(desc(elm).file) : UID().zero();
}

Int _Cache::ptrCount(CPtr data) const {
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  return elm ? desc(elm).ptrs : -1;
}

Bool _Cache::dummy(CPtr data) const {
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  return elm && (desc(elm).flag & CACHE_ELM_DUMMY);
}

void _Cache::dummy(CPtr data, Bool on) {
  CacheLock::Scope scope(lock_);
  if (Ptr elm = element(data)) {
    if (on)
      desc(elm).flag |= CACHE_ELM_DUMMY;
    else
      desc(elm).flag &= ~CACHE_ELM_DUMMY;
  }
}

void _Cache::releaseKept(CPtr data) {
  CacheLock::Scope scope(lock_);
  Ptr elm = element(data);
  if (!elm) return;
  CacheDesc &d = desc(elm);
  d.flag &= ~CACHE_ELM_KEPT;
  // Goes straight to remove, without the removal delay or the can-be-removed test; remove also
  // clears a queue entry left from an earlier release.
  if (!d.ptrs) remove(elm);
}

UInt _Cache::mode(UInt mode) {
  UInt old = mode_;
  mode_ = mode;
  return old;
}

void _Cache::setLoadUser(LoadCall load, Ptr user) {
  load_ = load;
  user_ = user;
}

Bool _Cache::removalDue() {
  // The cheap tests come first and need no lock, so a frame with an empty queue costs one atomic
  // read. With a delay of 8 seconds the steps are at least 1 second apart.
  return AtomicGet(queued_) && !AtomicGet(delay_remove_counter_) &&
         Reached(std::atomic_ref<Flt>(delay_remove_check_).load(), Now(), delay_remove_time_ * 0.125f);
}

void _Cache::removalStep(Bool all) {
  CacheLock::Scope scope(lock_);
  if (!delayed_.elms()) return;
  Flt now = Now();
  std::atomic_ref<Flt>(delay_remove_check_).store(now + delay_remove_time_ * 0.125f);
  // Destroying an element may release others of this cache, which changes the queue: the
  // index follows its shrinking end.
  for (Int i = delayed_.elms() - 1; i >= 0; i = (i <= delayed_.elms() ? i : delayed_.elms()) - 1) {
    // If i was 5 and destroying that element shrank the queue to 3 entries, the walk goes on at
    // index 2.
    Ptr elm = delayed_[i];
    CacheDesc &d = desc(elm);
    if (!all && !Reached(d.remove_time, now, delay_remove_time_)) continue;
    Bool in_use = d.ptrs > 0 || (d.flag & CACHE_ELM_KEPT);
    // Even delayRemoveNow respects a refusal by the test; the element is asked about again in a
    // later step.
    if (!in_use && !canBeRemoved(elm)) continue;  // stays queued
    // The entry and its flag go before the destruction, so releases made by the element's
    // destructor meet a queue that no longer names it.
    delayed_.remove(i);
    d.flag &= ~CACHE_ELM_QUEUED;
    setQueued();
    if (!in_use) {
      unlist(elm);
      elements_.removeData(elm);
    }
  }
}

void _Cache::delayRemove(Flt time) {
  if (time < 0) time = 0;
  {
    CacheLock::Scope scope(lock_);
    if (time == delay_remove_time_) return;
    // Waiting elements are shifted as if the new delay had applied from their release: going from
    // 8 to 2, one released at 100 moves from 108 to 102, and the next check comes 0.75 earlier.
    Flt change = time - delay_remove_time_;
    delay_remove_time_ = time;
    std::atomic_ref<Flt> check(delay_remove_check_);
    check.store(check.load() + change * 0.125f);
    for (Int i = 0; i < delayed_.elms(); i++) desc(delayed_[i]).remove_time += change;
  }
  if (removalDue()) removalStep(false);
}

void _Cache::delayRemoveInc() { AtomicInc(delay_remove_counter_); }

void _Cache::delayRemoveDec() {
  // AtomicDec returns the value before the decrement, so 1 means that this call ended the last
  // hold.
  if (AtomicDec(delay_remove_counter_) == 1 && removalDue()) removalStep(false);
}

// Does not look at the delayRemoveInc count, so it empties what it can even while removal is held
// back.
void _Cache::delayRemoveNow() { removalStep(true); }

void _Cache::update() {
  if (removalDue()) removalStep(false);
}

void _Cache::keepReleased(Memc<Ptr> *list) {
  CacheLock::Scope scope(lock_);
  if (list == keep_list_) return;
  // Each pointer goes through element, since a listed one may have been destroyed by clear
  // meanwhile. Dropping the flag lets a new list capture the element again; the references stay
  // with the old list's owner.
  if (keep_list_)
    for (Int i = 0; i < keep_list_->elms(); i++)
      if (Ptr elm = element((*keep_list_)[i])) desc(elm).flag &= ~CACHE_ELM_CAPTURED;
  keep_list_ = list;
  keep_thread_ = list ? GetThreadId() : 0;
}

// Element destructors may release other elements of this cache: the name order is emptied
// first, and the count is read again after every destruction.
void _Cache::destroyAll() {
  order_.clear();
  while (elements_.elms()) elements_.removeValid(elements_.elms() - 1);
  // Cleared after the loop because destructors may still queue other elements while it runs.
  delayed_.clear();
  setQueued();
}

void _Cache::clear() {
  CacheLock::Scope scope(lock_);
  destroyAll();
}

void _Cache::del() {
  CacheLock::Scope scope(lock_);
  destroyAll();
  order_.del();
  delayed_.del();
  elements_.del();
}

void _Cache::copy(const _Cache &src) {
  CacheLock::Scope scope(lock_), src_scope(src.lock_);
  del();
  case_sensitive_ = src.case_sensitive_;
  mode_ = src.mode_;
  debug_name_ = src.debug_name_;
  delay_remove_time_ = src.delay_remove_time_;
  elements_.setNum(src.elements_.elms());
  order_.setNum(src.order_.elms());
  for (Int i = src.order_.elms() - 1; i >= 0; i--) {
    // Elements keep their slot number, so an index in src names the matching fresh element here.
    // The unsigned comparison catches both a pointer that is no element and an index beyond the
    // end, as -1 becomes 4294967295.
    Int v = src.elements_.validIndex(src.order_[i]);
    if (UInt(v) >= UInt(elements_.elms()))
      ErrorExitAt("Invalid element index in Cache.operator=(C Cache &src)", XN_AT("engine/cache/Cache"));
    Ptr elm = elements_[v];
    order_[i] = elm;
    const CacheDesc &s = src.desc(src.order_[i]);
    CacheDesc &d = desc(elm);
    d.file = s.file;
    d.flag = s.flag & CACHE_ELM_DUMMY;  // the queue, the keep list and the kept state stay with src
    d.remove_time = s.remove_time;
    d.ptrs = 0;
  }
}
}  // namespace XN
