#pragma once
// Copying, mirroring and moving folder trees on disk. Entries are handled in listing order
// (FindFile.h); a failed entry does not stop the walk, and the result is the AND of every step.
// Symbolic links to folders are never entered: a copy or a mirror leaves them out, a move
// moves the link itself. Runs on the caller's thread without locks; shows no message.
#include "file/FileCopy.h"

namespace XN {
// Copies every file and folder of src into dest (made when missing; an empty dest must be made
// too) under mode; files of equal FileInfo are skipped under COPY_IF_DIFFERENT. Nothing in
// dest is deleted.
Bool FolderCopy(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher = nullptr, Cipher *dest_cipher = nullptr);
// Makes dest a copy of src: entries of dest whose counterpart in src is missing or of another
// kind are removed, then everything of src is copied under mode. Both are made full first.
// When dest lies inside src nothing changes and the result is false; dest equal to src gives
// whether the two ciphers are the same.
Bool FolderReplace(const Str &src, const Str &dest, CopyMode mode, Cipher *src_cipher = nullptr, Cipher *dest_cipher = nullptr);
// Moves everything of src into dest (made when missing) by renames, then removes src. Both are
// made full first. When dest lies inside src nothing changes and the result is false; dest
// equal to src gives true. A missing or empty src gives false. Files whose move fails stay in
// src, and so does src.
Bool FolderMove(const Str &src, const Str &dest);
}  // namespace XN
