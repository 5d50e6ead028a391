// The fake world editor as a program, for runs of the real editor against it: it serves on
// [::1] until SIGINT or SIGTERM and prints the port it took ("listening on [::1]:PORT").
//
//   xn_fake_world_editor [--port P] [--script NAME] [--data-path TEXT] [--elements FILE]
//                        [--world HEX] [--resolution N] [--transcript FOLDER]
//                        [--close-after-areas N] [--terrain-materials N]
//
// --port: the first port tried (65535 by default; lower ones of 65408-65535 when it is taken).
// --script: normal, version-20, refused, bad-magic, key-31, key-33, slow-bytes, empty-first,
//   wrong-echo, close-mid-reply, not-ok, never-reads.
// --elements: one element a line, tab-separated: type, removed, flag, id, parent id (32
//   hexadecimal digits each, or 0 for none), name, text; empty lines and lines starting with
//   '#' are skipped.
// --world: the open world's id (32 hexadecimal digits); none by default.
// --transcript: the folder for transcript.txt and the images of commands 27 and 33.
// --close-after-areas: the connection is closed after answering N areas (commands 27 and 33).
// --terrain-materials: N material elements "TerrainMat 1" ... "TerrainMat N" (type 10, ids
//   1..N in word 0 and C0DE in word 3) added to the element list, each saved as a material
//   file of its own colour (no texture) under its id's file name in the data path, which must
//   be a folder given before it.
// Exit status 0 after a signal, 2 for bad options, 1 when no port could be bound.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "math/Vec4.h"
#include "mesh/Material.h"
#include "string/Str.h"
#include "support/FakeWorldEditor.h"

using namespace XNTest;

namespace {
bool ReadId(const std::string &text, XN::UID &id) {
  if (text == "0") return id.zero(), true;
  return id.fromHex(XN::Str(text.c_str()));
}

bool ReadElements(const std::string &path, std::vector<FakeElement> &elements) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> field;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, '\t');) field.push_back(f);
    if (field.size() < 6) return false;
    FakeElement e;
    e.type = uint8_t(std::stoi(field[0]));
    e.removed = uint8_t(std::stoi(field[1]));
    e.flag = uint8_t(std::stoi(field[2]));
    if (!ReadId(field[3], e.id) || !ReadId(field[4], e.parent)) return false;
    e.name = field[5];
    if (field.size() > 6) e.text = field[6];
    elements.push_back(e);
  }
  return true;
}

// Saves n colour-only materials in the data path and lists them as "TerrainMat k".
bool MakeTerrainMaterials(int n, FakeWorldEditorSettings &settings) {
  for (int k = 1; k <= n; k++) {
    FakeElement e;
    e.type = 10;
    e.id.i[0] = uint32_t(k);
    e.id.i[3] = 0xC0DE;
    e.name = "TerrainMat " + std::to_string(k);
    XN::Material m;
    m.color = XN::Vec4(float(k % 2), float((k / 2) % 2), float(k % 3) / 2, 1);
    XN::Char name[XN::UID::FileNameLength + 1];
    e.id.fileName(name);
    if (!m.save(XN::Str(settings.dataPath.c_str()) + name)) return false;
    settings.elements.push_back(e);
  }
  return true;
}

int Usage(const char *why) {
  std::fprintf(stderr, "xn_fake_world_editor: %s\n", why);
  return 2;
}
}  // namespace

int main(int argc, char **argv) {
  FakeWorldEditorSettings settings;
  for (int i = 1; i < argc; i++) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage(("no value after " + option).c_str());
    const std::string value = argv[++i];
    try {
      if (option == "--port") settings.port = std::stoi(value);
      else if (option == "--script") {
        if (!PeerScriptFromName(value, settings.script)) return Usage(("unknown script " + value).c_str());
      } else if (option == "--data-path") settings.dataPath = value;
      else if (option == "--elements") {
        if (!ReadElements(value, settings.elements)) return Usage(("cannot read the element list " + value).c_str());
      } else if (option == "--world") {
        if (!ReadId(value, settings.world)) return Usage(("bad world id " + value).c_str());
      } else if (option == "--resolution") settings.areaResolution = std::stoi(value);
      else if (option == "--transcript") settings.transcriptFolder = value;
      else if (option == "--close-after-areas") settings.closeAfterAreas = std::stoi(value);
      else if (option == "--terrain-materials") {
        if (settings.dataPath.empty() || settings.dataPath.back() != '/') return Usage("--terrain-materials needs a --data-path folder ending in '/' first");
        if (!MakeTerrainMaterials(std::stoi(value), settings)) return Usage("cannot save the terrain materials");
      }
      else return Usage(("unknown option " + option).c_str());
    } catch (const std::exception &) {
      return Usage(("bad value for " + option).c_str());
    }
  }
  if (settings.port < FakeWorldEditor::PORT_LOW || settings.port > FakeWorldEditor::PORT_HIGH)
    return Usage("the port must be 65408-65535");
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the serving thread starts
  FakeWorldEditor peer;
  std::string error;
  if (!peer.start(settings, error)) {
    std::fprintf(stderr, "xn_fake_world_editor: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on [::1]:%d\n", peer.port());
  std::fflush(stdout);
  int signal;
  sigwait(&signals, &signal);
  peer.stop();
  return 0;
}
