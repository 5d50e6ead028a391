/*
 * Saves the frame to an image file: screenShots() finds an unused name and passes it to
 * screenShot(), which creates the folders, captures under the display's lock and exports. A failed
 * capture, conversion or export gives false.
 */
#include "file/FileChange.h"
#include "file/FileInfo.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "string/PathFolders.h"
#include "string/Str.h"

namespace XN {
Bool RendererClass::screenShot(const Str &name, Bool alpha) {
  // The folders of the path: everything before its last separator.
  Int folder = -1;
  for (Int i = 0; i < name.length(); i++)
    if (PathSeparator(name[i])) folder = i;
  // For "shots/a/1.png" folder is 7 and "shots/a" is created. A name with no separator, or one
  // only at index 0, needs no folder.
  if (folder > 0) CreateFolders(Str(name).clip(folder));
  Image image;
  SyncLocker locker(D.lock);
  if (alpha) {
    if (!capture(image, -1, -1, -1, -1, -1, true)) return false;
  } else {
    if (!image.capture(mainColor)) return false;
    if (ImageTypeRow(image.type()).a && !image.copyTry(image, -1, -1, -1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1)) return false;
  }
  return image.Export(name);
}

Bool RendererClass::screenShots(const Str &name, const Str &ext, Bool alpha) {
  Str free = FreeFileName(name, ext);
  return free.length() && screenShot(free, alpha);
}
}  // namespace XN
