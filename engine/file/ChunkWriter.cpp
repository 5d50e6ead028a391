/*
 * Writes each chunk's header with a zero size, lets the caller write the body straight into the
 * File, and goes back to fill in the size when the chunk is closed. The size field's position
 * doubles as the mark of an open chunk, so closing twice does nothing.
 */
#include "file/ChunkWriter.h"

#include "file/File.h"
#include "string/Str.h"

namespace XN {
constexpr Long MaxChunkSize = 0xFFFFFFFFll;

ChunkWriter::ChunkWriter(File &f) : file_(&f) { f.putUInt(ChunkMagic); }

ChunkWriter::~ChunkWriter() { endChunk(); }

void ChunkWriter::init(File &f) {
  endChunk();
  file_ = &f;
  if (f.pos() == 0) f.putUInt(ChunkMagic);
}

void ChunkWriter::restart(File &f) {
  endChunk();
  if (file_) file_->putVarUInt(ChunkEnd);
  file_ = &f;
  f.putUInt(ChunkMagic);
}

File *ChunkWriter::beginChunk(const Str &name, UInt version) {
  if (!file_) return nullptr;
  endChunk();
  file_->putVarUInt(ChunkHeader).putStr(name).putVarUInt(version);
  size_field_ = file_->pos();
  file_->putUInt(0);
  return file_;
}

Bool ChunkWriter::endChunk() {
  if (!size_field_) return false;
  // With the field at 10 and the body ending at 34, the size is 34 - 10 - 4 = 20.
  Long field = size_field_, body_end = file_->pos(), size = body_end - field - 4;
  size_field_ = 0;
  if (size < 0 || size > MaxChunkSize) return false;
  file_->pos(field);
  file_->putUInt(UInt(size));
  return file_->pos(body_end);
}

void ChunkWriter::end() {
  if (!file_) return;
  endChunk();
  file_->putVarUInt(ChunkEnd);
  file_ = nullptr;
}
}  // namespace XN
