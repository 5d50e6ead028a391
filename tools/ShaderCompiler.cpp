// The shader compiler tool, run by the build: builds every shader file of the engine from its
// technique manifest (tools/Shaders/*.tech) into the data folder's "Shader/GL/", compiling and
// linking each program on a surfaceless EGL context (Mesa's llvmpipe in the build).
//
//   xn_shader_compiler OUTPUT_FOLDER PLACEHOLDER_LIST MANIFEST...
//
// Each manifest "Name.tech" gives the file OUTPUT_FOLDER/Name. The names of the techniques the
// manifests mark as placeholders are written to PLACEHOLDER_LIST, one line per file that has
// some (empty when none has; the build prints the lists). Exit status 0 on success; 1 with the
// compiler's messages on stderr when a file does not build.
#include <chrono>
#include <cstdio>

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
    if (FILE *list = std::fopen(argv[2], "wb")) {
      std::fputs(placeholder_text.c_str(), list);
      std::fclose(list);
    }
    ShaderDeviceUse(nullptr);
  }
  GlStop();
  context.del();
  return status;
}
