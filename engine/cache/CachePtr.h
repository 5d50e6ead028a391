#pragma once
// CachePtr: one counted reference into a resource type's global cache, or null. Copying adds a
// reference; clearing, destroying or assigning something else releases it (the cache then
// removes the element at once or later, by its rules). Every assignment counts the new element
// before it releases the old one, so asking for the element the pointer already holds never
// unloads it, and p = p->child keeps the child even when only the parent held it. A pointer
// that is not an element of the cache is held but not counted. One pointer in size, movable as
// raw bytes.
#include <cstddef>

#include "cache/Cache.h"

namespace XN {
template <typename T, Cache<T> &CACHE> class CachePtr {
 public:
  static Cache<T> &cache() { return CACHE; }

  CachePtr() = default;
  CachePtr(std::nullptr_t) {}
  CachePtr(T *data) : data_(data) { CACHE.incRef(data_); }
  CachePtr(const CachePtr &src) : data_(src.data_) { CACHE.incRef(data_); }
  CachePtr(CachePtr &&src) noexcept : data_(src.data_) { src.data_ = nullptr; }
  CachePtr(CChar *name, CChar *path = nullptr) { require(name, path); }
  CachePtr(const Str &name) { require(name); }
  CachePtr(const UID &id, CChar *path = nullptr) { require(id, path); }
  ~CachePtr() { clear(); }

  CachePtr &operator=(const CachePtr &src) { return *this = src.data_; }
  CachePtr &operator=(CachePtr &&src) noexcept {
    if (this == &src) return *this;
    T *moved = src.data_;
    src.data_ = nullptr;
    return take(moved);
  }
  CachePtr &operator=(T *data) {
    if (data_ == data) return *this;
    CACHE.incRef(data);
    return take(data);
  }
  CachePtr &operator=(std::nullptr_t) { return clear(); }
  CachePtr &operator=(CChar *name) { return require(name); }
  CachePtr &operator=(const Str &name) { return require(name); }
  CachePtr &operator=(const UID &id) { return require(id); }

  CachePtr &clear() {
    CACHE.decRef(data_);
    data_ = nullptr;
    return *this;
  }
  // The element of the cache's find, get or require (counted) in place of the held one.
  CachePtr &find(CChar *name, CChar *path = nullptr) { return take(CACHE.find(name, path, true)); }
  CachePtr &find(const UID &id, CChar *path = nullptr) { return take(CACHE.find(id, path, true)); }
  CachePtr &get(CChar *name, CChar *path = nullptr) { return take(CACHE.get(name, path, true)); }
  CachePtr &get(const UID &id, CChar *path = nullptr) { return take(CACHE.get(id, path, true)); }
  CachePtr &require(CChar *name, CChar *path = nullptr) { return take(CACHE.require(name, path, true)); }
  CachePtr &require(const UID &id, CChar *path = nullptr) { return take(CACHE.require(id, path, true)); }

  T *get() const { return data_; }
  operator T *() const { return data_; }
  T *operator->() const { return data_; }
  T &operator*() const { return *data_; }

  CChar *name(CChar *path = nullptr) const { return CACHE.name(data_, path); }
  UID id() const { return CACHE.id(data_); }
  Bool dummy() const { return CACHE.dummy(data_); }

 private:
  // Takes over a reference already counted, then releases the old one.
  CachePtr &take(T *counted) {
    T *old = data_;
    data_ = counted;
    CACHE.decRef(old);
    return *this;
  }

  T *data_ = nullptr;
};
}  // namespace XN
