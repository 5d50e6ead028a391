// The volumetric clouds' density image from their source's byte channel.
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "renderer/Clouds.h"

namespace XN {
Bool CloudVolumeImage(Image &image) {
  const CloudVolumeSource &s = Clouds.volumetric.source;
  const Long voxels = Long(s.size.x) * s.size.y * s.size.z;
  // The tests run left to right: the channel index is checked before it is used, and the image is
  // made only once the channel is known to hold every voxel the loop reads.
  if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0 || voxels != s.voxels || s.channel >= s.channels.elms() || s.channels[s.channel].elms() < voxels ||
      !image.createTry(s.size.x, s.size.y, s.size.z, IMAGE_A8, IMAGE_MODE_MEMORY, 1)) {
    image.del();
    return false;
  }
  const Byte *src = s.channels[s.channel].data();
  for (Int z = 0; z < s.size.z; z++)
    for (Int y = 0; y < s.size.y; y++) {
      // Image rows may be padded, so they go by pitch, while the source bytes are packed.
      Byte *row = image.data() + Long(z) * image.pitch2() + Long(y) * image.pitch();
      // Negation modulo 256: 1 becomes 255, 200 becomes 56.
      for (Int x = 0; x < s.size.x; x++) row[x] = Byte(-*src++);
    }
  return true;
}

Bool CloudVolumeImageBlurred(Image &image, Int range) {
  if (!CloudVolumeImage(image)) return false;
  // Clamped before narrowing, as 300 would otherwise wrap to 44.
  const Byte r = Byte(range < 0 ? 0 : range > 255 ? 255 : range);
  const Bool clamp = Clouds.volumetric.source.clamp;
  image.blurX(r, clamp).blurY(r, true).blurZ(r, clamp);
  return true;
}
}  // namespace XN
