#pragma once
// Image: the engine's one picture type. One object is a device texture (2-D, volume or cube), a
// render target, a depth buffer, a plain device surface or a software picture in memory, by its
// IMAGE_MODE (ImageMode.h), in any pixel format of ImageType.h.
//
// Sizes: size is what was asked; hwSize what the memory or the device holds (whole compression
// blocks, and powers of two where the device needs them, D.texPow2...); when they differ the
// image is partial and partialFraction (size / hwSize) gives the texture coordinates of the
// used part. type is the format asked (what conversions and files use), hwType the one the
// pixels are stored in (B8G8R8A8 when the device lacked the asked one and the fallback served).
//
// Pixel work is bracketed: lock a level (and cube face), read or write through data, pitch
// (bytes from row to row) and pitch2 (from depth slice to slice, a whole face for 2-D levels),
// unlock. Nested compatible locks of one level count up (CompatibleLock). A software image
// (IMAGE_MODE_MEMORY) is always locked at level 0: lock and unlock do nothing for it. A render
// target locks only for reading, through a copy that its writes never leave.
//
// Ownership: an Image owns its memory or its reference to the device object (ImageDevice.h). It
// is not copyable; Swap exchanges two Images member by member.
//
// Threads: device calls, and every change of a device Image's lock state, run under the display
// lock (ImageDisplay.h), so threads may lock one device Image at once in compatible modes. A software
// Image has no lock: its owner serialises access.
//
// Failure: createEx and createTry answer false and leave the Image empty (a request whose
// level-0 face would not fit the 32-bit pitch and pitch2 is refused before anything is made);
// create stops the program with "Can't create texture WxHxD, type NAME, mode M." (in Polish for
// a Polish user). lock answers false and changes nothing. del and unlock tolerate a missing
// device.
#include "base/Types.h"
#include "image/LockMode.h"
#include "image/FilterType.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
class File;
struct ImageFileHeader;
struct ImageHeader;
struct ImageHw;
struct ImageHwDesc;
class ImageIcon;
struct Matrix;
struct OBox;
struct Rect;
struct RectI;
struct Vec2;
struct VecI2;
struct Rect;
struct Color;
template <typename T> class Memp;

class Image {
 public:
  Image() = default;
  // create with the type fallback on; stops the program on failure.
  Image(Int w, Int h, Int d, Int type, Int mode, Int mip_maps = 0);
  ~Image() { del(); }
  // A copy of src with every property kept (copy with every argument -1); stops the program
  // when it fails.
  Image(const Image &src);
  Image &operator=(const Image &src);

  // The fields. An empty Image has all of them zero (type IMAGE_NONE).
  Int mipMaps() const { return mip_maps_; }
  Int samples() const { return samples_; }
  Int bytePP() const { return byte_pp_; }  // of hwType
  Bool partial() const { return partial_; }
  const VecI &size() const { return size_; }
  const VecI &hwSize() const { return hw_size_; }
  const Vec &partialFraction() const { return partial_fraction_; }
  IMAGE_TYPE type() const { return type_; }
  IMAGE_TYPE hwType() const { return hw_type_; }
  IMAGE_MODE mode() const { return mode_; }
  // The lock: its mode (0: not locked), level, face and nesting, the locked level's size, and
  // its memory.
  Int lockMode() const { return lock_mode_; }
  Int lockedMip() const { return locked_mip_; }
  Int lockedFace() const { return locked_face_; }
  Int lockCount() const { return lock_count_; }
  const VecI &lockedSize() const { return locked_size_; }
  UInt pitch() const { return pitch_; }
  Int pitch2() const { return pitch2_; }
  Byte *data() const { return data_; }
  // The device object (null for software and empty images), and whether its level 0 is a
  // surface (every device mode but the volume and cube ones).
  ImageHw *hw() const { return hw_; }
  Bool hasSurface() const;

  // Creates the Image anew (w, h, d: size; type: IMAGE_TYPE; mode: IMAGE_MODE; mip_maps: at
  // most that many levels, 0 or less a full chain; samples: 1 to 16, 0 meaning 1;
  // fallback_type: the format to try when the device refuses type, 0 for none, ignored when
  // equal to type or block-compressed).
  // - Any size 0 or less, or type 0: the Image is emptied; true only for (0, 0, 0).
  // - Refused (emptied, false): depth other than 1 outside the volume and memory modes, more
  //   than 16 samples, a type or mode outside its enumeration (or type 31).
  // - A request equal to the current layout (size, type, mode, levels, samples) keeps the
  //   Image and its pixels, releasing one level of an outstanding lock.
  // - Software images have one level, rows packed without gaps, memory not cleared. Device
  //   images: a format without a device code (ImageTypeToD3D 0) exists only through the
  //   fallback; the depth modes have no fallback; only IMAGE_RT and IMAGE_MODE_DEPTH_SURFACE
  //   take more than one sample; a new render target reads (0, 0, 0, 0).
  Bool createEx(Int w, Int h, Int d, Int type, Int mode, Int mip_maps, Int samples, Int fallback_type);
  // createEx with one sample and the B8G8R8A8 fallback when type_fallback is on.
  Bool createTry(Int w, Int h, Int d, Int type, Int mode, Int mip_maps = 0, Bool type_fallback = true);
  // createTry; stops the program when it fails.
  Image &create(Int w, Int h, Int d, Int type, Int mode, Int mip_maps = 0, Bool type_fallback = true);
  // Releases one level of an outstanding lock, detaches the Image from the graphics layer
  // (ImageBindings.h), gives the device object back or frees the memory, and empties it.
  Image &del();
  // Wraps the render target the display shows, as a device surface (IMAGE_MODE_DEVICE_SURFACE)
  // of its size and format; false (empty) when there is none.
  Bool createFromBackBuffer();
  // Reads a render target back into this Image, made a system-memory surface of its size and
  // hwType unless it is a scratch or system surface of those already. The frame timer skips
  // its next step (a read-back stalls the frame). False without a surface or when the device
  // cannot copy.
  Bool capture(const Image &render_target);

  // Locks level mip_map (and face, for cubes) in lock_mode (LOCK_MODE). False, changing
  // nothing, for mode 0 or above 4, a level or face out of range, an empty Image, a mode that
  // cannot be locked (cube targets, depth objects; render targets but for reading), a second
  // lock that is incompatible or of another level or face, or a failed device lock. A write
  // lock of a level below the top marks the texture changed.
  Bool lock(Int lock_mode = LOCK_READ_WRITE, Int mip_map = 0, Int face = 0);
  Bool lockRead(Int mip_map = 0, Int face = 0) const;
  // One level of the lock; the last one unlocks the device level (or frees a render target's
  // read copy) and clears the lock fields. Nothing without a counted lock.
  Image &unlock();
  const Image &unlockRead() const;

  // Bytes of all levels and faces as stored (software images: hwSize.d x pitch2).
  Long memUsage() const;

  // Copies (ImageCopy.cpp, ImageCopySoftware.cpp, ImageCube.cpp). Arguments of -1 (sizes,
  // type: 0 or less) keep the source's property; mip_maps -1 keeps the source's count where
  // the size is kept or the source's chain is partial (else a full chain, or one level for a
  // single-level source), 0 asks for a full chain, n for at most n; software images have one
  // level. filter is a FILTER_TYPE, clamp clamps the borders (else they wrap), alpha_weight
  // weights colours by their alpha, keep_edges maps the first and last pixels onto each other,
  // compression_flag is passed to the block encoders, type_fallback creates the result in
  // B8G8R8A8 when the device lacks the format.
  //
  // copyTry copies into dest (which may be this Image): whole levels raw where the formats match
  // and the levels exist (smaller copies with FILTER_DEFAULT reuse the source's levels),
  // otherwise the top level is converted (decoded, resampled, encoded as the formats ask) and
  // the lower levels rebuilt. A cube unfolds into a strip of faces 1, 4, 0, 5, 3, 2 (through
  // R8G8B8A8), and a picture becomes a cube (every face the picture, or the six columns of a
  // strip whose width is at least 3.5 heights). False on any failure; a failed copy into this
  // Image leaves it unchanged. An empty source empties dest.
  Bool copyTry(Image &dest, Int w = -1, Int h = -1, Int d = -1, Int type = -1, Int mode = -1, Int mip_maps = -1, Int filter = FILTER_DEFAULT,
               Bool clamp = true, Bool alpha_weight = false, Bool keep_edges = false, Bool compression_flag = false, Bool type_fallback = true) const;
  // copyTry; stops the program with "Can't copy texture" (in Polish for a Polish user) when it
  // fails.
  Bool copy(Image &dest, Int w = -1, Int h = -1, Int d = -1, Int type = -1, Int mode = -1, Int mip_maps = -1, Int filter = FILTER_DEFAULT,
            Bool clamp = true, Bool alpha_weight = false, Bool keep_edges = false, Bool compression_flag = false, Bool type_fallback = true) const;
  // Converts the top level of this Image into the top level of dest, which exists with its
  // final size and format: equal sizes copy or convert pixel by pixel; FILTER_NO_SCALE copies
  // pixels 1:1 (clamped or wrapped); exact halvings of 8-bit formats take integer shortcuts
  // (FilterType.h); anything else resamples with the filter, through its area sampler when
  // shrinking (footprint_scale widens the area). Alpha weighting needs alpha bits in hwType.
  // A keep_edges axis of destination size 1 samples the source's centre. False when a lock
  // fails; copying into itself does nothing.
  Bool copySoftware(Image &dest, Int filter, Bool clamp, Bool alpha_weight, Bool keep_edges, Flt footprint_scale) const;
  // This Image becomes the strip of a cube (mode 2) in type and mode (the cube mode becomes the
  // software mode; a block format is made R8G8B8A8 first). False for other sources.
  Bool cubeToStrip(const Image &cube, Int type = -1, Int mode = -1);
  // This Image becomes a cube of face_size (-1: the picture's height) from a picture or strip.
  // False for a cube or empty picture.
  Bool stripToCube(const Image &picture, Int face_size = -1, Int type = -1, Int mip_maps = 0, Int filter = FILTER_DEFAULT);

  // Mip levels (ImageMip.cpp). extractMipMap copies one level and face into dest in type (below
  // 1: this Image's type) and mode (below 0: this Image's; a cube gives a software picture),
  // block data raw when the type stays; false and dest empty for a level out of range.
  // injectMipMap writes src into one level and face, converting it to the level's size and
  // hwType first when they differ; the other levels stay. downSample halves the Image in place
  // (each side at least 1). updateMipMaps rebuilds levels 1 and below of every face from level
  // 0, halving step by step and blurring levels whose smaller side is at most blur_size_limit
  // when blur_range is not 0; failed steps leave their level as it was.
  Bool extractMipMap(Image &dest, Int type, Int mode, Int mip_map, Int face = 0) const;
  Bool injectMipMap(const Image &src, Int mip_map, Int face = 0, Int filter = FILTER_DEFAULT, Bool clamp = true, Bool compression_flag = false);
  Image &downSample(Int filter = FILTER_DEFAULT, Bool clamp = true, Bool alpha_weight = false);
  Image &updateMipMaps(Int filter = FILTER_DEFAULT, Bool clamp = true, Bool alpha_weight = false, Bool compression_flag = false, Byte blur_range = 0,
                       Int blur_size_limit = 256);
  // dest becomes the box (x, y, z, w, h, d) of this Image, in its type and mode, with a full
  // chain when this Image has several levels; the part outside this Image is all zero. A box
  // of no size empties dest (ImageCrop.cpp).
  void crop(Image &dest, Int x, Int y, Int z, Int w, Int h, Int d) const;

  // Device copies and clears of render targets (ImageCopyHw.cpp), on the main thread while
  // drawing; they report nothing: a missing surface or device, or an empty clipped rectangle,
  // leaves the destination as it was. restore_targets binds the renderer's targets and viewport
  // choice of before again afterwards (RendererClass::set).
  // copyHw copies this Image into dest: nothing into itself; from the renderer's main colour
  // target or a multisampled Image a device stretch-copy with linear filtering of src_rect
  // (pixels of this Image; null: all) into dest_rect (pixels of dest; null: all), each clipped
  // to its Image's size. Other sources draw one textured quad strip into dest through immediate
  // drawing (VtxInd: this Image, VTX_2D_TEX), dest the only target with the whole target as
  // viewport, blending off: clip-space corners of dest_rect (by dest's hwSize) and texture
  // coordinates of src_rect (by this Image's hwSize), no half-pixel offset, nothing clipped,
  // drawn with the main shader's image technique ("Draw"; before the main shader exists, the
  // vertex type's default technique).
  // flag_out (when given) becomes false. copyHwRect copies the part of the screen that
  // screen_rect covers (ImageFitRects).
  void copyHw(Image &dest, Bool restore_targets, const RectI *src_rect = nullptr, const RectI *dest_rect = nullptr, Bool *flag_out = nullptr) const;
  void copyHwRect(Image &dest, Bool restore_targets, const Rect &screen_rect) const;
  // clearHw fills the whole Image with colour through the device's colour fill when every
  // component lies in 0..1 (the bound targets untouched). clearViewport is clearHw when the 3-D
  // view covers the whole target (D.view.full), else it binds this Image as the only target
  // with the view's rectangle as viewport and clears that (Display::clearCol). A colour with a
  // component outside 0..1 (which a fill would clamp) is drawn instead: this Image the only
  // target (clearHw: whole target as viewport), scissoring forbidden and blending off for the
  // draw, ShaderDrawColor over the viewport; without the main shader nothing is drawn.
  // hwColorFill is the device's fill of the surface.
  void clearHw(const Vec4 &colour, Bool restore_targets);
  void clearViewport(const Vec4 &colour, Bool restore_targets);
  void hwColorFill(const Color &colour);

  // The window icon (hot_spot null) or the cursor with that hot spot made of this Image
  // (ImageIcon.h); empty on failure.
  ImageIcon createIcon(const VecI2 *hot_spot) const;

  // In-place operations (ImageEdit.h: a block-compressed image is decoded for the edit and
  // encoded back, the lower levels are rebuilt, an empty image is left alone). They return this
  // Image and report nothing: a failed conversion, creation or lock leaves the pixels as they
  // were.
  //
  // Geometry (ImageResize.cpp, ImageMirror.cpp). clear zeroes every level and face of a
  // lockable image (transparent black, 0.0); render targets and the modes above the device
  // surface are left alone. resize and resize3D resample to the size (sides below 1 become 1;
  // resize keeps the depth) with the type, mode and level count kept; the same size does
  // nothing. setPartialSize makes the size (each side 1 to hwSize's) smaller than what is stored
  // without moving a pixel (the partial fraction follows); only for images of one level.
  // mirrorX and mirrorY flip the columns or the rows. tile blends the last range columns
  // (horizontal) and rows (vertical) of slice 0 towards the first ones so that the image repeats
  // without a seam: column w - 1 - i becomes (first part x (n - i) + itself x (i + 1) + (n + 2) /
  // 2) / (n + 1) per channel, n = range limited to the smaller side.
  Image &clear();
  Image &resize(Int w, Int h, Int filter = FILTER_DEFAULT, Bool clamp = true, Bool alpha_weight = false, Bool keep_edges = false);
  Image &resize3D(Int w, Int h, Int d, Int filter = FILTER_DEFAULT, Bool clamp = true, Bool alpha_weight = false, Bool keep_edges = false);
  Image &setPartialSize(Int w, Int h, Int d);
  Image &mirrorX();
  Image &mirrorY();
  Image &tile(Int range, Bool horizontal = true, Bool vertical = true);

  // Neighbourhood filters (ImageBlur.cpp, ImageSharpen.cpp, ImageExtremes.cpp). A pass along one
  // axis uses the 2 x range + 1 pixels centred on each pixel; with clamp the ones outside the
  // image are left out (and not counted), otherwise coordinates wrap. The blur weights tap j
  // (offset j - range) by BlendSmoothCube((j - range) / (range + 1)), for byte channels rounded
  // to 0..255 (128, 255, 128 for range 1); the average weights all taps alike. High-precision
  // types filter float colours, the others bytes with rounded integer sums; alpha is filtered
  // too. Range 0, and an axis of one pixel, do nothing. blur and average run the X, Y and Z
  // passes in turn; the lower levels are rebuilt with the pass's clamp.
  Image &blur(Byte range, Bool clamp);
  Image &blurX(Byte range, Bool clamp);
  Image &blurY(Byte range, Bool clamp);
  Image &blurZ(Byte range, Bool clamp);
  Image &average(Byte range, Bool clamp);
  Image &averageX(Byte range, Bool clamp);
  Image &averageY(Byte range, Bool clamp);
  Image &averageZ(Byte range, Bool clamp);
  // Unsharp mask: every byte channel c becomes c + RoundInt((c - b) x power) within 0..255, b
  // being the pixel of a copy blurred (blur) or averaged with range and clamp.
  Image &sharpen(Flt power, Byte range, Bool clamp, Bool blur = true);
  // Each channel of every pixel of slice 0 raised to the largest (maximum: bilinear samples) or
  // lowered to the smallest (minimum: Mitchell samples) of its 8 neighbours sampled at distance
  // pixels in their directions (diagonals too), within the image. distance above 1 counts as 1;
  // one not above 0.0002 does nothing. A volume comes back with depth 1.
  Image &maximum(Flt distance);
  Image &minimum(Flt distance);
  // Thins the content: each channel of every pixel of slice 0 lowered to the smallest of its 8
  // neighbours sampled bilinearly at amount pixels along each axis (the diagonals at amount on
  // both), edges clamped; 1 takes the 3 x 3 minimum. amount above 1 counts as 1; one not above
  // 0.0002 does nothing. A volume comes back with depth 1.
  Image &erode(Flt amount);

  // Normal maps (ImageNormalMap.cpp): dest becomes the tangent-space normal map of this
  // Image's heights (slice 0; block formats decoded): normalise(s (left - right), s (above -
  // below), 2) with wrap-around neighbours, in R8G8B8A8 (128 + RoundInt(n x 127), alpha the
  // scaled height x 255 within 0..255) or with high_precision in F32_4 (n and the height). The
  // height is the first channel of high-precision types (s = scale, the height kept as it is),
  // the raw value of one-channel types (s = scale / their largest value) and red otherwise (s =
  // scale / 255); the map has this Image's mode and a full chain. dest may be this Image.
  // Nothing changes when a lock or the creation fails.
  void bumpToNormal(Image &dest, Flt scale, Bool high_precision) const;

  // Colour operations (ImageColorOps.cpp, ImageStats.cpp), on every slice of level 0.
  // hsbToRgb and rgbToHsb convert the first three float channels (hue, saturation and
  // brightness in red, green and blue, 0..1), alpha kept. alphaFromBrightness sets alpha to the
  // largest of r, g and b (a type without alpha becomes R8G8B8A8 first, stopping the program
  // like copy when that fails). colorKey makes pixels equal to key in all four bytes
  // transparent black and every other one opaque (an image without alpha bits becomes
  // R8G8B8A8 for good). divRgbByAlpha undoes premultiplied alpha: each colour byte becomes
  // min(c x 255 / a, 255), truncated, where a is above 0; only for types with alpha. mulAdd sets
  // every float colour to c x mul + add. normalize stretches each chosen channel that is not
  // uniform onto 0..1. noise adds GlobalRandom.range(-k, k) to each channel (k its argument),
  // within 0..255: four draws per pixel; L8 and L8A8 take one draw of max(red, green, blue) for
  // their grey and one for alpha. stats gives per channel the least, largest and mean float
  // value over every pixel (each output may be null; all are zero first): false for an image
  // of no size or one that cannot be read, true without outputs.
  Image &hsbToRgb();
  Image &rgbToHsb();
  Image &alphaFromBrightness();
  Image &colorKey(const Color &key);
  Image &divRgbByAlpha();
  Image &mulAdd(const Vec4 &mul, const Vec4 &add);
  Image &normalize(Bool red, Bool green, Bool blue, Bool alpha);
  Image &noise(Byte red, Byte green, Byte blue, Byte alpha);
  Bool stats(Vec4 *min, Vec4 *max, Vec4 *avg) const;

  // Masks and shadows (ImageShadow.cpp). createShadow makes this Image a software A8 mask of
  // src's alpha (src may be this Image; a block-compressed src is read through an R8G8B8A8
  // copy) with a margin m = range + border on every side (range below 0 counts as 0, opacity
  // and spread are limited to 0..1): the alpha of src's colour at (x - m, y - m), outside src
  // what its format reads there, blurred with range (as a byte) and clamped borders, then each
  // value v scaled by the largest one M into f = v / M x opacity, times 1 / (1 - spread) (or
  // any f above 0 made 1 when spread is 1), capped at opacity and stored as RoundInt(f x 255);
  // an all-zero mask stays zero. A src without pixels and a margin of 0, or one that cannot be
  // read, leaves this Image as it was. applyMask lays mask (raw values, low byte, at pos) over
  // or under the image: a colour of alpha 0 or an empty image changes nothing; the result type
  // is type, the hwType for a negative type, for 0 the hwType when it has alpha, else L8A8 for
  // L8, I8, I16, I24 and I32 and R8G8B8A8 otherwise; a result type without alpha changes
  // nothing. The image grows to hold both (the old pixel (0, 0) lands at (max(-pos.x, 0),
  // max(-pos.y, 0))); each pixel's alpha B = (mask x color.a + 128) / 255, and with blend the
  // pixel is the image's colour blended (Blend) over (color.rgb, B), otherwise its colour with
  // alpha B. The result takes the former mode and level count. applyShadow, for opacity above
  // 0, applies a black createShadow mask of the image itself at offset - m on both axes.
  Image &createShadow(const Image &src, Int range, Flt opacity, Flt spread, Byte border);
  Image &applyMask(const Image &mask, const Color &color, const VecI2 &pos, Int type, Bool blend);
  Image &applyShadow(Int range, Flt opacity, Flt spread, Byte border, const VecI2 &offset, Int type, Bool blend);
  // The drop shadow of glyphs and icons: applyShadow with a border of one pixel when extra, so
  // the picture grows by radius - offset (+ 1 with extra) on the left and top and radius +
  // offset (+ 1) on the right and bottom; an L8A8 picture without blend keeps its luminance and
  // takes the shadow's coverage as alpha. Nothing for opacity 0 or below.
  Image &dropShadow(Int radius, Flt opacity, Flt spread, Bool extra, const VecI2 &offset, Int type, Bool blend) {
    return applyShadow(radius, opacity, spread, extra ? 1 : 0, offset, type, blend);
  }
  // Gives every fully transparent pixel of level 0 that is 8-connected to a visible one the
  // colour of the ring of pixels before it (ImageNeighborFill.cpp): ring n lies at Chebyshev
  // distance n from the visible pixels, and each of its pixels takes the average of its
  // neighbours in ring n - 1, weighted by (alpha + 1) and doubled along its row and column, with
  // alpha 0 (TRANSPARENT where no weight came). Other pixels keep their colour.
  Image &transparentToNeighbor();

  // Pixel regions (ImageRegions.cpp). Colours are equal when all four bytes of color are. The
  // neighbours of a pixel are the four along its row and column, with diagonal the four
  // diagonal ones too. floodFill sets color on the region of pixels equal to (x, y) and
  // connected to it (the start pixel always; nothing for a start outside the image).
  // getSameColorNeighbors empties pixels, then lists that region breadth first, starting with
  // (x, y); false for a start outside the image or an image that cannot be read.
  Image &floodFill(Int x, Int y, const Color &color, Bool diagonal);
  Bool getSameColorNeighbors(Int x, Int y, Memp<VecI2> pixels, Bool diagonal) const;
  // The segment start..start + move against level 0 read as a height field over the unit
  // square (x 0..1 from column 0 to the last, y likewise over rows, the height the bilinear
  // first channel; ImageRaycast.cpp), in image space or through image_matrix (whose inverse,
  // undoing scale, takes the segment into image space). The part of the segment over the square
  // is walked in K = RoundInt(length in pixels x precision) steps (at least 1); a step that
  // crosses the surface is a hit, found by linear interpolation in it. hit_frac gets the
  // fraction of move (along its largest component) and hit_pos start + move x that fraction.
  // False (outputs untouched) when the segment misses the square, the image cannot be read or
  // no step crosses.
  Bool raycast(const Vec &start, const Vec &move, const Matrix *image_matrix = nullptr, Flt *hit_frac = nullptr, Vec *hit_pos = nullptr,
               Flt precision = 1) const;

  // Light through a volume (ImageVolumeLight.cpp): the image becomes L8A8 (alpha kept, in its
  // mode or, when the device refuses, in software and back to its mode with one level at the
  // end) and every texel's L the light that reaches it from the sides in directions (1 +x, 2 -x,
  // 4 +y, 8 -y, 16 +z, 32 -z; at most one bit per axis and one of x or y at least): each ray
  // starts with 255 and after every texel keeps 1 - Saturate(A x density / 255) of its light,
  // the texel itself showing RoundInt of what reached it. Rays run along y when a y bit is set,
  // else along x; the other axes wrap. 0 sets every L to 0, 63 to 255, any other set leaves L.
  Image &volumeLight(Int directions, Flt density);

  // PNG files through libpng (ImagePNG.cpp), at the File's current position. ExportPNG writes
  // R8G8B8A8, R8G8B8, L8 and A8 (as grey), L8A8 and I16 (16-bit grey) as they are and any other
  // type through an R8G8B8A8 copy, a cube as a strip of its six faces; compression_level 0..1
  // maps to zlib levels 0..9, a negative one keeps the library's default. False when the Image is
  // empty, a conversion or lock fails, or the File fails. ImportPNG makes a software L8, I16,
  // R8G8B8, L8A8 or R8G8B8A8 Image (palettes and transparency expanded, 16-bit samples cut to 8
  // but those of grey without a transparent key, which give I16; a file gamma corrected for
  // 2.2); anything else, a picture wider or taller than ImageFileMaxSide (ImageFileLimits.h), a
  // bad signature or a failed read leaves the Image empty and answers false. The path forms open
  // the file themselves: an export saves through a sibling "name@new" renamed over name
  // (FileReplace.h), so a failed export keeps the previous file and one onto a read-only file
  // fails without touching it; a file that cannot be read empties the Image (ImageFilePath.h).
  Bool ExportPNG(File &f, Flt compression_level = -1) const;
  Bool ExportPNG(const Str &name, Flt compression_level = -1) const;
  Bool ImportPNG(File &f);
  Bool ImportPNG(const Str &name);

  // Windows bitmaps (ImageBMP.cpp), at the File's current position. ExportBMP writes 8-bit grey
  // with a grey palette for one-channel types, 32-bit for types with alpha (block types through
  // a B8G8R8A8 copy), else 24-bit; a cube as a strip of its faces. ExportBMPBody writes the
  // info header and rows of the locked level 0 with bytes_per_pixel 1, 3 or 4, size replacing
  // width and height in the header. ImportBMP reads 8-, 24- and 32-bit files with 40-, 108- or
  // 124-byte info headers, uncompressed or with the standard BGRA bit fields, the rows where the
  // file header puts them, into software R8G8B8 (8 and 24 bits) or B8G8R8A8 (32 bits);
  // ImportBMPBody reads an info header and rows that follow it (size given: an icon entry of
  // that size, whose palette entry 0 is transparent and which makes B8G8R8A8). Anything else,
  // including pictures beyond ImageFileMaxSide or rows the File does not hold, leaves the
  // Image empty and answers false. The path forms work as those of PNG.
  Bool ExportBMP(File &f) const;
  Bool ExportBMP(const Str &name) const;
  Bool ExportBMPBody(File &f, Byte bytes_per_pixel, const VecI2 *size) const;
  Bool ImportBMP(File &f);
  Bool ImportBMP(const Str &name);
  Bool ImportBMPBody(File &f, const VecI2 *size);

  // Windows icons (ImageICO.cpp), at the File's current position. ExportICO writes one or two
  // 32-bit entries: pictures below 96 a side first as a bitmap body fitted into 48 x 48, then
  // as a PNG stream (of half the size when the bitmap already showed the whole picture, left
  // out below 16); larger pictures as a PNG stream followed by the 48 x 48 bitmap. False for an
  // empty Image or when no entry could be made or the File fails. ImportICO reads icons and
  // cursors: going through the entries, one wider or taller than the chosen one replaces it, as
  // does one of its size that is deeper or, as deep, holds more data; the choice is read as a
  // bitmap body (8, 24 or 32 bits) or a PNG stream, and the File is left behind the last
  // entry's data. A bad
  // directory, an entry reaching past the File, or an entry neither reader takes leaves the
  // Image empty and answers false. The path forms work as those of PNG.
  Bool ExportICO(File &f) const;
  Bool ExportICO(const Str &name) const;
  Bool ImportICO(File &f);
  Bool ImportICO(const Str &name);

  // Apple icon files (ImageICNS.cpp), written only, at the File's current position: the
  // picture made square at the power of two nearest its mean side (16 to 512; 64 becomes 128),
  // then halved twice while at least 16 a side; sizes above 64 as PNG streams, 64 (written at
  // 48), 32 and 16 as run-length coded colour channels with an alpha mask (IcnsRle.h). A size
  // whose conversion fails is left out. False for an empty Image, a failed resize of the
  // picture, no size written or a failed File. The path form works as that of PNG.
  Bool ExportICNS(File &f) const;
  Bool ExportICNS(const Str &name) const;

  // JPEG files through libjpeg-turbo (ImageJPG.cpp), at the File's current position. ExportJPG
  // takes the rows of B8G8R8A8/X8, R8G8B8A8/X8, R8G8B8, B8G8R8, L8, A8 and I8 as they are (a
  // fourth byte is dropped), any other type through an L8 (from I16) or R8G8B8 copy, a cube as
  // a strip of its faces. quality 0..1 maps to 1..100 (negative: 80); sub_sample 0 keeps full
  // chroma, 1 halves it across, anything else both ways (greyscale has none). False when the
  // Image is empty, a conversion, lock or the library fails, or the File fails. ImportJPG makes
  // a software L8 or R8G8B8 Image; a file cut short reads with its missing part filled in, and
  // the File is left right behind the data the decoder used. Other colour spaces (CMYK), a
  // picture beyond ImageFileMaxSide, an empty stream or a library error leave the Image empty
  // and answer false. The path forms work as those of PNG.
  Bool ExportJPG(File &f, Flt quality = -1, Int sub_sample = -1) const;
  Bool ExportJPG(const Str &name, Flt quality = -1, Int sub_sample = -1) const;
  Bool ImportJPG(File &f);
  Bool ImportJPG(const Str &name);

  // WebP files through libwebp (ImageWEBP.cpp), at the File's current position. ExportWEBP
  // encodes the rows of R8G8B8A8, R8G8B8, B8G8R8A8 and B8G8R8 as they are (any other type
  // through an R8G8B8A8 copy, a cube as a strip of its faces), a picture wider or taller than
  // 16383 refused: rgb_quality 0..1 as quality 0..100, negative or 1 lossless; alpha_quality
  // likewise, negative taking the colour quality. False when the Image is empty, a conversion,
  // lock or the library fails, or the File fails. ImportWEBP reads the RIFF container whole (its
  // declared size checked against the File's rest first; a File in memory decoded in place) into
  // a software R8G8B8A8 Image when the picture has alpha, else R8G8B8, and leaves the File
  // behind the container; another form type, a short File or a decoder error leave the Image
  // empty and answer false. The path forms work as those of PNG.
  Bool ExportWEBP(File &f, Flt rgb_quality = -1, Flt alpha_quality = -1) const;
  Bool ExportWEBP(const Str &name, Flt rgb_quality = -1, Flt alpha_quality = -1) const;
  Bool ImportWEBP(File &f);
  Bool ImportWEBP(const Str &name);

  // TIFF files through libtiff (ImageTIF.cpp), at the File's current position, which the TIFF's
  // offsets count from; afterwards the File stands behind the furthest byte read or written.
  // ExportTIF writes the type's channels as 8-bit samples (two channels as RGB, one as grey or,
  // for a type with alpha, its alpha; I16 as 16-bit grey), block types through an R8G8B8A8 copy,
  // a cube as a strip of its faces; compression above 0.5 writes LZW with horizontal
  // differencing, else uncompressed. False when the Image is empty, a conversion, lock or the
  // library fails, or the File fails. ImportTIF reads grey (L8, I16, I24, I32), RGB and RGBA of
  // 8-bit samples and 32-bit float samples (F32, F32_3, F32_4) straight into their type, every
  // other layout (bit depths, palettes, CMYK, 16-bit colour, signed samples, tiled compressed
  // files) through libtiff's RGBA raster into R8G8B8A8, then L8 or R8G8B8 for one or three
  // samples but palettes. A picture beyond ImageFileMaxSide, uncompressed samples the File
  // cannot hold, strips or tiles that do not hold the picture, or any library error leave the
  // Image empty and answer false. The path forms work as those of PNG.
  Bool ExportTIF(File &f, Flt compression = -1) const;
  Bool ExportTIF(const Str &name, Flt compression = -1) const;
  Bool ImportTIF(File &f);
  Bool ImportTIF(const Str &name);

  // The engine image file "GFX\0" (ImageFileWrite.cpp, ImageFileRead.cpp; layout in
  // ImageFileFormat.h). saveData writes the version-4 header and every level and face, rows in
  // the file's tight length (ETC2 and PVRTC pictures, which the engine cannot encode again, in
  // hwType; others through a software copy of their type where hwType differs); false for modes
  // above IMAGE_MODE_MEMORY, a failed copy or lock, or a failed File. save (File) puts the magic
  // first; save (path) writes "path@new" and renames it over path only when all of it was
  // written (FileReplace.h), so a failed save deletes only that sibling and keeps the previous
  // file; a read-only file at path is refused and kept.
  // loadData reads the version (0 to 4) and its header after the magic: with header_only the
  // header alone (the Image untouched on success); otherwise the Image is created (type_fallback:
  // B8G8R8A8 where the device lacks the format) and the levels are read, each straight into its
  // level when format and size agree, else converted in through injectMipMap. A header out of
  // range (ImageFileFormat.h) or whose body (in 64 bits) exceeds the bytes left is refused
  // before anything is made. Versions 3 and 4 leave out top levels: as many as D.imageLoadShrink
  // asks, then for device modes while the largest side exceeds D.maxTexSize, skipping them in
  // the file; a single level that is too large is read and resized. Any failure, a short body
  // included, leaves the Image empty (and header_only zeros) and answers false. load (File)
  // checks the magic; load (path) opens the file from the archives or the disk; loadOrExit stops
  // the program with "Can't load Image \"path\", possible reasons:" and four lines (in Polish
  // for a Polish user) where load fails.
  Bool save(File &f) const;
  Bool save(const Str &path) const;
  Bool saveData(File &f) const;
  Bool load(File &f);
  Bool load(const Str &path);
  Bool loadData(File &f, Bool type_fallback = true, ImageHeader *header_only = nullptr);
  // The level reading of loadData for a version-4 header the caller decoded: the header is
  // checked (ImageHeaderInRange) and its body against the bytes left before anything is made,
  // then the Image is created and the levels read as loadData reads them (top levels dropped
  // for the shrink hook and the device's largest texture). Failure leaves the Image empty.
  Bool loadLevels(File &f, const ImageHeader &header, Bool type_fallback = true);
  Image &loadOrExit(const Str &path);

  // The file front-end (ImageImport.cpp). Export picks the writer by the path's extension,
  // without regard to case: "gfx" (save), "bmp", "png" (compression_level), "jpg" (rgb_quality,
  // sub_sample), "webp" (rgb_quality, alpha_quality), "tga", "tif" and "tiff" (compression_level),
  // "ico", "icns"; "dds" goes to ExportDDS, which answers false; any other extension ("jpeg"
  // included) answers false too. ImportTry reads
  // an engine image file at the File's position, else tries the BMP, PNG, JPEG, WebP, TIFF, DDS,
  // PSD and ICO readers in that order (the position restored before each), then converts the
  // picture in place with copyTry (type, mode and mip_maps as there, -1 keeping what was read);
  // when no reader takes the data or the conversion fails the Image is empty and the answer
  // false. The path form opens the file (archives first) and, for the extension "tga", tries the
  // TGA reader from the file's start last; an empty path empties the Image and answers true.
  // Import stops the program with "Can't import image" (the path form adding the quoted path; in
  // Polish for a Polish user) where ImportTry fails.
  Bool Export(const Str &path, Flt rgb_quality = -1, Flt alpha_quality = -1, Flt compression_level = -1, Int sub_sample = -1) const;
  Bool ImportTry(File &f, Int type = -1, Int mode = -1, Int mip_maps = -1);
  Bool ImportTry(const Str &path, Int type = -1, Int mode = -1, Int mip_maps = -1);
  Image &Import(File &f, Int type = -1, Int mode = -1, Int mip_maps = -1);
  Image &Import(const Str &path, Int type = -1, Int mode = -1, Int mip_maps = -1);

  // Cube textures from six pictures, faces +X, -X, +Y, -Y, +Z, -Z (ImageCubeImport.cpp).
  // fromSixImages makes a cube whose side is the largest width or height among the pictures
  // (the nearest power of two with resize_to_pow2; NearestPow2, IntMath.h), in type (0 or less:
  // the first picture's type), with mip_maps levels; each picture is resized into its face with
  // filter (an empty one leaves its face as created) and the lower levels are rebuilt. False,
  // the Image empty, when the cube cannot be created or a picture cannot be written into its
  // face. ImportCubeTry imports each path as a software picture (ImportTry) and builds the cube
  // when at least one import succeeded; else the Image is empty and the answer false.
  // ImportCube stops the program with "Can't import images as Cube Texture \"a\", \"b\", ...\""
  // (in Polish for a Polish user) where ImportCubeTry fails.
  Bool fromSixImages(const Image &right, const Image &left, const Image &up, const Image &down, const Image &forward, const Image &back, Int type,
                     Int mip_maps, Bool resize_to_pow2, Int filter);
  Bool ImportCubeTry(const Str &right, const Str &left, const Str &up, const Str &down, const Str &forward, const Str &back, Int type, Int mip_maps,
                     Bool resize_to_pow2, Int filter);
  Image &ImportCube(const Str &right, const Str &left, const Str &up, const Str &down, const Str &forward, const Str &back, Int type, Int mip_maps,
                    Bool resize_to_pow2, Int filter);

  // Truevision TGA files (ImageTGA.cpp), at the File's current position. ExportTGA writes an
  // uncompressed top-down file (descriptor 0x20): image type 3 with one byte a pixel for
  // one-channel types, else type 2 with blue, green, red and, for types with alpha, alpha (block
  // types through a B8G8R8A8 copy, a cube as a strip of its faces); false, nothing written, for
  // an empty Image or a side above 65535, and false when a conversion, the lock or the File
  // fails. ImportTGA reads image types 1, 2, 3 and their run-length forms 9, 10, 11 (a run may
  // go on into the next row), 8-bit indexes into a map of 24-bit entries (an index past the map
  // gives transparent black), 8-bit grey, 15- and 16-bit 5-5-5 colour (the top bit ignored), 24
  // and 32 bits, bottom-up or top-down, right-to-left mirrored. type 0 or less takes the file's
  // own: R8G8B8 for mapped and 15- to 24-bit colour, L8 for 8 bits, I16, I24 or I32 for deeper
  // grey, B8G8R8A8 for 32-bit colour; a block type is read through B8G8R8A8 and converted.
  // mode 0 makes a 2-D texture, any other a software Image; mip_maps below 0 means one level.
  // Any other header, a picture beyond ImageFileMaxSide, a map or pixel data longer than the
  // File holds, or a failed creation, lock or conversion leave the Image empty and answer
  // false. The path forms work as those of PNG; ImportTry tries this reader only by extension.
  Bool ExportTGA(File &f) const;
  Bool ExportTGA(const Str &name) const;
  Bool ImportTGA(File &f, Int type, Int mode, Int mip_maps);
  Bool ImportTGA(File &f);
  Bool ImportTGA(const Str &name, Int type, Int mode, Int mip_maps);
  Bool ImportTGA(const Str &name);

  // Photoshop documents (ImagePSD.cpp), read only, at the File's current position: the merged
  // picture of a version-1 document of 1 to 56 channels, 8, 16 or 32 bits a sample, raw or
  // PackBits coded, into a software Image: grey and duotone as L8, I16 or I32 (samples raw,
  // 32-bit floats through a 1.75 gamma), RGB as R8G8B8 or, with a fourth channel, R8G8B8A8
  // (each sample's high byte; 32-bit floats through a 2.12 gamma, alpha linear), CMYK as
  // R8G8B8, Lab as R8G8B8 or, with exactly four channels, R8G8B8A8. A negative layer count
  // marks the fourth channel as the merged transparency: the colours are then un-matted from
  // white and fully transparent pixels take their neighbours' colours
  // (transparentToNeighbor). Any other version, mode or depth, non-zero reserved bytes, a
  // picture beyond ImageFileMaxSide, sections or pixel data the File does not hold, PackBits
  // rows that do not fill their channel, or a failed creation leave the Image empty and
  // answer false. The path form works as that of PNG.
  Bool ImportPSD(File &f);
  Bool ImportPSD(const Str &name);

  // DirectDraw Surface files (ImageDDS.cpp), read only, at the File's current position: one
  // 2-D picture of a 124-byte header (24 also taken) in DXT1 to DXT5 (BC1, BC2, BC3), the
  // float FourCCs 111 to 116 (F16, F16_2, F16_4, F32, F32_2, F32_4) or an uncompressed mask
  // layout (L8, L8A8, I16, B8G8R8A8, R8G8B8A8, R8G8B8, R8G8, R8, A8, the 4-4-4, 5-5-5, 5-6-5,
  // B8G8R8, B8G8R8X8, R8G8B8X8 and 10-10-10-2 layouts). Rows are the computed size (the
  // stored pitch is ignored); only level 0 is read and the others rebuilt. type 0 or less
  // keeps the file's format, and a type of 31 or more (the device-only layouts) becomes
  // R8G8B8A8; mode 0 (2-D texture) or 3 (software) as asked, else 0 for a block type and 3 for
  // others; mip_maps below 0 gives the full chain for a texture from a file of several levels,
  // else one level, 0 the full chain. A file of the asked format lands straight in an Image of
  // that format and mode (a BC file in a BC texture) when the device takes it; anything else
  // is read in software and converted with copyTry. Extended ("DX10"), cube and volume files,
  // other formats, sides of 0 or beyond ImageFileMaxSide, more levels than a full chain or
  // than the File holds (in 64 bits), a short File or a failed creation, lock or conversion
  // leave the Image empty and answer false. The path forms (the first with type, mode and
  // mip_maps -1) work as those of PNG.
  Bool ImportDDS(File &f, Int type, Int mode, Int mip_maps);
  Bool ImportDDS(const Str &name, Int type, Int mode, Int mip_maps);
  Bool ImportDDS(const Str &name);
  // The File form keeping what the file holds (type, mode and mip_maps -1).
  Bool ImportDDS(File &f);
  // DDS files are read only: always false, nothing written (Export's "dds" answer).
  Bool ExportDDS(const Str &name) const;

  // Pixel access. Every function here works on the locked level and face and takes no lock;
  // it decodes and encodes by hwType. A pixel is inside when data is not null and
  // 0 <= x < lockedSize.x, 0 <= y < lockedSize.y (and 0 <= z < lockedSize.z), so negative
  // coordinates are outside; outside, reads give zeros (decoded by the format) and writes store
  // nothing. Float values written to integer channels are rounded half away from zero and
  // clamped to the channel's range; a NaN stores 0.
  //
  // Raw pixels (ImagePixel.cpp): the pixel's bytePP bytes as a little-endian word; 0 and
  // nothing for block-compressed formats and pixels above 4 bytes.
  UInt pixel(Int x, Int y) const { return pixel3D(x, y, 0); }
  UInt pixel3D(Int x, Int y, Int z) const;
  void setPixel(Int x, Int y, UInt raw) { setPixel3D(x, y, 0, raw); }
  void setPixel3D(Int x, Int y, Int z, UInt raw);
  // One texel of a block-compressed level; (0, 0, 0, 0) outside, for the PVRTC and ETC formats
  // (which are read only after decompression) and for block formats whose texel decoder is not
  // there (BlockTexel.h).
  Color compressedColor(Int x, Int y) const { return compressedColor3D(x, y, 0); }
  Color compressedColor3D(Int x, Int y, Int z) const;
  // Software F32 images only: the float at (x, y) of level 0, bounded by size and nothing else.
  Flt pixelF32(Int x, Int y) const;
  void setPixelF32(Int x, Int y, Flt value);

  // 8-bit colours (ImageColor.cpp): block formats read through compressedColor and are never
  // written, high-precision formats go through colorF and setColorF, the others through the
  // raw pixel and PixelEncoding.h (so outside, formats without alpha read opaque black).
  Color color(Int x, Int y) const { return color3D(x, y, 0); }
  Color color3D(Int x, Int y, Int z) const;
  void setColor(Int x, Int y, const Color &c) { setColor3D(x, y, 0, c); }
  void setColor3D(Int x, Int y, Int z, const Color &c);

  // Float colours (ImageColorF.cpp). Reading: 8-bit channels n x 1/255; I16 u16 / 65535, I24
  // u24 / 16777215 and I32 u32 x 2^-32 as grey; L8, I8 grey with alpha 1; A8 black with its
  // alpha; half and float channels as stored, missing ones 0 and alpha 1; R10G10B10A2 fields /
  // 1023 and alpha / 3; block formats through compressedColor; the 4- and 5-bit packed formats,
  // the depth formats and NULL (0, 0, 0, 0). Writing: 8-bit channels round(v x 255) (A8 the
  // alpha, L8 and L8A8 the largest of r, g and b), I16, I24 and R10G10B10A2 likewise in their
  // ranges, I32 Saturate(r) x 2^32 + 0.5 in Flt (1 stores 4294967295), halves truncated, floats
  // unclamped; the packed 4- and 5-bit formats, block formats and depth formats are not written.
  Vec4 colorF(Int x, Int y) const { return colorF3D(x, y, 0); }
  Vec4 colorF3D(Int x, Int y, Int z) const;
  void setColorF(Int x, Int y, const Vec4 &c) { setColorF3D(x, y, 0, c); }
  void setColorF3D(Int x, Int y, Int z, const Vec4 &c);
  // One channel: the first channel of the format (red, or the grey or alpha of one-channel
  // formats; I24 and I32 divided in double precision). Writing stores the value into every
  // channel (alpha and the X bytes too); L8A8, the packed 16-bit and the block formats are not
  // written.
  Flt pixelF(Int x, Int y) const { return pixelF3D(x, y, 0); }
  Flt pixelF3D(Int x, Int y, Int z) const;
  void setPixelF(Int x, Int y, Flt value) { setPixelF3D(x, y, 0, value); }
  void setPixelF3D(Int x, Int y, Int z, Flt value);

  // Gathers (ImageGather.cpp): the grid of the x list times the y list (times the z list), all
  // inside the level, written z by z, row by row, x fastest; the values equal the per-pixel
  // reads (pixelF, color, colorF and their 3-D forms).
  void gatherF(Flt *out, const Int *x, Int xs, const Int *y, Int ys) const;
  void gatherColor(Color *out, const Int *x, Int xs, const Int *y, Int ys) const;
  void gatherColorF(Vec4 *out, const Int *x, Int xs, const Int *y, Int ys) const;
  void gatherColor3D(Color *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs) const;
  void gatherColorF3D(Vec4 *out, const Int *x, Int xs, const Int *y, Int ys, const Int *z, Int zs) const;

  // Point samplers (ImageSample.cpp, ImageSample3D.cpp) at fractional positions in pixels
  // (centres at whole numbers). Borders are clamped (clamp) or wrapped; a level whose width or
  // height (or depth, for volumes) is 0 gives zero without reading. With alpha_weight colours
  // count by their alpha, so transparent pixels do not darken visible ones; an all-transparent
  // footprint gives its plain weighted colour with alpha 0.
  // - Linear: the 2 x 2 pixels around the position, weighted 1 - f and f per axis.
  // - CatmullRom: 4 x 4, separable Catmull-Rom weights (Lerp4Weights).
  // - Mitchell and CatmullRomRadial: 4 x 4, weighted by the distance (below 2) with MitchellSq
  //   or CatmullRomSq and normalised by the weight sum.
  // - Sinc: 6 x 6, separable SincWindowed, divided by the product of the two weight sums.
  // - SincRadial: 6 x 6, weighted by the distance (below 3) with SincWindowedSq, normalised.
  Vec4 colorFLinear(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Vec4 colorFCatmullRom(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Vec4 colorFMitchell(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Vec4 colorFCatmullRomRadial(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Vec4 colorFSinc(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Vec4 colorFSincRadial(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const;
  Flt pixelFLinear(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFCatmullRom(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFMitchell(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFCatmullRomRadial(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFSinc(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFSincRadial(Flt x, Flt y, Bool clamp = true) const;
  // The 6 x 6 distance-weighted sample under the name the terrain and editor code use.
  Vec4 colorF6x6(Flt x, Flt y, Bool clamp = true, Bool alpha_weight = false) const {
    return colorFSincRadial(x, y, clamp, alpha_weight);
  }
  Flt pixelF6x6(Flt x, Flt y, Bool clamp = true) const { return pixelFSincRadial(x, y, clamp); }
  // Volumes, without alpha weighting: trilinear; tricubic Catmull-Rom (the four slices
  // combined with Lerp4); separable windowed sinc over 6 x 6 x 6.
  Vec4 colorF3DLinear(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Vec4 colorF3DCatmullRom(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Vec4 colorF3DSinc(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelF3DLinear(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelF3DCatmullRom(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelF3DSinc(Flt x, Flt y, Flt z, Bool clamp = true) const;

  // Area samplers (ImageAreaSample.cpp), for shrinking: the kernel stretched over the
  // footprint size (source pixels one destination pixel covers per axis, finite) where it is
  // above 1, every pixel within its radius read with colorF; (0, 0, 0, 0) for a level of width
  // or height 0. Radii per axis: max(2 x size, 2) for the Catmull-Rom and Mitchell kernels,
  // max(3 x size, 3) for the sinc ones, max(0.85 x size, 1) for the linear tent.
  Vec4 areaColorFLinear(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;
  Vec4 areaColorFCatmullRom(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;
  Vec4 areaColorFMitchell(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;
  Vec4 areaColorFCatmullRomRadial(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;
  Vec4 areaColorFSinc(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;
  Vec4 areaColorFSincRadial(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const;

  // Drawing in screen units through the immediate layer (ImageDraw.cpp; main thread only), each
  // call one batch it ends itself. A rectangle's corners map to the picture's corners (top-left
  // to texture (0, 0)); on a partial image the texture coordinates are scaled by partialFraction.
  // The coloured forms set the layer's two colours and draw with the colour technique. tex_rect
  // is a part in texture coordinates of the picture (0..1 over it); the Vertical forms turn the
  // picture a quarter turn counter-clockwise. drawRotate puts the pivot (a fraction of size from
  // the top-left corner, (0.5, 0.5) when null) at pos and turns about it by angle radians
  // counter-clockwise.
  void draw(const Rect &rect) const;
  void drawColor2(const Color &color, const Color &color2, const Rect &rect) const;
  void drawPart(const Rect &screen_rect, const Rect &tex_rect) const;
  void drawPart(const Color &color, const Color &color2, const Rect &screen_rect, const Rect &tex_rect) const;
  void drawPartVertical(const Rect &screen_rect, const Rect &tex_rect) const;
  void drawPartVertical(const Color &color, const Color &color2, const Rect &screen_rect, const Rect &tex_rect) const;
  void drawVertical(const Rect &rect) const;
  void drawVertical(const Color &color, const Color &color2, const Rect &rect) const;
  void drawRotate(const Vec2 &pos, const Vec2 &size, Flt angle, const Vec2 *pivot) const;
  void drawRotate(const Color &color, const Color &color2, const Vec2 &pos, const Vec2 &size, Flt angle, const Vec2 *pivot) const;
  // draw (or drawColor2), except that a destination larger than the picture in pixels of the
  // bound target (Renderer.screenToPixelSize, rounded) is drawn with the high-quality
  // magnification technique ("DrawTexHQ", "DrawTexHQC") with "ImgSize" set from the hardware size.
  void drawFilter(const Rect &rect) const;
  void drawFilter(const Color &color, const Color &color2, const Rect &rect) const;
  // The picture over the whole screen (-D.w..D.w, -D.h..D.h) at its own aspect, placed with
  // FitRect's fit_mode; drawFilter when filter is not 0 (the plain form with white and no
  // added colour), else draw.
  void drawFs(Int fit_mode, Int filter) const;
  void drawFs(const Color &color, const Color &color2, Int fit_mode, Int filter) const;
  // The picture repeated over rect with wrapping: one repetition 1/scale screen units wide, at
  // the picture's aspect (the partial scale is not applied).
  void drawTile(const Rect &rect, Flt scale) const;
  void drawTile(const Color &color, const Color &color2, const Rect &rect, Flt scale) const;
  // The picture in rect with the mask picture (shader image "Col1") placed in mask_rect,
  // technique "DrawMask", only over their overlap; nothing at all when they do not even touch.
  void drawMask(const Color &color, const Color &color2, const Rect &rect, const Image &mask, const Rect &mask_rect) const;
  // The picture as a 3x3 grid over rect (ImageDrawGrid.cpp): corners of border screen units
  // (clamped to half the rectangle, signed as its extent) taking tex_border of the picture,
  // stretched edges and centre; Frame leaves the centre out, Vertical turns the picture a
  // quarter turn.
  void draw3x3(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const;
  void draw3x3Frame(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const;
  void draw3x3Vertical(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const;
  // A band thickness wide along the inside of rect, the picture's height across it and its width
  // repeated along it (u wraps, v clamps); u scaled by tex_scale and moved by tex_offset. continuous:
  // one closed strip with u running clockwise around from the top-left corner; else four sides.
  void drawFrame(const Rect &rect, Flt thickness, Flt tex_scale, Flt tex_offset, Bool continuous) const;
  void drawFrame(const Color &color, const Color &color2, const Rect &rect, Flt thickness, Flt tex_scale, Flt tex_offset,
                 Bool continuous) const;
  // Face 0-5 (+X, -X, +Y, -Y, +Z, -Z; others draw nothing) of this cube picture flat over rect
  // (shader image "Rfl", technique "DrawCubeFace"), faces laid out as a Direct3D cube's.
  void drawCubeFace(const Color &color, const Color &color2, const Rect &rect, Int face) const;
  // The picture as a billboard of size at pos: "PixSize" = the partial scale, blend mode
  // alpha_mode (left set), four vertices carrying param in their fourth half float.
  void drawBillboard(const Color &color, Flt size, Flt param, const Vec &pos, Int alpha_mode) const;
  // This volume picture ray-marched inside box over the scene (renderer/ImageDrawVolume.cpp):
  // its value (red) blends color0 to color1 and absorbs by density (clamped to [2e-4, 0.9998])
  // times density_scale, with samples clamped to 2..512 and samples_max to samples..512.
  // Nothing without the renderer's linear depth or the volume techniques, or outside the view.
  void drawVolume(const Color &color0, const Color &color1, const OBox &box, Flt density, Flt density_scale, Int samples,
                  Int samples_max) const;

  friend void Swap(Image &a, Image &b);

 private:
  // Sets the fields of an Image made for (w, h, d, type, mode) from the description of what
  // was made (the device object, null for software images); sizes and type 0 or less are
  // taken from the description.
  void setUp(const ImageHwDesc &desc, ImageHw *object, Int w, Int h, Int d, Int type, Int mode);
  void clearLock();
  // partial and partialFraction from size and hwSize.
  void setPartialFraction();
  // The first byte of pixel (x, y, z) of the locked level, or null when it is outside.
  Byte *pixelAddress(Int x, Int y, Int z) const;
  Bool lockRenderTarget(Int lock_mode);
  // Creates the Image for a file header read by loadData (levels dropped as loadData says) and
  // reads the file's levels into it (ImageFileRead.cpp).
  Bool readLevels(File &f, const ImageFileHeader &file, Bool type_fallback);

  Byte mip_maps_ = 0, samples_ = 0, locked_mip_ = 0, locked_face_ = 0, lock_mode_ = 0, byte_pp_ = 0;
  Bool partial_ = false;
  Int lock_count_ = 0;
  UInt pitch_ = 0;
  Int pitch2_ = 0;
  VecI size_{0, 0, 0}, hw_size_{0, 0, 0}, locked_size_{0, 0, 0};
  Vec partial_fraction_{0, 0, 0};
  Byte *data_ = nullptr;
  ImageHw *hw_ = nullptr;
  IMAGE_TYPE type_ = IMAGE_NONE, hw_type_ = IMAGE_NONE;
  IMAGE_MODE mode_ = IMAGE_MODE_TEXTURE;
};

// The pixel rectangles of src and dest that show the part of the render target screen_rect
// covers (Display::screenToUV): edges rounded on whole pixels of the smaller Image per axis
// (hwSize), scaled in integers to the larger one.
void ImageFitRects(const Image &src, const Image &dest, RectI &src_rect, RectI &dest_rect, const Rect &screen_rect);

// Copies whole levels without decoding: dest's levels (every face) from src's levels of the
// same size, row by row; false when the hwTypes differ, dest is larger on any axis, no source
// level has dest's size, or the source has too few levels below it.
Bool ImageCopyLevels(const Image &src, Image &dest);

// Exchanges every field of two Images (the record exchange by which operations hand over a
// result). Neither may be locked by another thread.
void Swap(Image &a, Image &b);
}  // namespace XN
