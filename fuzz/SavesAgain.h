#pragma once
// The round-trip check of the fuzz targets over loaders: a record that loaded saves (save (File
// &) true) to bytes that load into a fresh record and save again to the same bytes; the process
// aborts otherwise, so the fuzzer reports the input.
#include <cstdlib>
#include <cstring>

#include "file/File.h"

template <typename T> void SavesAgainUnchanged(const T &loaded) {
  XN::File saved;
  saved.writeMem();
  if (!loaded.save(saved) || !saved.pos(0)) std::abort();
  T again;
  XN::File resaved;
  resaved.writeMem();
  if (!again.load(saved) || !again.save(resaved) || resaved.size() != saved.size() ||
      std::memcmp(resaved.memData(), saved.memData(), size_t(saved.size())))
    std::abort();
}

// The same for records that save and load with their references relative to a path.
template <typename T> void SavesAgainUnchangedAt(const T &loaded, XN::CChar *path) {
  XN::File saved;
  saved.writeMem();
  if (!loaded.save(saved, path) || !saved.pos(0)) std::abort();
  T again;
  XN::File resaved;
  resaved.writeMem();
  if (!again.load(saved, path) || !again.save(resaved, path) || resaved.size() != saved.size() ||
      std::memcmp(resaved.memData(), saved.memData(), size_t(saved.size())))
    std::abort();
}
