#pragma once
// Biovision motion capture files (".bvh"): a hierarchy of nested joints ("ROOT", "JOINT",
// "End Site") with their offsets and channels, then a motion part of per-frame channel values.
//
// Each joint becomes a bone at its accumulated offset, pointing at the average position of its
// child joints, or at its end site, with the length of that distance (at least 0.02); a leaf
// without an end site keeps the direction (0, 0, 1), the perpendicular (0, 1, 0) and the default
// length. Each joint with channels gets a key set of the same name: per frame a position key
// when it has position channels (the values as read, not added to the offset) and an
// orientation key when it has rotation channels (degrees, composed in the order listed, so
// "Zrotation Xrotation Yrotation" applies y first), relative to the parent bone. Values are read
// as one stream of numbers, whatever lines they are on. Key times are frame × frame time (fps
// = 1 / frame time). Skeleton and animation are then mirrored in x (x negated); the skeleton is
// ordered parents first, classified and given bone shapes, the animation takes the skeleton's
// bone names and classification. Keywords match in any letter case; other words are passed over.
//
// A file without "ROOT" gives an empty skeleton; without "MOTION", or with 0 frames, an empty
// animation. Bad data: the frame count is bounded by the values the file holds (only the frames
// the words that follow fill are made), so a huge count takes no more room than the rest of
// the file could fill; unbalanced braces end blocks at the end of the file; a channel count
// larger than the names that follow takes the names up to the next brace. A second "ROOT", or
// more than 254 joints, make the import false. False (also when the file cannot be opened)
// leaves the skeleton empty and the animation with fps 0, no name and no keys. Nothing is
// reported.
#include "base/Types.h"

namespace XN {
struct ImportAnimation;
struct Skeleton;
class Str;

Bool ImportBVH(const Str &name, Skeleton *skeleton, ImportAnimation *animation);
}  // namespace XN
