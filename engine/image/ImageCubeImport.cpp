// Cube textures from six pictures, given as Images or as files.
#include <algorithm>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "image/Image.h"
#include "math/IntMath.h"
#include "string/Str.h"

namespace XN {
// Builds the cube in a local image, so a source may be this image itself; on failure this image is
// emptied, not kept.
Bool Image::fromSixImages(const Image &right, const Image &left, const Image &up, const Image &down, const Image &forward, const Image &back,
                          Int type, Int mip_maps, Bool resize_to_pow2, Int filter) {
  // The order is the cube's face numbering: k is passed to injectMipMap as the face.
  const Image *faces[6] = {&right, &left, &up, &down, &forward, &back};
  Int side = 0;
  // The longest side of the six wins: 256 x 128 among 64 x 64 pictures gives 256.
  for (const Image *face : faces) side = std::max({side, face->size().x, face->size().y});
  if (type <= 0) type = right.type();
  if (resize_to_pow2) side = Int(NearestPow2(UInt(side)));
  Image cube;
  Bool made = cube.createTry(side, side, 1, type, IMAGE_MODE_CUBE, mip_maps, true);
  // Empty pictures are skipped without failing the cube; the first failed injection ends the loop.
  for (Int k = 0; made && k < 6; k++)
    if (faces[k]->type()) made = cube.injectMipMap(*faces[k], 0, k, filter, true, false);
  if (!made) {
    del();
    return false;
  }
  // Only level 0 was injected, so the lower levels are built from it once all faces are in.
  cube.updateMipMaps(FILTER_DEFAULT, true, false, false, 0, 256);
  Swap(*this, cube);
  return true;
}

Bool Image::ImportCubeTry(const Str &right, const Str &left, const Str &up, const Str &down, const Str &forward, const Str &back, Int type,
                          Int mip_maps, Bool resize_to_pow2, Int filter) {
  const Str *paths[6] = {&right, &left, &up, &down, &forward, &back};
  Image faces[6];
  Bool any = false;
  // The |= does not short-circuit, so each path is tried and one loaded file is enough. One
  // software level suffices, as only level 0 is used.
  for (Int k = 0; k < 6; k++) any |= faces[k].ImportTry(*paths[k], -1, IMAGE_MODE_MEMORY, 1);
  if (any) return fromSixImages(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], type, mip_maps, resize_to_pow2, filter);
  del();
  return false;
}

// Same as ImportCubeTry, but a failure goes to ErrorExit with the six quoted names in the message.
Image &Image::ImportCube(const Str &right, const Str &left, const Str &up, const Str &down, const Str &forward, const Str &back, Int type,
                         Int mip_maps, Bool resize_to_pow2, Int filter) {
  if (!ImportCubeTry(right, left, up, down, forward, back, type, mip_maps, resize_to_pow2, filter)) {
    Str names = Str("\"") + right + "\", \"" + left + "\", \"" + up + "\", \"" + down + "\", \"" + forward + "\", \"" + back + "\"";
    ErrorExit(LanguageText(Str("Can't import images as Cube Texture ") + names, LANG_POLISH, Str(u"Nie można zaimportować obrazów jako tekstury sześciennej ") + names));
  }
  return *this;
}
}  // namespace XN
