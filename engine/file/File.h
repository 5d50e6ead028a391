#pragma once
// File: the engine's single reader and writer of raw bytes, over a disk file, a contiguous
// memory block, a growing memory buffer made of fixed-size blocks or an archive entry decoded
// as it is read. It keeps a 64-bit position and size, one I/O buffer for disk files, an
// optional positional cipher applied on every transfer, and an ok flag that every short
// transfer clears, so a loader can read a whole record and test the flag once. Multi-byte
// values are little-endian.
//
// The value encodings every saver and loader uses (variable-length integers, strings, compact
// references, floats and orientations) are File operations too; they are implemented in
// FileVarInt.cpp, FileStr.cpp, FileNameID.cpp, FileCompact.cpp and FileOrient.cpp.
#include <cstring>
#include <memory>
#include <type_traits>

#include "base/Types.h"
#include "hash/Hash.h"
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "memory/Mems.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
struct Cipher;
struct Vec;
struct Matrix3;
class Str8;

enum FileStorage : Byte {
  FILE_STORAGE_NONE,     // not open
  FILE_STORAGE_DISK,     // a disk file through a descriptor, with the I/O buffer
  FILE_STORAGE_MEMORY,   // a contiguous memory block, borrowed (read only) or owned (writable)
  FILE_STORAGE_GROWING,  // a growing buffer of fixed-size blocks that never move
  FILE_STORAGE_STREAM,   // an archive entry decoded as it is read (EntryStream.h), read only
};

// The disk I/O buffer: reads of at least half of it go straight to the caller's memory, and
// unciphered writes of at least all of it straight from the caller's memory.
constexpr Int FileBufferSize = 65536;

class EntryStream;
class Pak;
class PakSet;
struct PakFile;

class File {
 public:
  File() = default;
  File(CPtr data, Int size, Cipher *cipher = nullptr) { readMem(data, size, cipher); }
  explicit File(const Str &name, Cipher *cipher = nullptr) { readOrExit(name, cipher); }
  ~File();
  File(const File &) = delete;
  File &operator=(const File &) = delete;

  // Opening. Each first closes the File, keeping its I/O buffer; on failure the File stays
  // closed and false is returned.
  // A disk file for reading. A relative name the disk lacks is tried again under DataPath
  // (foundInDataPath then tells). The I/O buffer holds min(buffer_limit, size, 64 KiB) bytes.
  Bool readStd(const Str &name, Cipher *cipher = nullptr, UInt buffer_limit = 0xFFFFFFFF);
  // The entry of that name in the archive set Paks (PakSet.h), else the disk file (readStd).
  // *processed tells whether the File makes the data rather than showing stored bytes (a
  // compressed or doubly ciphered entry, decoded as it is read); it is false for disk files.
  Bool read(const Str &name, Cipher *cipher = nullptr, Bool *processed = nullptr);
  // The root entry of Paks named by the identifier, else the disk file whose name is the
  // identifier's 24-character file-name text.
  Bool read(const UID &id, Cipher *cipher = nullptr, Bool *processed = nullptr);
  // One archive entry (Pak.h): a window of the archive's disk file or memory block, with the
  // archive's cipher; a disk File already reading that archive keeps its descriptor. A
  // compressed entry is decompressed as it is read, in bounded memory (EntryStream.h); its
  // stream header must name the entry's data_size. With a cipher of the caller's over an
  // archive's cipher the entry is deciphered by the archive's as it is read, then by the
  // caller's. Either way *processed is true (the data is made by the File, not a window). A
  // removal marker, a refused stream header or a failed open of the archive fail; damaged
  // compressed data is found as it is read: the read stops short, ok is cleared and
  // decodeError tells why. While open, the File holds an archive shared by a PakSet alive.
  Bool readEntry(const PakFile &entry, const Pak &pak, Cipher *cipher = nullptr, Bool *processed = nullptr);
  // The entry's stored bytes as they lie in the archive (still compressed when stored so),
  // deciphered with the archive's cipher; a removal marker fails.
  Bool readRaw(const PakFile &entry, const Pak &pak);
  // The entry of a path or identifier in one archive (Pak::find), or in a set: looked up under
  // the set's lock, opened after it is released.
  Bool read(const Str &name, const Pak &pak, Cipher *cipher = nullptr);
  Bool read(const UID &id, const Pak &pak, Cipher *cipher = nullptr);
  Bool readPaks(const Str &name, const PakSet &set, Cipher *cipher = nullptr, Bool *processed = nullptr);
  Bool readPaks(const UID &id, const PakSet &set, Cipher *cipher = nullptr, Bool *processed = nullptr);
  Bool readMem(CPtr data, Int size, Cipher *cipher = nullptr);  // borrowed, read only
  Bool write(const Str &name, Cipher *cipher = nullptr);        // disk, created or truncated
  Bool append(const Str &name, Cipher *cipher = nullptr);       // disk, written at its end
  Bool writeMem(Int block_size = 32, Cipher *cipher = nullptr);     // a growing buffer
  Bool writeMemBlock(Int size, Cipher *cipher = nullptr);          // owned, exactly size bytes
  // Owned too, but empty at first: it takes writes up to limit bytes and grows as they come.
  // At least room bytes (at most limit) are taken at once, their pages untouched until
  // written; past them the room doubles (from 64 KiB) as writes need it, never past limit. Bytes a write
  // skips over read as zeros. What it holds thus follows the bytes written, never a size that
  // was only announced.
  Bool writeMemBlockUpTo(Int limit, Int room = 0, Cipher *cipher = nullptr);

  // The stopping forms: on failure the program ends with "Can't open", "Can't create" or
  // "Can't append" and the name in double quotes (an identifier as "UID(a, b, c, d)").
  void readOrExit(const Str &name, Cipher *cipher = nullptr);
  void readOrExit(const UID &id, Cipher *cipher = nullptr);
  void readOrExit(const PakFile &entry, const Pak &pak);
  void readOrExit(const Str &name, const Pak &pak);
  void writeOrExit(const Str &name, Cipher *cipher = nullptr);
  void appendOrExit(const Str &name, Cipher *cipher = nullptr);

  // Closing. del flushes a disk file's waiting bytes (unreported: call flushOK first when the
  // result matters), closes it, frees everything and resets every field; close does the same
  // but keeps the I/O buffer for the next open. reset empties a growing buffer for reuse
  // (position, size and offsets 0, ok set), keeping the blocks that held its first keep bytes
  // (the first block at least) so that writing that much again allocates nothing, and freeing
  // the others; other storage is left alone.
  void del();
  void close();
  void reset(Long keep = 0);

  // Raw transfer.
  // Up to n bytes from the position, never past the size; returns the count and advances by
  // it. Null data skips: the position moves n forward without a bound check and n is returned.
  Int getBytes(Ptr data, Int n);
  Bool get(Ptr data, Int n);     // a short read zero-fills the rest, clears ok and is false
  Bool getRaw(Ptr data, Int n);  // a short read clears ok and is false, the rest is left alone
  // Writes n bytes at the position (null data writes zeros); the size becomes at least the new
  // position. Returns the bytes taken. An owned block takes what fits; a borrowed one nothing.
  Int putBytes(CPtr data, Int n);
  Bool put(CPtr data, Int n);  // a short write clears ok and is false
  Bool flush();                // writes a disk file's waiting bytes; true when all went
  Bool flushOK();              // flush when a disk file for writing has waiting bytes, else true
  // flush, then, for a disk file open for writing, the system asked to store the file's data
  // on the disk (fsync); true when both went, and for other storage.
  Bool sync();
  // Ends a File being written at the position, dropping what was written after it: a disk file
  // (the waiting bytes are written first), a growing buffer or an owned memory block (a position
  // beyond the size fails there); false for other Files or when that fails.
  Bool truncate();
  // Ciphers what is written from the position on as a stream of its own: the byte at the
  // position has cipher offset 0 (null: nothing is ciphered from here). For Files being written.
  void cipherHere(Cipher *cipher) {
    cipher_ = cipher;
    cipher_offset_ = 0u - UInt(position_);
  }

  template <typename T>
    requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>)
  Bool get(T &value) { return get(&value, Int(sizeof(T))); }
  template <typename T>
    requires std::is_trivially_copyable_v<T> && (!std::is_pointer_v<T>)
  Bool put(const T &value) { return put(&value, Int(sizeof(T))); }
  // n values of T (characters, numbers) in a row.
  template <typename T> Bool getN(T *data, Int n) { return get(data, Int(CheckedBytes(n, sizeof(T)))); }
  template <typename T> Bool putN(const T *data, Int n) { return put(data, Int(CheckedBytes(n, sizeof(T)))); }
  // Scalars back to back with no padding, in one put (an Int and a Byte take 5 bytes).
  template <typename... T>
    requires(std::is_arithmetic_v<T> && ...)
  Bool putPacked(const T &...values) {
    Byte bytes[(sizeof(T) + ...)];
    Byte *at = bytes;
    ((std::memcpy(at, &values, sizeof(T)), at += sizeof(T)), ...);
    return put(bytes, Int(sizeof(bytes)));
  }
  Byte getByte() { Byte b; get(b); return b; }
  Int getInt() { Int i; get(i); return i; }
  UInt getUInt() { UInt i; get(i); return i; }
  File &putByte(Byte b) { put(b); return *this; }
  File &putInt(Int i) { put(i); return *this; }
  File &putUInt(UInt i) { put(i); return *this; }

  // Position, size and windows (64-bit). The position may lie beyond the size; reads there
  // give nothing. pos moves it: false for a negative position or a failed seek.
  Bool pos(Long position);
  Long pos() const { return position_; }
  Long size() const { return size_; }
  Long left() const { return size_ - position_; }
  Bool end() const { return position_ >= size_; }
  Bool ok() const { return ok_; }
  FileStorage storage() const { return storage_; }
  Bool foundInDataPath() const { return found_in_data_path_; }
  // Where byte 0 of this File lies in its storage (non-zero inside windows and archive
  // entries), the cipher and the base added to the position for it.
  Long offset() const { return offset_; }
  Cipher *cipher() const { return cipher_; }
  UInt cipherBase() const { return cipher_offset_; }
  // Why reading an entry decoded as it is read stopped short of its size (damaged or cut
  // compressed data, the archive's bytes unreadable); null otherwise.
  CChar8 *decodeError() const;
  // The descriptor of a disk File or of an entry of an archive on disk, -1 otherwise: for
  // asking the system which file it is, never for transfers.
  int descriptor() const { return storage_ == FILE_STORAGE_DISK ? fd_ : -1; }
  // The archive whose entry is open (null otherwise), and the hold on it when a PakSet shares it.
  const Pak *archive() const { return archive_; }
  const std::shared_ptr<const Pak> &archiveHold() const { return archive_hold_; }
  // Makes the next new_size bytes look like a whole file (position 0, size new_size), saving
  // the old size and position in the caller's variables; unlimit restores them, leaving the
  // position after whatever was consumed inside the window. They nest as the caller's stack.
  void limit(Long &old_size, Long &old_pos, Long new_size);
  void unlimit(Long &old_size, Long &old_pos);
  // The address of the byte at the position of a memory block (null for other storage), so a
  // decoder can work on the block in place.
  Ptr memCur() const;
  // For decoders that work in place: the n bytes at the position of a memory block read
  // without a cipher, when all n are before the size (memRun); the n bytes at the position of
  // an owned memory block written without a cipher, when all n fit (memRoom; a block that grows
  // makes room for them first). Null otherwise. memRoom's caller fills the bytes, then
  // memFilled moves the position past them and makes the size reach it; false, with nothing
  // moved, for bytes memRoom would not give.
  const Byte *memRun(Long n) const;
  Byte *memRoom(Long n);
  Bool memFilled(Long n);
  // The bytes of a memory block or growing buffer from their start: for a growing buffer a
  // contiguous copy of its size bytes, valid until memData is asked again or the File closes.
  const Byte *memData() const;
  // Bytes held: the blocks of a growing buffer, the I/O buffer, an owned memory block and the
  // state of an entry decoded as it is read.
  Long memUsage() const;
  // Makes the I/O buffer hold at least n bytes; true when n is 0 or a buffer exists.
  Bool reserveBuffer(Int n);

  // Whole-file operations over the rest of the File from the position. n < 0 means the whole
  // rest. A short read clears this File's ok, a short write the destination's; both give false.
  Bool copyTo(File &dest, Long n = -1);
  // As copyTo, enciphering each step with the offset of its first byte in the written stream.
  Bool copyEncrypt(Cipher &cipher, File &dest, Long n = -1);
  // Equal next n bytes; with n < 0 or beyond either rest, the rests must have one length.
  Bool equal(File &other, Long n = -1);
  // Digests of the rest, leaving the position at the end; a short read clears ok and gives
  // the all-zero result. An empty rest gives the digest of no bytes (CRC-32 0).
  UInt crc32();
  UID md5();
  Digest<20> sha1();
  Digest<32> sha256();
  UInt xxHash32();
  ULong xxHash64();

  // Variable-length integers. Unsigned: 7 bits a byte, lowest first, bit 7 when more follow;
  // the fifth (32-bit) or ninth (64-bit) byte holds the top bits whole. Signed 32-bit: a
  // positive a is stored as a - 1 with bit 6 of the first byte set, zero and negatives as -a;
  // signed 64-bit: negatives as ~a with bit 6 set, others as a. The first byte holds 6 value
  // bits, the rest follow as in the unsigned form (the last byte from bit 27 or 55 whole).
  // A value must be read with the form it was written with.
  File &putVarUInt(UInt value);
  File &putVarInt(Int value);
  File &putVarUInt64(ULong value);
  File &putVarInt64(Long value);
  UInt getVarUInt();
  Int getVarInt();
  ULong getVarUInt64();
  Long getVarInt64();
  File &getVarUInt(UInt &value) { value = getVarUInt(); return *this; }
  File &getVarInt(Int &value) { value = getVarInt(); return *this; }
  File &getVarUInt64(ULong &value) { value = getVarUInt64(); return *this; }
  File &getVarInt64(Long &value) { value = getVarInt64(); return *this; }

  // Strings, variable-length form: the length L by putVarInt, +L for 8-bit storage, -L for
  // UTF-16, then the characters. A text with a character above 127 is stored as UTF-16, any
  // other as 8-bit, whichever width holds it; widths convert through the character tables.
  // A stored length beyond the bytes left gives an empty text, clears ok and moves the
  // position to the size; a text read while ok is clear comes back empty. A stored 0
  // character ends the text read. In every form a text longer than a Str or Str8 holds (more
  // than 2 GiB with its terminator) is treated as one beyond the bytes left.
  File &putStr(const Str &text);
  File &putStr(const Str8 &text);
  File &putStr(CChar8 *text);
  File &putStr(CChar *text);
  Str getStr();
  File &getStr(Str &text);
  File &getStr(Str8 &text);
  // Into a buffer of max characters: min(length, max - 1) characters and a 0; the rest of the
  // stored text is skipped. A null buffer or max <= 0 only skips.
  File &getStr(Char8 *text, Int max);
  File &getStr(Char *text, Int max);
  // Strings, 32-bit length form: one word, bit 31 set for UTF-16, bits 0-30 the length; a
  // length beyond the bytes left is cut to what is there, ok untouched.
  File &putStr32(const Str &text);
  File &putStr32(const Str8 &text);
  Str getStr32();
  File &getStr32(Str &text);
  File &getStr32(Str8 &text);
  // Legacy terminated forms of older files (read only): a 32-bit count n, then n + 1 UTF-16
  // units or bytes, the last the terminator. A negative count or one beyond the bytes left
  // gives an empty text, clears ok and moves the position to the size.
  File &getStrWideZ(Str &text);
  File &getStr8Z(Str8 &text);

  // References by name or identifier. The full form: byte 0 for an empty text; byte 2 and the
  // 16 bytes of the UID when the text is a UID's 24-character file name; byte 1 and the string
  // otherwise. The reader gives the name, the file-name text of the UID, or for any other
  // byte an empty text.
  File &putNameOrID(CChar *text);
  File &getNameOrID(Str &text);
  // The compact form: putIDCompact writes a byte n = 1 + the index of the UID's highest
  // non-zero byte (0 for the zero UID), then its first n bytes; putNameOrIDCompact writes 0
  // for an empty text, a UID file name through putIDCompact and any other text as byte 255
  // and the string. The reader takes n of 1-16 and that many bytes (the rest zero) and gives
  // the UID's file-name text, or an empty text with ok cleared when they are not all there;
  // 255 gives the string, any other byte an empty text. The zero UID thus reads back empty.
  File &putIDCompact(const UID &id);
  File &getIDCompact(UID &id);  // the identifier itself; zero for any first byte but 1-16
  File &putNameOrIDCompact(CChar *text);
  File &getNameOrIDCompact(Str &text);
  Str getNameOrIDCompact();
  // getNameOrIDCompact read as the name of a cached file: the text ends at its first zero
  // character (as every file name does), and the zero UID's file name reads empty (it names
  // nothing, and putNameOrIDCompact would write it as the zero UID).
  File &getRefCompact(Str &name);

  // Compact floats. Angles in radians: 1 or 2 bytes of a turn. Unit directions: 2 or 3 bytes
  // of x and y and the sign of z (z is rebuilt and the vector normalised). Values in 0..1:
  // 1 or 2 bytes. Flt24: hundredths around 0 in 3 bytes (about +-83886). Values out of range
  // are clamped. A short read builds the value from zero bytes.
  File &putAngle8(const Flt &angle);
  File &putAngle16(const Flt &angle);
  File &getAngle8(Flt &angle);
  File &getAngle16(Flt &angle);
  File &putDir2(const Vec &dir);
  File &putDir3(const Vec &dir);
  File &getDir2(Vec &dir);
  File &getDir3(Vec &dir);
  File &putUnit8(const Flt &value);
  File &putUnit16(const Flt &value);
  File &getUnit8(Flt &value);
  File &getUnit16(Flt &value);
  File &putFlt24(const Flt &value);
  File &getFlt24(Flt &value);

  // Compact orientations: the three angles of Matrix3::angles in steps of a turn, in 2 bytes
  // (x and z in 32 steps, y in 64), 3 bytes (256 steps each) or 4 bytes (x and y in 2048 steps,
  // z in 1024). The reader rebuilds the rotation (about z, then x, then y) from the steps;
  // scale is not kept. A short read builds it from zero bytes.
  File &putOrient2(const Matrix3 &orient);
  File &putOrient3(const Matrix3 &orient);
  File &putOrient4(const Matrix3 &orient);
  File &getOrient2(Matrix3 &orient);
  File &getOrient3(Matrix3 &orient);
  File &getOrient4(Matrix3 &orient);

 private:
  void closeKeepingBuffer();
  Bool openDisk(const Str &name, Bool append, Cipher *cipher);
  Bool openEntryWindow(const PakFile &entry, const Pak &pak);
  template <typename Key> Bool readSet(const Key &key, const PakSet &set, Cipher *cipher, Bool *processed);
  Int readDisk(Byte *data, Int n);
  Int writeDisk(const Byte *data, Int n);
  Int skip(Int n);
  Long ownedRoomLeft() const;  // the bytes an owned memory block takes from the position
  Bool ownedRoom(Long end);    // an owned memory block's room made to reach end from its start
  void ownedWrite(Long n);     // n bytes written at the position: zeros in the gap before them
  void clearFields();  // every field but the I/O buffer and the entry stream to its closed value
  Bool inPlaceRoom(Long n);
  template <typename Piece> void forEachBlockPiece(Int n, Piece piece);
  Int cipherOffset() const { return Int(cipher_offset_ + UInt(position_)); }
  Bool readStep(Byte *data, Int n);
  template <typename Hash> Bool hashRest(Hash &hash);
  Bool copySteps(File &dest, Long n, Cipher *cipher);
  template <typename C> File &putText(const C *text, Int length, Bool long_length);
  template <typename C> void readUnits(C *dest, Int count, Bool wide);
  void textMissing();  // a stored text that is not there: ok cleared, the position at the size
  // Whether count units of a stored text are before the size; otherwise textMissing.
  Bool storedTextFits(Long count, Bool wide);
  template <typename T> void readText(T &text, Long count, Bool wide);
  template <typename T> File &getStrText(T &text);
  template <typename C> File &getStrInto(C *text, Int max);
  template <typename T> File &getStr32Text(T &text);
  template <typename T> File &getStrZ(T &text, Bool wide);

  FileStorage storage_ = FILE_STORAGE_NONE;
  Byte mode_ = 0;  // disk: 0 read, 1 write; memory: 1 owned and writable; growing: 1
  Bool found_in_data_path_ = false;
  Bool ok_ = true;
  Int buf_index_ = 0;     // reading: the next unread byte of the buffer
  Int buf_count_ = 0;     // reading: unread bytes from the index; writing: bytes waiting
  Int buf_capacity_ = 0;  // bytes allocated for the I/O buffer
  int fd_ = -1;
  UInt cipher_offset_ = 0;  // added to the low 32 bits of the position for the cipher
  Long offset_ = 0;         // where byte 0 of this File lies in the storage
  Long position_ = 0;       // relative to the offset
  Long size_ = 0;           // bytes visible from the offset
  Cipher *cipher_ = nullptr;  // not owned; null: no ciphering
  const Pak *archive_ = nullptr;  // the archive of an open entry
  std::shared_ptr<const Pak> archive_hold_;
  Memb<Byte> blocks_;         // the growing buffer's data
  Byte *buffer_ = nullptr;    // the I/O buffer, owned
  Byte *memory_ = nullptr;    // the memory block, owned when mode_ is 1
  Int owned_size_ = 0;        // bytes of an owned memory block
  Int owned_limit_ = 0;       // the most bytes an owned memory block grows to
  Int owned_set_ = 0;         // its bytes from the start that hold data or zeros
  mutable Mems<Byte> gathered_;  // memData's copy of a growing buffer
  EntryStream *stream_ = nullptr;  // owned; kept across closes like the I/O buffer
};

// Memc's versioned file form (Memc.h), which needs the whole File: version 0, then the raw form.
template <typename T> Bool Memc<T>::save(File &f) const {
  f.putVarUInt(0);
  return saveRaw(f);
}
template <typename T> Bool Memc<T>::load(File &f) {
  if (f.getVarUInt() == 0 && loadRaw(f) && f.ok()) return true;
  del();
  return false;
}
}  // namespace XN
