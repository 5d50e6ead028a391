// File: opening archive entries, alone or through an archive set.
#include "services/ErrorExit.h"
#include "file/EntryStream.h"
#include "file/File.h"
#include "file/FileCalls.h"
#include "file/FileMessages.h"
#include "file/Pak.h"
#include "file/PakSet.h"
#include "hash/Cipher.h"

namespace XN {
// The stored bytes of an entry as this File: a window of the archive's memory or disk file. A
// disk File already reading the same archive keeps its descriptor and buffer; when neither
// that File nor the archive is ciphered, bytes it read ahead past its last entry serve this
// one, so reading entries in archive order takes one read for every buffer-full and no seeks.
Bool File::openEntryWindow(const PakFile &entry, const Pak &pak) {
  // Only entries with stored bytes have their offset checked at load: an empty one is read at
  // the data area, so no unchecked offset is ever added.
  Long stored = entry.data_size_compressed, at = pak.dataArea() + (stored ? entry.data_offset : 0);
  switch (pak.sourceKind()) {
    case FILE_STORAGE_MEMORY:
      if (!pak.memory() || !readMem(pak.memory() + at, Int(stored), pak.cipher())) return false;
      break;
    case FILE_STORAGE_DISK:
      if (storage_ == FILE_STORAGE_DISK && !mode_ && archive_ == &pak) {
        Long ahead = at - offset_ - position_;  // from the buffer's next byte
        if (!cipher_ && !pak.cipher() && buf_capacity_ >= FileBufferSize && ahead >= -buf_index_ && ahead <= buf_count_) {
          buf_index_ += Int(ahead);
          buf_count_ -= Int(ahead);
        } else {
          if (FileCallsUsed().seek(fd_, at) != at) return false;
          reserveBuffer(FileBufferSize);  // entries read one after another: full buffers
          buf_index_ = buf_count_ = 0;
        }
        ok_ = true;
        cipher_ = pak.cipher();
      } else if (!readStd(pak.path(), pak.cipher(), UInt(stored)) || FileCallsUsed().seek(fd_, at) != at) {
        return false;
      }
      break;
    default: return false;
  }
  if (storage_ == FILE_STORAGE_DISK) offset_ = at;
  position_ = 0;
  size_ = stored;
  cipher_offset_ = pak.perEntryCipher() ? 0 : pak.cipherOffset();
  archive_ = &pak;
  archive_hold_ = pak.weak_from_this().lock();
  return true;
}

Bool File::readRaw(const PakFile &entry, const Pak &pak) {
  if (!(entry.flags & PAK_FILE_REMOVED) && openEntryWindow(entry, pak)) return true;
  closeKeepingBuffer();
  return false;
}

Bool File::readEntry(const PakFile &entry, const Pak &pak, Cipher *cipher, Bool *processed) {
  if (processed) *processed = false;
  Bool compressed = entry.flags & PAK_FILE_COMPRESSED, twice = cipher && pak.cipher();
  Bool opened;
  if (entry.flags & PAK_FILE_REMOVED) {
    opened = false;
  } else if (!compressed && !twice) {
    opened = openEntryWindow(entry, pak);
  } else {
    // Decoded as it is read: decompressed, or deciphered by the archive's cipher first. A stream
    // already reading this archive keeps its descriptor.
    if (storage_ == FILE_STORAGE_STREAM && stream_->archive() == &pak) clearFields();
    else closeKeepingBuffer();
    if (!stream_) stream_ = new EntryStream;
    opened = stream_->open(entry, pak, compressed);
    if (opened) {
      storage_ = FILE_STORAGE_STREAM;
      size_ = stream_->size();
      if (processed) *processed = true;
    }
  }
  if (!opened) {
    closeKeepingBuffer();
    return false;
  }
  if (cipher) {
    if (!cipher_) cipher_offset_ = 0;
    cipher_ = cipher;
    // Bytes a window read ahead are still plain: deciphered now, as a read would have.
    if (storage_ == FILE_STORAGE_DISK && buf_count_) cipher->decrypt(buffer_ + buf_index_, buffer_ + buf_index_, buf_count_, cipherOffset());
  }
  return true;
}

Bool File::read(const Str &name, const Pak &pak, Cipher *cipher) {
  const PakFile *entry = pak.find(name);
  if (entry) return readEntry(*entry, pak, cipher);
  closeKeepingBuffer();
  return false;
}

Bool File::read(const UID &id, const Pak &pak, Cipher *cipher) {
  const PakFile *entry = pak.find(id);
  if (entry) return readEntry(*entry, pak, cipher);
  closeKeepingBuffer();
  return false;
}

// The element is looked up under the set's lock and its archive held; the entry is opened
// after the lock is released, while the hold keeps the archive alive.
template <typename Key> Bool File::readSet(const Key &key, const PakSet &set, Cipher *cipher, Bool *processed) {
  std::shared_ptr<const Pak> hold;
  const PakFile *entry = nullptr;
  {
    SyncLocker locker(set.lock());
    if (const MergedFile *m = set.find(key)) {
      hold = m->pak->weak_from_this().lock();
      entry = m->file;
    }
  }
  if (entry && hold) return readEntry(*entry, *hold, cipher, processed);
  if (processed) *processed = false;
  closeKeepingBuffer();
  return false;
}

Bool File::readPaks(const Str &name, const PakSet &set, Cipher *cipher, Bool *processed) {
  return readSet<CChar *>(name, set, cipher, processed);
}
Bool File::readPaks(const UID &id, const PakSet &set, Cipher *cipher, Bool *processed) {
  return readSet(id, set, cipher, processed);
}

void File::readOrExit(const PakFile &entry, const Pak &pak) {
  if (!readEntry(entry, pak)) ErrorExit(FileOpenMessage(FILE_CANT_OPEN, entry.name));
}
void File::readOrExit(const Str &name, const Pak &pak) {
  if (!read(name, pak)) ErrorExit(FileOpenMessage(FILE_CANT_OPEN, name));
}
}  // namespace XN
