// The shader compiler tool, run by the build: builds every shader file of the engine from its
// technique manifest (tools/Shaders/*.tech) into the data folder's "Shader/GL/", compiling and
// linking each program on a surfaceless EGL context (Mesa's llvmpipe in the build).
//
//   xn_shader_compiler OUTPUT_FOLDER PLACEHOLDER_LIST MANIFEST...
//
// Each manifest "Name.tech" gives the file OUTPUT_FOLDER/Name. The names of the techniques the
// manifests mark as placeholders are written to PLACEHOLDER_LIST, one line per file that has
// some (empty when none has; the build prints the lists). Every file is written through a
// sibling renamed over it (FileReplace.h). Exit status 0 on success; 1 with the compiler's
// messages on stderr when a file does not build or the list cannot be written.
#include <chrono>
#include <cstdio>

#include "file/FileReplace.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "gl/GlStart.h"
#include "graphics/Display.h"
#include "platform/PathSplit.h"
#include "shader/ShaderCompile.h"
#include "string/Utf8.h"

using namespace XN;

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: xn_shader_compiler OUTPUT_FOLDER PLACEHOLDER_LIST MANIFEST...\n");
    return 2;
  }
  EglSurfacelessContext context;
  if (!context.create()) {
    std::fprintf(stderr, "xn_shader_compiler: no GL context: %s\n", context.error());
    return 1;
  }
  GlStart(context);
  Int status = 0;
  {
    GlImageDevice images;
    GlShaderDevice shaders(images);
    ShaderDeviceUse(&shaders);
    Str folder = FromUTF8(argv[1]);
    folder.tailSlash(true);
    std::string placeholder_text;
    auto start = std::chrono::steady_clock::now();
    for (int i = 3; i < argc && !status; i++) {
      Str src = FromUTF8(argv[i]), name = PathNoExtension(PathBaseName(src));
      Str messages;
      Memc<Str8> placeholders;
      auto file_start = std::chrono::steady_clock::now();
      if (!ShaderCompile(src, folder + name, SM_GL, {}, &messages, &placeholders)) {
        std::fprintf(stderr, "xn_shader_compiler: %s does not build:\n%s\n", argv[i], static_cast<CChar8 *>(UTF8(messages)));
        status = 1;
      }
      std::printf("xn_shader_compiler: \"%s\" in %.2f s\n", static_cast<CChar8 *>(UTF8(name)),
                  std::chrono::duration<Dbl>(std::chrono::steady_clock::now() - file_start).count());
      if (placeholders.elms()) {
        placeholder_text += std::string("Placeholder techniques in \"") + static_cast<CChar8 *>(UTF8(name)) + "\" (" + std::to_string(placeholders.elms()) + "):";
        for (const Str8 &p : placeholders) placeholder_text += std::string(" ") + static_cast<CChar8 *>(p);
        placeholder_text += "\n";
      }
    }
    Dbl seconds = std::chrono::duration<Dbl>(std::chrono::steady_clock::now() - start).count();
    std::printf("xn_shader_compiler: %d shader files in %.2f s\n", argc - 3, seconds);
    if (!SaveFile(FromUTF8(argv[2]), [&](File &f) { return f.put(placeholder_text.data(), Int(placeholder_text.size())); })) {
      std::fprintf(stderr, "xn_shader_compiler: can't write \"%s\"\n", argv[2]);
      status = 1;
    }
    ShaderDeviceUse(nullptr);
  }
  GlStop();
  context.del();
  return status;
}
