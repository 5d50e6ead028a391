// The "IMGA" atlas file: version 1 written, versions 0 and 1 read (layout in ImageAtlas.h).
#include "services/ErrorExit.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "image/ImageAtlas.h"

namespace XN {
namespace {
constexpr UInt AtlasMagic = 0x41474D49;  // "IMGA"
constexpr UInt AtlasVersion = 1;
// The fewest bytes a stored part and image take: the fixed fields and the shortest name (one
// length byte, or the 4-byte length of version 0); an image's magic and version.
constexpr Long AtlasPartMinBytes1 = 51, AtlasPartMinBytes0 = 53, AtlasImageMinBytes = 5;

// Whether count records of at least min_bytes each can lie in the bytes left (and in a Mems).
Bool CountFits(const File &f, ULong count, Long min_bytes) {
  return count <= 0x7FFFFFFF && count <= ULong(f.left() > 0 ? f.left() : 0) / ULong(min_bytes);
}

void ReadPart(File &f, ImageAtlas::Part &part, UInt version) {
  part.image_index = f.getByte();
  part.rotated = version >= 1 && f.getByte();
  f.get(part.uv.min.x), f.get(part.uv.min.y), f.get(part.uv.max.x), f.get(part.uv.max.y);
  f.get(part.offset.x), f.get(part.offset.y);
  f.get(part.full_size.x), f.get(part.full_size.y);
  f.get(part.trimmed_size.x), f.get(part.trimmed_size.y);
  f.get(part.trim_pos.x), f.get(part.trim_pos.y);
  part.name = version >= 1 ? f.getStr() : f.getStr32();
}

void WritePart(File &f, const ImageAtlas::Part &part) {
  f.putByte(part.image_index).putByte(part.rotated ? 1 : 0);
  f.putPacked(part.uv.min.x, part.uv.min.y, part.uv.max.x, part.uv.max.y, part.offset.x, part.offset.y);
  f.putPacked(part.full_size.x, part.full_size.y, part.trimmed_size.x, part.trimmed_size.y, part.trim_pos.x, part.trim_pos.y);
  f.putStr(part.name);
}
}  // namespace

Bool ImageAtlas::save(File &f) const {
  f.putUInt(AtlasMagic).putVarUInt(AtlasVersion).putVarUInt(UInt(parts.elms()));
  for (const Part &part : parts) WritePart(f, part);
  f.putVarUInt(UInt(images.elms()));
  for (const Image &image : images)
    if (!image.save(f)) return false;
  return f.ok();
}

Bool ImageAtlas::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool ImageAtlas::load(File &f) {
  del();
  if (f.getUInt() != AtlasMagic || !f.ok()) return false;
  UInt version = f.getVarUInt();
  if (version > AtlasVersion || !f.ok()) return false;
  ULong part_count = f.getVarUInt();
  if (!f.ok() || !CountFits(f, part_count, version ? AtlasPartMinBytes1 : AtlasPartMinBytes0)) return false;
  parts.setNum(Int(part_count));
  for (Part &part : parts) ReadPart(f, part, version);
  Long image_count = version ? Long(f.getVarUInt()) : Long(f.getInt());
  if (!f.ok() || image_count < 0 || !CountFits(f, ULong(image_count), AtlasImageMinBytes)) {
    del();
    return false;
  }
  images.setNum(Int(image_count));
  for (Image &image : images)
    if (!image.load(f)) {
      del();
      return false;
    }
  if (f.ok()) return true;
  del();
  return false;
}

Bool ImageAtlas::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

void ImageAtlas::loadOrExit(const Str &name) {
  if (!load(name)) ErrorExit(Str(u"Can't load ImageAtlas \"") + name + u"\".");
}
}  // namespace XN
