#pragma once
// Material texture building: the packed images a material's shaders read, made from the pictures
// an artist paints. "Present" means an image whose hardware type is not IMAGE_NONE. Every step
// works on software copies with one mip level; the sources are never changed, and the results
// are swapped into the outputs. filter is the resize filter of the image copies (FilterType.h);
// pow2 makes every output side its nearest power of two (NearestPow2). Brightness is the
// largest of a pixel's red, green and blue.
//
// Packed layouts:
//   colour image with a normal image: colour RGB, alpha the bump's brightness (128 without one);
//   colour image without one:         colour RGB, alpha from the alpha source (255 without one);
//   packed normal image: R the specular brightness (255 without), G normal Y (inverted on
//     request), B the alpha when there is an alpha source, else the glow's brightness x its
//     alpha / 255 (255 without), A normal X;
//   detail image: R the colour's brightness (128 without), G normal Y, B the bump's brightness
//     (128 without), A normal X.
// A missing colour picture reads white; a missing normal picture gives normal X and Y of 128.
// A normal map made from a bump (bumpToNormal, scale 8) is never inverted.
//
// Failure: a copy, resize or creation that fails (a picture larger than the image limit is
// refused by the copy before anything is allocated) ends the builder, which then swaps what it
// has built into its outputs (empty images for the rest) and returns the flags known so far (0
// before they are computed). Absent sources only leave their channels at their defaults.
#include "base/Types.h"
#include "image/FilterType.h"

namespace XN {
class Image;
struct Material;
struct Vec;

// The colour image and the packed normal image (empty when no bump, normal, specular or glow
// picture is present). The alpha source is alpha, else the alpha channel of color when color's
// type has alpha bits and some alpha is below 253; an alpha picture of several channels whose
// alphas are all above 252 serves by its brightness when that is below 253 somewhere. Returns
// the MATERIAL_TEXTURE_FLAG bits: MTF_COLOR for color, MTF_ALPHA for an alpha source, and
// MTF_BUMP, MTF_NORMAL, MTF_SPECULAR, MTF_GLOW for the pictures present.
UInt BuildMaterialTextures(Image &color_out, Image &normal_out, const Image &color, const Image &alpha, const Image &bump,
                           const Image &normal, const Image &specular, const Image &glow, Bool pow2, Bool flip_normal_y,
                           Int filter = FILTER_DEFAULT);
// An L8 height picture guessed from a colour picture: its brightness blurred with a range of 2
// (wrapping) and stretched to the full range. Empty for a missing colour picture.
void BumpFromColor(Image &bump_out, const Image &color);
// The detail image of the largest size among the pictures present (empty when none is).
void BuildDetailTexture(Image &detail_out, const Image &color, const Image &bump, const Image &normal, Bool pow2, Bool flip_normal_y,
                        Int filter = FILTER_DEFAULT);
// One colour image folding the material's alpha, glow, diffuse and specular lighting (light_dir
// the direction the light travels, null for none; light and ambient clamped to 0..1) into
// color_map's picture, at color_map's size limited to max_size on each side when max_size > 0, in
// type (below 1: color_map's type, made BC1 / ETC2 without alpha), in color_map's mode. Needs
// both color_map and normal_map; false, out unchanged, without them or when a copy fails.
Bool BakeMaterialTexture(Image &out, const Material &material, Int type, Int max_size, const Vec *light_dir, Flt light, Flt ambient,
                         Int filter = FILTER_DEFAULT);
}  // namespace XN
