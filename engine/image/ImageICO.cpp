// Windows icons: written as up to two entries, a small 32-bit bitmap body (at most 48 x 48)
// and a PNG stream of the picture or its half; read by choosing the largest, deepest entry and
// taking it as a bitmap body or a PNG stream.
#include <algorithm>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/ByteOrder.h"
#include "image/Image.h"
#include "image/ImageFilePath.h"
#include "math/Vec2.h"

namespace XN {
namespace {
constexpr Int IcoDirectory = 6, IcoEntry = 16, IcoMaxEntries = 256, IcoSlotBlock = 65536;

// One entry being written: its size in the directory and its data in a growing buffer.
struct IcoSlot {
  Int width = 0, height = 0;
  File data;
  Bool present() const { return data.storage() != FILE_STORAGE_NONE; }
};

// The small entry: the picture fitted into 48 x 48 as a 32-bit bitmap body whose header counts
// the height twice (colour rows and the mask the icon format reserves). True when the entry
// shows the picture at its own size.
Bool IcoSmallEntry(const Image &image, IcoSlot &slot) {
  Long w = image.size().x, h = image.size().y;
  if (w > 48) h = std::max<Long>(1, h * 48 / w), w = 48;
  if (h > 48) w = std::max<Long>(1, w * 48 / h), h = 48;
  Image copy;
  if (!image.copyTry(copy, Int(w), Int(h), 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, true)) return false;
  VecI2 header_size(Int(w), Int(2 * h));
  slot.data.writeMem(IcoSlotBlock);
  if (!copy.ExportBMPBody(slot.data, 4, &header_size)) {
    slot.data.del();
    return false;
  }
  slot.width = Int(w);
  slot.height = Int(h);
  return w == image.size().x && h == image.size().y;
}

// A PNG entry of source; true when it was written.
Bool IcoPngEntry(const Image &source, IcoSlot &slot) {
  slot.data.writeMem(IcoSlotBlock);
  if (!source.ExportPNG(slot.data, 1)) {
    slot.data.del();
    return false;
  }
  slot.width = source.size().x;
  slot.height = source.size().y;
  return true;
}

Byte IcoSide(Int side) { return Byte(side >= 256 ? 0 : side); }

struct IcoChoice {
  Int width = 0, height = 0, depth = 0;
  Long size = 0, offset = 0;
};

// Reads the directory and picks the entry to import; false for a bad directory. end receives
// the end of the icon data, relative to the directory's start.
Bool IcoChoose(File &f, IcoChoice &best, Long &end) {
  Long room = f.size() - f.pos();
  Byte dir[IcoDirectory];
  if (!f.getRaw(dir, IcoDirectory)) return false;
  UInt type = GetLE16(dir + 2), count = GetLE16(dir + 4);
  if (GetLE16(dir) != 0 || (type != 1 && type != 2) || count < 1 || count > IcoMaxEntries) return false;
  Byte entries[IcoMaxEntries * IcoEntry];
  if (!f.getRaw(entries, Int(count) * IcoEntry)) return false;
  end = 0;
  for (UInt i = 0; i < count; i++) {
    const Byte *e = entries + i * IcoEntry;
    IcoChoice c;
    c.width = e[0] ? e[0] : 256;
    c.height = e[1] ? e[1] : 256;
    c.depth = type == 2 ? (e[2] ? e[2] : 256) : Int(GetLE16(e + 6));  // cursors count colours
    c.size = GetLE32(e + 8);
    c.offset = GetLE32(e + 12);
    // Every entry lies within the bytes after the directory's start.
    if (e[3] != 0 || c.offset + c.size > room) return false;
    end = std::max(end, c.offset + c.size);
    Bool larger = c.width > best.width || c.height > best.height;
    Bool same_size = c.width == best.width && c.height == best.height;
    if (i == 0 || larger || (same_size && (c.depth > best.depth || (c.depth == best.depth && c.size > best.size)))) best = c;
  }
  return best.offset > 0;
}
}  // namespace

Bool Image::ExportICO(File &f) const {
  if (!type()) return false;
  IcoSlot slots[2];
  Bool small_done = false, large_done = false;
  Image half;
  for (Int i = 0; i < 2; i++) {
    if (!small_done && (i == 1 || std::max(size_.x, size_.y) < 96)) {
      small_done = true;
      if (IcoSmallEntry(*this, slots[i])) large_done = true;
      continue;
    }
    const Image *source = this;
    if (large_done) {
      Int w = std::max(1, size_.x / 2), h = std::max(1, size_.y / 2);
      if (std::max(w, h) < 16) break;
      Int half_type = ImageTypeRow(type()).compressed ? IMAGE_R8G8B8A8 : type();
      if (!copyTry(half, w, h, 1, half_type, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, true)) continue;
      source = &half;
    }
    if (IcoPngEntry(*source, slots[i])) large_done = true;
  }

  Int count = Int(std::count_if(slots, slots + 2, [](const IcoSlot &s) { return s.present(); }));
  if (!count) return false;
  Byte dir[IcoDirectory] = {0, 0, 1, 0, Byte(count), 0};
  f.put(dir, IcoDirectory);
  Long offset = IcoDirectory + IcoEntry * count;
  for (const IcoSlot &s : slots) {
    if (!s.present()) continue;
    Byte e[IcoEntry] = {IcoSide(s.width), IcoSide(s.height), 0, 0};
    PutLE16(e + 4, 1);
    PutLE16(e + 6, 32);
    PutLE32(e + 8, UInt(s.data.size()));
    PutLE32(e + 12, UInt(offset));
    f.put(e, IcoEntry);
    offset += s.data.size();
  }
  for (IcoSlot &s : slots)
    if (s.present() && !(s.data.pos(0) && s.data.copyTo(f))) return false;
  return f.ok();
}

Bool Image::ImportICO(File &f) {
  Long start = f.pos(), end = 0;
  IcoChoice best;
  if (IcoChoose(f, best, end)) {
    VecI2 size(best.width, best.height);
    Bool ok = f.pos(start + best.offset) && ImportBMPBody(f, &size);
    if (!ok) ok = f.pos(start + best.offset) && ImportPNG(f);
    if (ok) {
      f.pos(start + end);
      return true;
    }
  }
  del();
  return false;
}

Bool Image::ExportICO(const Str &name) const {
  return SaveFile(name, [&](File &f) { return ExportICO(f); });
}

Bool Image::ImportICO(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportICO(f); });
}
}  // namespace XN
