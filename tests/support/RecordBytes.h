#pragma once
// The bytes of records that save and load through a File with their references relative to a
// path: what save writes (expected to succeed), and load from given bytes.
#include <gtest/gtest.h>

#include "file/File.h"
#include "support/Bytes.h"

namespace XNTest {
template <typename T> Bytes SavedRecord(const T &record, XN::CChar *path = nullptr) {
  XN::File f;
  f.writeMem();
  EXPECT_TRUE(record.save(f, path));
  return Bytes(f.memData(), f.memData() + f.size());
}

template <typename T> XN::Bool LoadRecord(T &record, const Bytes &bytes, XN::CChar *path = nullptr) {
  XN::File f(bytes.data(), XN::Int(bytes.size()));
  return record.load(f, path);
}
}  // namespace XNTest
