#pragma once
// Copying files to disk: one file from the archive set or the disk, a replacement written as a
// sibling and renamed over its target, and comparison of two files' bytes. Bytes move through
// File (128 KiB steps), so ciphers apply on both sides. Every function returns true on success
// and shows no message.
//
// A copy never destroys its source: a destination that is the source itself (the same file on
// disk, or the same full path after "." and ".." are resolved, letter case counting since
// "a.txt" and "A.txt" are two files here) is not written.
//
// Runs on the caller's thread; SafeOverwrite takes the write side of the lock it is given.
#include "file/FileInfo.h"

namespace XN {
class File;
class ReadWriteLock;
struct Cipher;

// The rule for a destination file that already exists.
enum CopyMode : Int {
  COPY_KEEP_EXISTING,  // do not write it (FileCopy then fails, archive extraction succeeds)
  COPY_OVERWRITE,      // write it; every value but 0 and 2 acts like this
  COPY_IF_DIFFERENT,   // skip it when FileInfoEqual holds between source and destination
};

// Writes the rest of src straight into dest (created or cut to 0 bytes) with the cipher, flushes
// it to the disk (fsync), then gives dest the write time when one is given (a time the system
// refuses is not a failure). A failure part-way leaves the partly written file; the result is
// false.
Bool CopyToDisk(File &src, const Str &dest, Cipher *cipher, const DateTime *time);

// Replaces dest by the rest of src in one step, through FileReplace (FileReplace.h) with the
// suffix: the sibling dest + suffix is written, flushed to the disk, given the write time when
// one is given and renamed over dest. With a suffix a read-only dest is replaced too: its
// read-only bit is cleared and the replacement gets dest's attributes; without one it is
// refused. On any failure the written file is deleted and the old dest stays untouched (with an
// empty suffix dest itself is written, so nothing is kept). The lock's write side is held around the whole write without a suffix, and
// only around the rename with one. False for an empty dest.
Bool SafeOverwrite(File &src, const Str &dest, const DateTime *time, Cipher *cipher, const Str &suffix, ReadWriteLock *lock);

// Copies src (the archive set first, then the disk) to dest (made full under the current
// directory) under mode; with a suffix through SafeOverwrite. The copy keeps the source's write
// time and, from a disk source (or an archive source under COPY_IF_DIFFERENT), its read-only
// and hidden bits. A destination that is the source gives whether the two ciphers are the same
// and writes nothing; one that is the archive the source entry lies in gives false.
Bool FileCopy(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher = nullptr, Cipher *dest_cipher = nullptr, CChar *suffix = nullptr);

// Whether the two files (the archive set first) hold the same bytes; false when either cannot
// be opened.
Bool FileEqual(const Str &a, const Str &b, Cipher *a_cipher = nullptr, Cipher *b_cipher = nullptr);
}  // namespace XN
