/*
 * Walks a File by absolute chunk ends: read binds it just after the magic, then each next undoes
 * the previous window, jumps to the stored end and narrows the File to the following body. The
 * saved size and position are what tie these calls together, so they must survive until the window
 * is undone.
 */
#include "file/ChunkReader.h"

#include "file/ChunkWriter.h"
#include "file/File.h"

namespace XN {
void ChunkReader::init() {
  version_ = 0;
  cut_ = damaged_ = false;
  chunk_end_ = saved_size_ = saved_pos_ = 0;
  name_.del();
  file_ = nullptr;
}

Bool ChunkReader::read(File &f) {
  // Has to precede init, which forgets the File and the values needed to restore it.
  restore();
  init();
  UInt magic = 0;
  f.get(magic);
  if (magic != ChunkMagic) return false;
  file_ = &f;
  saved_size_ = f.size();
  chunk_end_ = f.pos();
  return true;
}

File *ChunkReader::next() {
  if (!file_) return finish();
  File &f = *file_;
  f.unlimit(saved_size_, saved_pos_);
  f.pos(chunk_end_);
  if (f.pos() >= f.size()) return finish();
  switch (f.getVarUInt()) {
    case ChunkHeaderLegacy:
      f.getStr32(name_);
      version_ = f.getUInt();
      break;
    case ChunkHeader:
      f.getStr(name_);
      version_ = f.getVarUInt();
      break;
    case ChunkEnd: return finish();
    default: return finish(true);
  }
  UInt size = 0;
  f.get(size);
  if (!f.ok()) return finish(true);
  cut_ = Long(size) > f.left();
  // Computed before limit, while positions still count from the whole File's start: a body at 20
  // of size 100 puts the next header at 120.
  chunk_end_ = f.pos() + size;
  f.limit(saved_size_, saved_pos_, size);
  return &f;
}

void ChunkReader::restore() {
  if (file_) file_->unlimit(saved_size_, saved_pos_);
}

File *ChunkReader::finish(Bool damaged) {
  name_.clear();
  version_ = 0;
  cut_ = false;
  damaged_ = damaged;
  return nullptr;
}
}  // namespace XN
