// The raw file forms of the containers: the element count, then every element's bytes in index
// order. A load refuses a count whose bytes are not all in the file before it allocates, and
// leaves the container empty when it fails.
#include "file/File.h"
#include "file/RawCount.h"
#include "memory/Memb.h"
#include "memory/Memc.h"
#include "memory/Meml.h"
#include "memory/Memx.h"

namespace XN {
Bool _Memb::saveRaw(File &f) const {
  f.putVarUInt(UInt(elms_));
  forEachRun([&](Ptr block, Int bytes) { f.put(block, bytes); });
  return f.ok();
}

Bool _Memb::loadRaw(File &f) {
  ULong count = f.getVarUInt();
  if (!RawCountFits(f, count, elm_size_)) {
    clear();
    return false;
  }
  setNum(Int(count));
  forEachRun([&](Ptr block, Int bytes) { f.getRaw(block, bytes); });
  if (f.ok()) return true;
  clear();
  return false;
}

Bool _Memc::saveRaw(File &f) const {
  f.putVarUInt(UInt(elms_));
  f.put(data_, Int(Long(elms_) * elm_size_));
  return f.ok();
}

Bool _Memc::saveRawFixed(File &f) const {
  f.putInt(elms_);
  f.put(data_, Int(Long(elms_) * elm_size_));
  return f.ok();
}

// Reads count elements' bytes after their count. A count whose bytes are not all in the file is
// refused before any allocation: a damaged or hostile count must neither overflow the block
// size nor end the program in the out-of-memory stop.
Bool _Memc::loadElms(File &f, ULong count) {
  if (!f.ok() || count > 0x7FFFFFFF || ULong(count) * ULong(elm_size_) > ULong(f.left() > 0 ? f.left() : 0)) {
    clear();
    return false;
  }
  setNum(Int(count));
  if (f.getRaw(data_, Int(Long(elms_) * elm_size_))) return true;
  clear();
  return false;
}

Bool _Memc::loadRaw(File &f) { return loadElms(f, f.getVarUInt()); }
Bool _Memc::loadRawFixed(File &f) {
  Int count = f.getInt();
  return loadElms(f, count < 0 ? 0 : ULong(count));  // a negative count counts as 0
}

Bool _Meml::saveRaw(File &f) const {
  f.putVarUInt(UInt(elms_));
  for (MemlNode *node = first_; node; node = node->next) f.put(node->data(), elm_size_);
  return f.ok();
}

Bool _Meml::loadRaw(File &f) {
  ULong count = f.getVarUInt();
  if (RawCountFits(f, count, elm_size_)) {
    setNum(Int(count));
    for (MemlNode *node = first_; node; node = node->next) f.getRaw(node->data(), elm_size_);
    if (f.ok()) return true;
  }
  del();
  return false;
}

Bool _Memx::saveRaw(File &f) const {
  f.putVarUInt(UInt(elms()));
  for (Int v = 0; v < elms(); v++) f.put((*this)[v], elm_size_);
  return f.ok();
}

Bool _Memx::loadRaw(File &f) {
  ULong count = f.getVarUInt();
  if (RawCountFits(f, count, elm_size_)) {
    setNum(Int(count));
    for (Int v = 0; v < elms(); v++) f.getRaw((*this)[v], elm_size_);
    if (f.ok()) return true;
  }
  clear();
  return false;
}
}  // namespace XN
