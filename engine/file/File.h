#pragma once
// File: the engine's single reader and writer of raw bytes over a disk file, a memory block or
// a growing memory buffer. It keeps a 64-bit position and size and an ok flag that every short
// transfer clears, so a loader can read a whole record and test the flag once.
// Multi-byte values are little-endian.
#include "base/Types.h"

namespace XN {
enum FileStorage : Byte {
  FILE_STORAGE_NONE,
  FILE_STORAGE_DISK,
  FILE_STORAGE_MEMORY,
  FILE_STORAGE_GROWING,
};

class File {
 public:
  File() = default;
  File(CPtr data, Int size) { readMem(data, size); }
  ~File() { del(); }
  File(const File &) = delete;
  File &operator=(const File &) = delete;

  // Opening: each first closes the File; on failure it stays closed and false is returned.
  Bool readMem(CPtr data, Int size);     // a borrowed block, read only
  Bool writeMemBlock(Int size);          // an owned block of exactly size bytes; writes can't grow it
  Bool writeMem(Int block_size = 32);    // a growing buffer
  Bool readStd(CChar *name);             // a disk file for reading
  Bool write(CChar *name);               // creates or truncates a disk file for writing
  void del();

  // Raw transfer.
  Int getBytes(Ptr data, Int n);         // up to n bytes; null data skips n bytes
  Bool get(Ptr data, Int n);             // a short read zero-fills the rest and clears ok
  Bool getRaw(Ptr data, Int n);          // a short read clears ok, the rest is left alone
  Int putBytes(CPtr data, Int n);        // null data writes zeros
  Bool put(CPtr data, Int n);            // a short write clears ok

  template <typename T> Bool get(T &value) { return get(&value, Int(sizeof(T))); }
  template <typename T> Bool put(const T &value) { return put(&value, Int(sizeof(T))); }
  Byte getByte() { Byte b; get(b); return b; }
  Int getInt() { Int i; get(i); return i; }
  UInt getUInt() { UInt i; get(i); return i; }
  File &putByte(Byte b) { put(b); return *this; }
  File &putInt(Int i) { put(i); return *this; }
  File &putUInt(UInt i) { put(i); return *this; }

  // Variable-length unsigned 32-bit form: 7 bits per byte, lowest group first, bit 7 set when
  // another byte follows; the fifth byte holds bits 28-31.
  File &putVarUInt(UInt value);
  UInt getVarUInt();

  // Position and size (64-bit). The position may lie beyond the size; reads there give nothing.
  Bool pos(Long position);
  Long pos() const { return position_; }
  Long size() const { return size_; }
  Long left() const { return size_ - position_; }
  Bool end() const { return position_ >= size_; }
  Bool ok() const { return ok_; }
  FileStorage storage() const { return storage_; }
  // The block of a memory File (borrowed, owned or growing), for inspection of written bytes.
  const Byte *memData() const { return memory_; }

 private:
  Bool reserveMemory(Long needed);

  FileStorage storage_ = FILE_STORAGE_NONE;
  Bool writable_ = false;
  Bool ok_ = true;
  int fd_ = -1;
  Long position_ = 0, size_ = 0;
  Byte *memory_ = nullptr;  // owned unless a borrowed read-only block
  Long capacity_ = 0;       // bytes of memory_ that may be written
};
}  // namespace XN
