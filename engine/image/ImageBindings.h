#pragma once
// What deleting a device Image must tell the graphics layer, which owns the shader image
// bindings and the per-stage texture cache. The graphics layer sets these once at start-up;
// while a hook is null there is nothing of that kind to tell (no bindings exist yet).
//
// Image::del calls detachShaderImages for every created Image, whatever its mode and whether a
// device is installed (every binding that points to it becomes null; the hook holds the binding
// map's lock while it walks it, last element first), then, while a device is installed,
// unbindTexture with the device object of an Image that holds one, before the object is released.
// The graphics layer takes its hooks back before its binding map is destroyed at exit.
namespace XN {
class Image;
struct ImageHw;

struct ImageBindings {
  void (*detachShaderImages)(const Image &image) = nullptr;
  void (*unbindTexture)(const ImageHw *texture) = nullptr;
};
inline constinit ImageBindings ImageBindingHooks;
}  // namespace XN
