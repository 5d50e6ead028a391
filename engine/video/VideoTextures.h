#pragma once
// The video textures: one image per video created with texture on, into which that video draws
// every picture it shows (VideoTextureDraw: a B8G8R8A8 render target of the picture's size, the
// colours converted on the GPU by the "YUV" technique), so a frame can serve as an ordinary
// texture (Video::getTexture).
//
// Render targets are what a device reset may not keep: VideoTexturesLost turns each one into an
// ordinary texture of its size and type holding its pixels, VideoTexturesReset makes it a render
// target again holding them (one whose target cannot be made stays the texture until the next
// picture tries again). The GL display calls both around its reset (graphics/
// DisplayTextureCalls.h, installed here); tests may call them directly.
//
// Main thread (the display's thread).
#include "base/Types.h"

namespace XN {
class Image;
class Video;

// A new empty entry; its address holds until VideoTextureRemove.
Image &VideoTextureAdd();
// Deletes the entry's image and removes it; nothing for null or an image not in the list.
void VideoTextureRemove(Image *texture);
// Entries in the list.
Int VideoTexturesCount();

void VideoTexturesLost();
void VideoTexturesReset();

// video's picture drawn over the whole of texture, made a w x h B8G8R8A8 render target of one
// level first when it is not one of that size, under the display lock, with blending off and the
// renderer's bound targets kept. False, drawing nothing, when the target cannot be made.
Bool VideoTextureDraw(const Video &video, Image &texture, Int w, Int h);
}  // namespace XN
