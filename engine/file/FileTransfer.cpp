// File: reading, writing, flushing and positioning over the kinds of storage.
//
// A disk file opened for reading keeps its descriptor at the end of the buffered bytes: the
// buffer holds the count unread bytes after the index, which come right after the position.
// Opened for writing, the buffer holds the count bytes that follow the descriptor's place, the
// last of them just before the position. Every byte is ciphered with the offset of its own
// position, so the size of the transfers never changes the result.
#include <cstring>

#include "file/EntryStream.h"
#include "file/File.h"
#include "file/FileCalls.h"
#include "hash/Cipher.h"

namespace XN {
template <typename T> static T Least(T a, T b) { return a < b ? a : b; }

// Calls piece(block address, bytes) for the next n bytes of the growing buffer from the
// position, one block-sized run at a time, advancing the position after each.
template <typename Piece> void File::forEachBlockPiece(Int n, Piece piece) {
  Int block = blocks_.blockElms();
  while (n > 0) {
    Int at = Int(offset_ + position_);
    Int run = Least(n, block - (at & (block - 1)));
    piece(&blocks_[at], run);
    position_ += run;
    n -= run;
  }
}

Int File::readDisk(Byte *data, Int n) {
  FileCalls &calls = FileCallsUsed();
  Int done = 0;
  for (;;) {
    if (buf_count_) {  // unread bytes of the buffer first
      Int take = Least(buf_count_, n - done);
      std::memcpy(data + done, buffer_ + buf_index_, size_t(take));
      buf_index_ += take;
      buf_count_ -= take;
      position_ += take;
      done += take;
      if (done == n) break;
    }
    if (n - done >= buf_capacity_ / 2) {  // large requests go straight to the caller
      Long got = calls.read(fd_, data + done, n - done);
      if (got <= 0) break;
      if (cipher_) cipher_->decrypt(data + done, data + done, Int(got), cipherOffset());
      position_ += got;
      done += Int(got);
      if (done == n) break;
    }
    if (size_ <= position_ || !buf_capacity_) break;
    // Unciphered bytes past the size are read ahead too: they stay right after the position,
    // where a move or the next entry of an archive finds them.
    Long fill = cipher_ ? Least<Long>(buf_capacity_, size_ - position_) : buf_capacity_;
    Long got = calls.read(fd_, buffer_, fill);
    if (got <= 0) break;
    if (cipher_) cipher_->decrypt(buffer_, buffer_, Int(got), cipherOffset());
    buf_index_ = 0;
    buf_count_ = Int(got);
  }
  return done;
}

Int File::skip(Int n) {
  if (n <= 0 || storage_ == FILE_STORAGE_NONE) return 0;
  if (storage_ != FILE_STORAGE_DISK) {
    position_ += n;
    return n;
  }
  return pos(position_ + n) ? n : 0;
}

Int File::getBytes(Ptr data, Int n) {
  if (!data) return skip(n);
  Long rest = left();
  if (n > rest) n = Int(rest > 0 ? rest : 0);
  if (n <= 0) return 0;
  Long start = position_;
  Byte *dest = static_cast<Byte *>(data);
  switch (storage_) {
    case FILE_STORAGE_DISK:
      if (!mode_) readDisk(dest, n);  // a File opened for writing is not read
      break;
    case FILE_STORAGE_MEMORY: {
      const Byte *src = memory_ + offset_ + position_;
      if (cipher_) cipher_->decrypt(dest, src, n, cipherOffset());
      else std::memcpy(dest, src, size_t(n));
      position_ += n;
    } break;
    case FILE_STORAGE_GROWING:
      forEachBlockPiece(n, [&](Byte *block, Int run) {
        if (cipher_) cipher_->decrypt(dest, block, run, cipherOffset());
        else std::memcpy(dest, block, size_t(run));
        dest += run;
      });
      break;
    case FILE_STORAGE_STREAM: {
      Int got = stream_->read(dest, n, offset_ + position_);
      if (cipher_) cipher_->decrypt(dest, dest, got, cipherOffset());
      position_ += got;
    } break;
    case FILE_STORAGE_NONE: break;
  }
  return Int(position_ - start);
}

Bool File::get(Ptr data, Int n) {
  Int got = getBytes(data, n);
  if (got == n) return true;
  if (data && n > got) Zero(static_cast<Byte *>(data) + got, n - got);
  ok_ = false;
  return false;
}

Bool File::getRaw(Ptr data, Int n) {
  if (getBytes(data, n) == n) return true;
  ok_ = false;
  return false;
}

Bool File::flush() {
  if (storage_ != FILE_STORAGE_DISK || !mode_ || !buf_count_) return true;
  Long written = FileCallsUsed().write(fd_, buffer_, buf_count_);
  if (written == buf_count_) {
    buf_count_ = 0;
    return true;
  }
  if (written > 0) {  // keep what did not go, at the front
    std::memmove(buffer_, buffer_ + written, size_t(buf_count_ - written));
    buf_count_ -= Int(written);
  }
  return false;
}

Bool File::flushOK() { return flush(); }

Bool File::sync() {
  if (!flush()) return false;
  return storage_ != FILE_STORAGE_DISK || !mode_ || FileCallsUsed().sync(fd_);
}

Bool File::truncate() {
  if (!mode_) return false;
  if (storage_ == FILE_STORAGE_DISK) {
    if (!flush() || !FileCallsUsed().truncate(fd_, offset_ + position_)) return false;
  } else if (storage_ == FILE_STORAGE_GROWING || storage_ == FILE_STORAGE_MEMORY) {
    if (position_ > size_) return false;
    // The bytes past the end go, so a later write that skips over them leaves zeros there.
    Int end = Int(offset_ + position_);
    if (storage_ == FILE_STORAGE_GROWING) blocks_.setNum(end);
    else if (end < owned_set_) owned_set_ = end;
  } else {
    return false;
  }
  size_ = position_;
  return true;
}

Int File::writeDisk(const Byte *data, Int n) {
  Int done = 0;
  while (done < n) {
    Int rest = n - done;
    if (!cipher_ && data && !buf_count_ && rest >= buf_capacity_) {
      // Unciphered data of a whole buffer or more goes straight from the caller.
      Long written = FileCallsUsed().write(fd_, data + done, rest);
      if (written <= 0) break;
      position_ += written;
      done += Int(written);
      continue;
    }
    Int take = Least(rest, buf_capacity_ - buf_count_);
    Byte *at = buffer_ + buf_count_;
    const Byte *src = data ? data + done : nullptr;
    if (cipher_) cipher_->encrypt(at, src, take, cipherOffset());  // a null source enciphers zeros
    else Copy(at, src, take);                                       // a null source zero-fills
    buf_count_ += take;
    position_ += take;
    done += take;
    if (buf_count_ == buf_capacity_ && !flush()) break;
  }
  return done;
}

Int File::putBytes(CPtr data, Int n) {
  if (n <= 0) return 0;
  Long start = position_;
  const Byte *src = static_cast<const Byte *>(data);
  switch (storage_) {
    case FILE_STORAGE_DISK:
      if (mode_) writeDisk(src, n);
      break;
    case FILE_STORAGE_MEMORY: {
      if (!mode_) break;  // a borrowed block is never written
      Long room = ownedRoomLeft();
      if (n > room) n = Int(room > 0 ? room : 0);
      if (n <= 0 || !ownedRoom(offset_ + position_ + n)) break;
      ownedWrite(n);
      Byte *dest = memory_ + offset_ + position_;
      if (cipher_) cipher_->encrypt(dest, src, n, cipherOffset());
      else Copy(dest, src, n);
      position_ += n;
    } break;
    case FILE_STORAGE_GROWING: {
      Long end = offset_ + position_ + n;
      if (end > 0x7FFFFFFF) break;  // past what a block container can index
      if (blocks_.elms() < end) {
        // Only a gap the write skips over is zeroed: the written bytes are all filled below.
        if (blocks_.elms() < offset_ + position_) blocks_.setNumZero(Int(offset_ + position_));
        blocks_.setNum(Int(end));
      }
      forEachBlockPiece(n, [&](Byte *block, Int run) {
        if (cipher_) cipher_->encrypt(block, src, run, cipherOffset());
        else Copy(block, src, run);
        if (src) src += run;
      });
    } break;
    case FILE_STORAGE_STREAM:  // read only
    case FILE_STORAGE_NONE: break;
  }
  if (position_ > size_) size_ = position_;
  return Int(position_ - start);
}

Bool File::put(CPtr data, Int n) {
  if (putBytes(data, n) == n) return true;
  ok_ = false;
  return false;
}

Bool File::pos(Long position) {
  if (position == position_) return true;
  if (position < 0) return false;
  switch (storage_) {
    case FILE_STORAGE_MEMORY:
    case FILE_STORAGE_GROWING:
    case FILE_STORAGE_STREAM: position_ = position; return true;  // a stream moves when read
    case FILE_STORAGE_DISK: break;
    case FILE_STORAGE_NONE: return false;
  }
  if (!mode_) {
    Long move = position - position_;
    if (move <= buf_count_ && -move <= buf_index_) {  // inside the buffered window
      buf_index_ += Int(move);
      buf_count_ -= Int(move);
      position_ = position;
      return true;
    }
  } else if (buf_count_ && !flush()) {
    ok_ = false;
    buf_count_ = 0;  // what could not be written is dropped
  }
  Long reached = FileCallsUsed().seek(fd_, offset_ + position);
  if (reached < 0) return false;  // the descriptor did not move: the buffer is still right
  if (!mode_) buf_index_ = buf_count_ = 0;
  position_ = reached - offset_;
  return position_ == position;
}
}  // namespace XN
