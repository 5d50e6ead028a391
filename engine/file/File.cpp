// File: opening, closing, windows and what the File holds. Transfers and positioning are in
// FileTransfer.cpp, the whole-file loops in FileWhole.cpp.
#include "file/File.h"

#include "services/ErrorExit.h"
#include "platform/DataPath.h"
#include "file/DiskPath.h"
#include "file/EntryStream.h"
#include "file/FileCalls.h"
#include "file/FileMessages.h"
#include "file/PakSet.h"
#include "platform/PathSplit.h"
#include "string/PathFolders.h"

namespace XN {
// The longest name tried under the data folder, terminator included.
constexpr Int DataPathNameSize = 1024;

File::~File() { del(); }

// The order matters: waiting bytes go out before their descriptor closes, and clearFields comes
// last because the steps above it still test storage_ and mode_.
void File::closeKeepingBuffer() {
  if (storage_ == FILE_STORAGE_DISK) {
    if (mode_ && buf_count_) flush();  // the result is not reported: savers call flushOK first
    FileCallsUsed().close(fd_);
  }
  // mode_ is 1 only for an owned block; a borrowed one belongs to the caller and is merely
  // forgotten.
  if (storage_ == FILE_STORAGE_MEMORY && mode_) Free(memory_);
  if (stream_) stream_->close();
  clearFields();
}

// The buffer, its capacity and stream_ are left out, since they outlive a close. memory_ and fd_
// are only overwritten here, so whatever they own must be released first.
void File::clearFields() {
  blocks_.del();
  gathered_.del();
  storage_ = FILE_STORAGE_NONE;
  mode_ = 0;
  found_in_data_path_ = false;
  ok_ = true;
  buf_index_ = buf_count_ = 0;
  fd_ = -1;
  cipher_offset_ = 0;
  offset_ = position_ = size_ = 0;
  owned_size_ = owned_limit_ = owned_set_ = 0;
  cipher_ = nullptr;
  memory_ = nullptr;
  archive_ = nullptr;
  archive_hold_.reset();
}

void File::close() { closeKeepingBuffer(); }

void File::del() {
  closeKeepingBuffer();
  Free(buffer_);
  buf_capacity_ = 0;
  delete stream_;
  stream_ = nullptr;
}

void File::reset(Long keep) {
  if (storage_ != FILE_STORAGE_GROWING) return;
  const Long block = blocks_.blockElms();
  // Rounds up to whole blocks: with blocks of 32 bytes, keep = 33 gives (33 + 31) / 32 = 2 blocks,
  // and keep = 0 gives 1. The next line caps this at the blocks there are.
  const Long kept_blocks = keep > 0 ? (keep + block - 1) / block : 1;
  blocks_.reset(Int(kept_blocks < blocks_.blocks() ? kept_blocks : blocks_.blocks()));
  ok_ = true;
  cipher_offset_ = 0;
  offset_ = position_ = size_ = 0;
}

// Growing drops the old contents instead of copying them, so it must not be called while the
// buffer holds unread or waiting bytes. A buffer that is already large enough stays as it is.
Bool File::reserveBuffer(Int n) {
  if (buf_capacity_ < n) {
    Free(buffer_);
    buffer_ = Alloc<Byte>(n);
    buf_capacity_ = n;
  }
  return n <= 0 || buffer_;
}

Bool File::readStd(const Str &name, Cipher *cipher, UInt buffer_limit) {
  closeKeepingBuffer();
  if (!name.length()) return false;
  int fd = DiskOpen(name, DISK_OPEN_READ);
  Bool in_data_path = false;
  if (fd < 0 && DataPath().length() && !IsFullPath(name)) {
    // A name that would not fit whole is not tried: a cut name would open another file.
    Char path[DataPathNameSize];
    // The 1 is for the separator, and the strict comparison leaves room for the terminator: 1000 +
    // 1 + 22 = 1023 characters are tried, one more is not.
    if (Long(DataPath().length()) + 1 + name.length() < DataPathNameSize) {
      MergePath(path, DataPath(), name, DataPathNameSize);
      fd = DiskOpen(path, DISK_OPEN_READ);
      in_data_path = true;
    }
  }
  if (fd < 0) return false;
  Long length = FileCallsUsed().length(fd);
  if (length < 0) {  // a folder, or no length to be had
    FileCallsUsed().close(fd);
    return false;
  }
  // The minimum is taken in 64 bits because both the length and the limit can exceed an Int; the
  // cast below is then at most 65536. A 100-byte file asks for 100 bytes.
  ULong wanted = buffer_limit;
  if (wanted > ULong(length)) wanted = ULong(length);
  if (wanted > ULong(FileBufferSize)) wanted = FileBufferSize;
  reserveBuffer(Int(wanted));
  storage_ = FILE_STORAGE_DISK;
  mode_ = 0;
  fd_ = fd;
  size_ = length;
  found_in_data_path_ = in_data_path;
  cipher_ = cipher;
  return true;
}

Bool File::read(const Str &name, Cipher *cipher, Bool *processed) {
  return readPaks(name, Paks, cipher, processed) || readStd(name, cipher);
}

Bool File::read(const UID &id, Cipher *cipher, Bool *processed) {
  Char name[UID::FileNameLength + 1];
  return readPaks(id, Paks, cipher, processed) || readStd(Str(id.fileName(name)), cipher);
}

// Both position and size start at the existing length when appending, so the cipher offset, which
// follows the position, continues from there too.
Bool File::openDisk(const Str &name, Bool append, Cipher *cipher) {
  closeKeepingBuffer();
  if (!name.length()) return false;
  int fd = DiskOpen(name, append ? DISK_OPEN_APPEND : DISK_OPEN_WRITE);
  if (fd < 0) return false;
  Long length = 0;
  if (append) {
    FileCalls &calls = FileCallsUsed();
    length = calls.length(fd);
    if (length < 0) length = 0;
    if (calls.seek(fd, length) != length) {
      calls.close(fd);
      return false;
    }
  }
  reserveBuffer(FileBufferSize);
  storage_ = FILE_STORAGE_DISK;
  mode_ = 1;
  fd_ = fd;
  position_ = size_ = length;
  cipher_ = cipher;
  return true;
}

Bool File::write(const Str &name, Cipher *cipher) { return openDisk(name, false, cipher); }
Bool File::append(const Str &name, Cipher *cipher) { return openDisk(name, true, cipher); }

// Casting const away relies on mode_ staying 0, which keeps the in-place writers and the closing
// code off the caller's block. Null data is accepted only with size 0.
Bool File::readMem(CPtr data, Int size, Cipher *cipher) {
  closeKeepingBuffer();
  if (size < 0 || (!data && size)) return false;
  storage_ = FILE_STORAGE_MEMORY;
  memory_ = static_cast<Byte *>(const_cast<Ptr>(data));
  size_ = size;
  cipher_ = cipher;
  return true;
}

Bool File::writeMemBlockUpTo(Int limit, Int room, Cipher *cipher) {
  closeKeepingBuffer();
  if (limit < 0) return false;
  storage_ = FILE_STORAGE_MEMORY;
  mode_ = 1;
  // Must be set before ownedRoom, which refuses any end above the limit.
  owned_limit_ = limit;
  cipher_ = cipher;
  ownedRoom(room < limit ? room : limit);
  return true;
}

// A block that has grown to its limit at once, all zeros.
Bool File::writeMemBlock(Int size, Cipher *cipher) {
  if (!writeMemBlockUpTo(size, size, cipher)) return false;
  Zero(memory_, size);
  owned_set_ = size_ = size;
  return true;
}

// Negative when the position lies beyond the limit, so inPlaceRoom then refuses even n = 0.
Long File::ownedRoomLeft() const { return owned_limit_ - offset_ - position_; }

// Only the bytes that hold something move to the new block.
Bool File::ownedRoom(Long end) {
  if (end <= owned_size_) return true;
  if (end > owned_limit_) return false;
  // Doubling keeps the total copying in proportion to the bytes written. With 65536 bytes owned, a
  // limit of 100000 and end = 70000, room goes from 131072 down to 100000. The block moves, so
  // addresses taken earlier from memCur or memRoom become stale.
  Long room = Long(owned_size_) * 2;
  if (room < FileBufferSize) room = FileBufferSize;
  if (room < end) room = end;
  if (room > owned_limit_) room = owned_limit_;
  Byte *block = Alloc<Byte>(room);
  Copy(block, memory_, owned_set_);
  Free(memory_);
  memory_ = block;
  owned_size_ = Int(room);
  return true;
}

// Call it once room exists and before the position moves. New room is uninitialised, so the gap is
// zeroed here: with owned_set_ = 10, writing 5 bytes at 50 clears bytes 10 to 49 and sets
// owned_set_ to 55. Bytes already placed from the position on are not touched.
void File::ownedWrite(Long n) {
  Long start = offset_ + position_;
  if (start > owned_set_) Zero(memory_ + owned_set_, Int(start - owned_set_));
  if (start + n > owned_set_) owned_set_ = Int(start + n);
}

Bool File::writeMem(Int block_size, Cipher *cipher) {
  closeKeepingBuffer();
  blocks_.replaceClass(1, block_size, nullptr, nullptr);
  storage_ = FILE_STORAGE_GROWING;
  mode_ = 1;
  cipher_ = cipher;
  return true;
}

void File::readOrExit(const Str &name, Cipher *cipher) {
  if (!read(name, cipher)) ErrorExit(FileOpenMessage(FILE_CANT_OPEN, name));
}
void File::readOrExit(const UID &id, Cipher *cipher) {
  if (!read(id, cipher)) ErrorExit(FileOpenMessage(FILE_CANT_OPEN, id.asCode()));
}
void File::writeOrExit(const Str &name, Cipher *cipher) {
  if (!write(name, cipher)) ErrorExit(FileOpenMessage(FILE_CANT_CREATE, name));
}
void File::appendOrExit(const Str &name, Cipher *cipher) {
  if (!append(name, cipher)) ErrorExit(FileOpenMessage(FILE_CANT_APPEND, name));
}

void File::limit(Long &old_size, Long &old_pos, Long new_size) {
  old_size = size_;
  old_pos = position_;
  // The window never reaches past the bytes there are, so a size read from damaged data
  // cannot make a memory File read outside its block.
  Long rest = left() > 0 ? left() : 0;
  size_ = new_size < 0 ? 0 : new_size < rest ? new_size : rest;
  // What position_ loses, offset_ and cipher_offset_ gain, so the current storage byte and its
  // cipher offset stay the same. At position 100 of 1000 bytes, asking for 5000 gives offset 100,
  // position 0 and size 900.
  offset_ += position_;
  cipher_offset_ += UInt(position_);
  position_ = 0;
}

// Reverses limit: after 40 bytes read in a window opened at position 100, the position becomes
// 140. Nested windows must be undone innermost first.
void File::unlimit(Long &old_size, Long &old_pos) {
  size_ = old_size;
  offset_ -= old_pos;
  cipher_offset_ -= UInt(old_pos);
  position_ += old_pos;
  // Makes a repeated call with the same variables harmless, as nothing is left to shift.
  old_pos = 0;
}

Ptr File::memCur() const { return storage_ == FILE_STORAGE_MEMORY ? memory_ + offset_ + position_ : nullptr; }

const Byte *File::memRun(Long n) const {
  return storage_ == FILE_STORAGE_MEMORY && !cipher_ && n >= 0 && n <= left() ? memory_ + offset_ + position_ : nullptr;
}

// Whether the n bytes at the position of an owned memory block without a cipher can be
// written in place; room is made for them.
Bool File::inPlaceRoom(Long n) {
  // Ciphered blocks are refused because bytes placed directly would bypass the cipher. ownedRoom
  // comes last since it may move the block, which is why memRoom works out its address only
  // afterwards.
  return storage_ == FILE_STORAGE_MEMORY && mode_ && !cipher_ && n >= 0 && n <= ownedRoomLeft() &&
         ownedRoom(offset_ + position_ + n);
}

Byte *File::memRoom(Long n) { return inPlaceRoom(n) ? memory_ + offset_ + position_ : nullptr; }

Bool File::memFilled(Long n) {
  // After memRoom(n) the room already exists, so this check does not move the block the caller has
  // just filled.
  if (!inPlaceRoom(n)) return false;
  ownedWrite(n);
  position_ += n;
  if (position_ > size_) size_ = position_;
  return true;
}

const Byte *File::memData() const {
  if (storage_ == FILE_STORAGE_MEMORY) return memory_;
  if (storage_ != FILE_STORAGE_GROWING) return nullptr;
  // Includes the bytes before an open window, so the result starts at the storage's first byte.
  // With 32-byte blocks, 70 bytes are gathered as pieces of 32, 32 and 6.
  Int bytes = Int(offset_ + size_);
  gathered_.setNum(bytes);
  for (Int at = 0; at < bytes; at += blocks_.blockElms()) {
    Int piece = bytes - at < blocks_.blockElms() ? bytes - at : blocks_.blockElms();
    Copy(gathered_.data() + at, &blocks_[at], piece);
  }
  return gathered_.data();
}

Long File::memUsage() const {
  return blocks_.memUsage() + buf_capacity_ + owned_size_ + (stream_ ? stream_->memUsage() : 0);
}

// The storage test must come first: stream_ may be null, or kept from an earlier entry, while the
// File holds something else.
CChar8 *File::decodeError() const { return storage_ == FILE_STORAGE_STREAM ? stream_->error() : nullptr; }
}  // namespace XN
