#pragma once
// Pak: one loaded archive, a tree of named folders and files whose bytes are stored plain or as
// compressed streams (Compress.h), read from a disk file, from a window of another archive or
// from memory. PakSet.h merges several; File::readEntry opens one entry as a File.
//
// Archive (little-endian, from the start of its stream): the magic "PAK" and a 0 byte (a 1 byte
// is read the same), the version as a variable-length unsigned (0-3 read, 3 written), then
//   3: UInt32 root count, names, UInt32 entry count, 49-byte records;
//   2: UInt32 root count, names, UInt32 entry count, 52-byte records;
//   1: UInt32 root count, UInt32 entry count, names, 48-byte records;
//   0: UInt32 root count, UInt32 entry count, UInt32 data base, 4 skipped bytes, names,
//      36-byte records.
// Names: a UInt32 count of UTF-16 units, then the units; each entry's name ends with a 0 unit.
// The data area follows the last record; an entry's stored bytes lie at the data area's start
// plus its data offset. The roots are the first root-count entries; an entry's children are
// the children_num entries from first_child; every such range is sorted by name without regard
// to case (Compare). Records are read and written field by field (PakRecords.cpp).
//
// Loading checks the whole header against the bytes there before any table is sized or index
// followed: counts against the bytes left, names inside the block and 0-terminated, names that
// are not empty, ".", ".." and hold no separator, parents and child ranges that form one tree
// (children after their parent, each child in its parent's range), and stored data inside the
// archive. A damaged archive fails to load and leaves the Pak empty.
//
// Ciphering: the header is deciphered as part of the File it is read from. In version 3 each
// entry is ciphered as a stream of its own (offset = position in the entry); in older versions
// the offset is the position in the entry plus the cipher offset of the File the archive was
// read from.
//
// A Pak is loaded by one thread; afterwards its tables are only read, and any thread may look
// up and open its entries. Archives held by a PakSet are shared (std::shared_ptr): an open
// entry File keeps its archive alive, and an archive read from a window of another keeps that
// one alive.
#include <memory>

#include "file/File.h"
#include "memory/Mems.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
struct Cipher;
struct PakFileData;
struct PakProgress;
enum CopyMode : Int;
enum COMPRESS_TYPE : Byte;
template <typename T> class Memp;
using PakFilter = Bool (*)(const Str &path);

enum PAK_FILE_FLAG : Byte {
  PAK_FILE_COMPRESSED = 1,   // the stored bytes are a compressed stream naming data_size
  PAK_FILE_REMOVED = 2,      // a removal marker: no data; hides the path of earlier archives
  PAK_FILE_FOLDER = 4,       // a folder
  PAK_FILE_NO_COMPRESS = 8,  // archive creation must store it plain
  PAK_FILE_ALT_FILE = 16,    // a file of the second kind (FILE_KIND_ALT_FILE)
};

// One entry. name points into the archive's names block.
struct PakFile {
  CChar *name = nullptr;
  Byte flags = 0;
  Int parent = -1;  // -1 for a root entry
  Int first_child = 0, children_num = 0;
  Long data_offset = 0;      // from the start of the data area
  UInt data_size = 0;        // bytes of the data
  UInt data_size_compressed = 0;  // bytes stored
  UInt data_hash = 0;        // xxHash32 of the data, 0 when absent
  DateTime modify_time_utc;
};

class Pak : public std::enable_shared_from_this<Pak> {
 public:
  Pak() = default;
  ~Pak() { del(); }
  Pak(const Pak &) = delete;
  Pak &operator=(const Pak &) = delete;

  Pak &del();  // empties every field

  // Reads the archive at f's position (f stays open; entries read from f's storage later, so
  // a memory block must outlive the Pak).
  Bool load(File &f);
  // Opens name through File::read (archives first, then the disk), moves to offset and reads
  // the archive there. An archive inside a compressed or doubly ciphered entry is copied into
  // memory; one inside a plain entry reads its entries from the outer archive.
  Bool load(const Str &name, Cipher *cipher = nullptr, Long offset = 0);
  // load(name); on failure the program stops with "Can't load pak \"name\"".
  void loadOrExit(const Str &name);
  // Reads an archive held in memory; the block must outlive the Pak.
  Bool loadMem(CPtr data, Int size, Cipher *cipher = nullptr);
  // Writes the version-3 header (magic to the last record) at f's position; f's ok flag.
  Bool saveHeader(File &f) const;

  // The entry of a path ('/' or '\' between components, any letter case); null when absent,
  // for an empty component (leading, trailing or doubled separators) or one of 1,024 characters
  // or more. Removal markers only when asked for.
  const PakFile *find(CChar *path, Bool include_markers = false) const;
  // The root entry named by the identifier's 24-character file-name text; null for zero.
  const PakFile *find(const UID &id, Bool include_markers = false) const;
  // The entry's path from the root, joined by '\'; empty for an index that is not an entry.
  Str fullName(const PakFile &f) const;
  Str fullName(Int i) const;
  // data_size (or data_size_compressed) of the entry and all below it; 0 for a bad index.
  Long totalSize(const PakFile &f, Bool compressed = false) const;
  Long totalSize(Int i, Bool compressed = false) const;
  // The index of f in the entry table, -1 when f does not point into it.
  Int entryIndex(const PakFile *f) const;

  // Extraction to disk. An entry goes to dest (a folder with its children below, each at dest
  // with a '\' and its name; a file written directly, or through SafeOverwrite with a suffix)
  // with its stored write time; attributes are not touched. Removal markers give true and
  // write nothing. Under COPY_KEEP_EXISTING an existing file is kept and counts as done; under
  // COPY_IF_DIFFERENT a file of equal FileInfo is skipped. Names come from a checked header, so
  // nothing is written outside dest. Runs on the caller's thread; the result is the AND of
  // every entry written.
  Bool extractEntry(const PakFile &entry, const Str &dest, CopyMode mode, Cipher *dest_cipher = nullptr, CChar *suffix = nullptr) const;
  // The entry at a path (Pak::find); false when there is none.
  Bool extract(const Str &name, const Str &dest, CopyMode mode, Cipher *dest_cipher = nullptr, CChar *suffix = nullptr) const;
  // Every root entry into the folder dest (made when missing), without a suffix.
  Bool extractAll(const Str &dest, CopyMode mode, Cipher *dest_cipher = nullptr) const;

  // Creation (PakCreate.h): collects the entries, writes the archive name (a sibling renamed
  // over it on success) and leaves this Pak describing it, also after a failure. Runs on the
  // calling thread with a private pool of workers; false with a message in error on failure.
  // From disk paths (files and whole folder trees, the archive set first); names not found and
  // ".DS_Store" files are skipped, filter (may be null) refuses paths. Inside a folder, symbolic
  // links are taken as FolderCopy takes them: a linked folder is left out, a linked file is
  // stored with the bytes it points to (a path given as a source is followed). An empty
  // pak_name is made from the sources: one item X gives "X.pak", several items in folder F
  // "F\<F's name>.pak". source_cipher deciphers the sources, cipher enciphers each entry of the
  // archive.
  Bool create(const Memp<Str> &files, const Str &pak_name, UInt flags, Cipher *cipher, Cipher *source_cipher,
              COMPRESS_TYPE compression, Int level, PakFilter filter, Str *error, PakProgress *progress);
  Bool create(const Str &file, const Str &pak_name, UInt flags, Cipher *cipher, Cipher *source_cipher,
              COMPRESS_TYPE compression, Int level, PakFilter filter, Str *error, PakProgress *progress);
  // From records applied in list order; pak_name is used as given.
  Bool create(const Memp<PakFileData> &files, const Str &pak_name, UInt flags, Cipher *cipher, COMPRESS_TYPE compression,
              Int level, Str *error, PakProgress *progress);
  Bool create(const Memp<const PakFileData *> &files, const Str &pak_name, UInt flags, Cipher *cipher,
              COMPRESS_TYPE compression, Int level, Str *error, PakProgress *progress);

  // Reads a names block (a UInt32 unit count, then the units) into the archive's names;
  // false, with the names empty, when the count runs past f's size or the read comes short.
  Bool loadNames(File &f);

  Int rootCount() const { return root_count_; }
  Int entries() const { return files_.elms(); }
  const PakFile &entry(Int i) const { return files_[i]; }
  const Mems<Char> &names() const { return names_; }

  // Where the entries are read from: the kind of the File the archive was read from, the
  // archive file's full path (disk), the memory block (memory), the absolute offset of the data
  // area in either, and that File's cipher and cipher offset.
  FileStorage sourceKind() const { return source_kind_; }
  const Str &path() const { return path_; }
  const Byte *memory() const { return memory_; }
  Long dataArea() const { return data_area_; }
  Cipher *cipher() const { return cipher_; }
  UInt cipherOffset() const { return cipher_offset_; }
  Bool perEntryCipher() const { return per_entry_cipher_; }

 private:
  friend struct PakHeaderReader;
  friend class PakCreator;
  Int root_count_ = 0;
  Long data_area_ = 0;
  Mems<Byte> nested_copy_;  // the bytes of an archive that lay in a processed entry
  Mems<Char> names_;
  Mems<PakFile> files_;
  Bool per_entry_cipher_ = false;
  FileStorage source_kind_ = FILE_STORAGE_NONE;
  UInt cipher_offset_ = 0;
  Cipher *cipher_ = nullptr;
  Str path_;
  const Byte *memory_ = nullptr;
  std::shared_ptr<const Pak> outer_;  // the archive whose storage this one reads
};

}  // namespace XN
