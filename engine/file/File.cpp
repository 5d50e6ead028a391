#include "file/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "memory/Memory.h"
#include "platform/OsText.h"

namespace XN {
// UTF-8 form of an engine path for the OS: '\' and '/' both separate folders inside the engine.
static Bool OsPath(CChar *name, Char8 *out, Int out_size) {
  if (!name || !name[0]) return false;
  Int used;
  Utf16ToUtf8(name, out, out_size, &used);
  if (name[used]) return false;  // does not fit: refuse rather than open another path
  for (Char8 *c = out; *c; c++)
    if (*c == '\\') *c = '/';
  return true;
}

void File::del() {
  if (fd_ >= 0) close(fd_);
  if (storage_ != FILE_STORAGE_MEMORY || writable_) Free(memory_);
  storage_ = FILE_STORAGE_NONE;
  writable_ = false;
  ok_ = true;
  fd_ = -1;
  position_ = size_ = capacity_ = 0;
  memory_ = nullptr;
}

Bool File::readMem(CPtr data, Int size) {
  del();
  if (size < 0) return false;
  storage_ = FILE_STORAGE_MEMORY;
  memory_ = static_cast<Byte *>(const_cast<Ptr>(data));
  size_ = size;
  return true;
}

Bool File::writeMemBlock(Int size) {
  del();
  if (size < 0) return false;
  storage_ = FILE_STORAGE_MEMORY;
  writable_ = true;
  memory_ = static_cast<Byte *>(AllocZero(size));
  capacity_ = size;
  return true;
}

Bool File::writeMem(Int) {
  del();
  storage_ = FILE_STORAGE_GROWING;
  writable_ = true;
  return true;
}

Bool File::readStd(CChar *name) {
  del();
  Char8 path[4096];
  if (!OsPath(name, path, sizeof(path))) return false;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st)) {
    close(fd);
    return false;
  }
  storage_ = FILE_STORAGE_DISK;
  fd_ = fd;
  size_ = st.st_size > 0 ? st.st_size : 0;
  return true;
}

Bool File::write(CChar *name) {
  del();
  Char8 path[4096];
  if (!OsPath(name, path, sizeof(path))) return false;
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  storage_ = FILE_STORAGE_DISK;
  writable_ = true;
  fd_ = fd;
  return true;
}

Bool File::pos(Long position) {
  if (position < 0) return false;
  if (storage_ == FILE_STORAGE_DISK && lseek(fd_, position, SEEK_SET) != position) return false;
  position_ = position;
  return true;
}

Int File::getBytes(Ptr data, Int n) {
  if (!data) {
    if (n > 0) position_ += n;
    return n > 0 ? n : 0;
  }
  if (writable_ && storage_ == FILE_STORAGE_DISK) return 0;
  Long want = n < left() ? n : left();
  if (want <= 0) return 0;
  Int got = 0;
  if (storage_ == FILE_STORAGE_DISK) {
    if (lseek(fd_, position_, SEEK_SET) != position_) return 0;
    while (got < want) {
      ssize_t r = read(fd_, static_cast<Byte *>(data) + got, size_t(want - got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += Int(r);
    }
  } else if (memory_) {
    Copy(data, memory_ + position_, Int(want));
    got = Int(want);
  }
  position_ += got;
  return got;
}

Bool File::get(Ptr data, Int n) {
  Int got = getBytes(data, n);
  if (got == n) return true;
  if (data && n > got) Zero(static_cast<Byte *>(data) + (got > 0 ? got : 0), n - (got > 0 ? got : 0));
  ok_ = false;
  return false;
}

Bool File::getRaw(Ptr data, Int n) {
  if (getBytes(data, n) == n) return true;
  ok_ = false;
  return false;
}

Bool File::reserveMemory(Long needed) {
  if (needed <= capacity_) return true;
  if (storage_ != FILE_STORAGE_GROWING) return false;
  Long cap = capacity_ ? capacity_ : 64;
  while (cap < needed) cap *= 2;
  if (cap > INT_MAX) cap = needed;
  Ptr block = memory_;
  Realloc(block, Int(CheckedBytes(cap, 1)), Int(capacity_));
  memory_ = static_cast<Byte *>(block);
  capacity_ = cap;
  return true;
}

Int File::putBytes(CPtr data, Int n) {
  if (n <= 0 || !writable_) return 0;
  Long start = position_;
  if (storage_ == FILE_STORAGE_DISK) {
    Byte zeros[4096] = {};
    if (lseek(fd_, position_, SEEK_SET) != position_) return 0;
    Int done = 0;
    while (done < n) {
      const Byte *src = data ? static_cast<const Byte *>(data) + done : zeros;
      size_t chunk = data ? size_t(n - done) : size_t(n - done < Int(sizeof(zeros)) ? n - done : Int(sizeof(zeros)));
      ssize_t w = ::write(fd_, src, chunk);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += Int(w);
    }
    position_ += done;
  } else {
    Long end = position_ + n;
    if (!reserveMemory(end)) end = capacity_;  // an owned block writes what fits
    Long fit = end - position_;
    if (fit > 0) {
      if (position_ > size_) Zero(memory_ + size_, Int(position_ - size_));
      Copy(memory_ + position_, data, Int(fit));
      position_ = end;
    }
  }
  if (position_ > size_) size_ = position_;
  return Int(position_ - start);
}

Bool File::put(CPtr data, Int n) {
  if (putBytes(data, n) == n) return true;
  ok_ = false;
  return false;
}

File &File::putVarUInt(UInt value) {
  Byte bytes[5];
  Int n = 0;
  while (value >= 0x80 && n < 4) {
    bytes[n++] = Byte(value | 0x80);
    value >>= 7;
  }
  bytes[n++] = Byte(value);
  put(bytes, n);
  return *this;
}

UInt File::getVarUInt() {
  UInt value = 0;
  for (Int i = 0; i < 4; i++) {
    Byte b = getByte();
    value |= UInt(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return value;
  }
  return value | UInt(getByte()) << 28;
}
}  // namespace XN
