/*
 * Hands out consecutive ranges of one GL buffer. offset_ is the end of the written part, storage_
 * the size GL has now and capacity_ the size it may grow to. A name_ of 0 means empty, and append
 * then refuses.
 */
#include "gl/GlStreamBuffer.h"

#include <algorithm>
#include <cstring>

#include "gl/GlCalls.h"

namespace XN {
Bool GlStreamBuffer::create(Long capacity, CPtr data) {
  del();
  if (capacity <= 0 || capacity > 0x7FFFFFFF) return false;
  Gl->GenBuffers(1, &name_);
  Gl->BindBuffer(GL_ARRAY_BUFFER, name_);
  Gl->BufferData(GL_ARRAY_BUFFER, capacity, data, GL_STREAM_DRAW);
  capacity_ = storage_ = capacity;
  offset_ = 0;
  return true;
}

Bool GlStreamBuffer::createGrowing(Long first, Long capacity) {
  // create sets capacity_ to first, so the full capacity is put in afterwards.
  if (first <= 0 || first > capacity || capacity > 0x7FFFFFFF || !create(first)) return del(), false;
  capacity_ = capacity;
  return true;
}

void GlStreamBuffer::del() {
  if (name_ && Gl) Gl->DeleteBuffers(1, &name_);
  name_ = 0;
  capacity_ = storage_ = offset_ = 0;
  orphans_ = 0;
}

UInt GlStreamBuffer::release() {
  UInt name = name_;
  // With the name cleared, del resets the fields but deletes nothing.
  name_ = 0;
  del();
  return name;
}

Long GlStreamBuffer::append(CPtr data, Long size, Long align) {
  if (!name_ || size <= 0 || size > capacity_ || align < 1) return -1;
  Gl->BindBuffer(GL_ARRAY_BUFFER, name_);
  // Rounds up: offset 10 with align 12 gives 12.
  offset_ = (offset_ + align - 1) / align * align;
  if (offset_ + size > storage_) {
    // Storage 100, capacity 1000 and size 350 give 200, then 400. The loop ends because size is at
    // most capacity_.
    storage_ = std::min(storage_ * 2, capacity_);
    while (storage_ < size) storage_ = std::min(storage_ * 2, capacity_);
    Gl->BufferData(GL_ARRAY_BUFFER, storage_, nullptr, GL_STREAM_DRAW);
    offset_ = 0;
    orphans_++;
  }
  // No append since the last orphaning has returned this range, which is why the mapping can go
  // unsynchronised.
  void *mapped = Gl->MapBufferRange(GL_ARRAY_BUFFER, offset_, size, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
  if (!mapped) return -1;
  std::memcpy(mapped, data, size_t(size));
  // False means that GL lost the contents; offset_ has not moved on, so the next append uses the
  // range again.
  if (!Gl->UnmapBuffer(GL_ARRAY_BUFFER)) return -1;
  Long at = offset_;
  offset_ += size;
  return at;
}
}  // namespace XN
