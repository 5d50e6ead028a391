#pragma once
// A fake world editor for the link client's tests and real runs: it listens on [::1] at one of
// the world editor's ports (65535 down to 65408), speaks the greeting, handshake and commands of
// the link through support/LinkWire.h (no code of the engine's Connection or EditorInterface),
// answers from its settings and records every command it receives. The images of commands 27
// and 33 are decoded with the engine's image reader.
//
// It serves one connection at a time on its own thread, until stop. A script makes it misbehave
// in one way (below), so the client's handling of each fault can be tested.
//
// With a transcript folder it also writes there "transcript.txt" (one line per handshake and
// command; for command 33 also its material list in hexadecimal) and the images of commands 27
// and 33 as engine image files "<n>-<command>-<what>.gfx".
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "image/Image.h"
#include "platform/UID.h"
#include "support/LinkWire.h"

namespace XNTest {
enum class PeerScript {
  NORMAL,           // answers every command
  VERSION_20,       // answers the handshake with version 20
  REFUSED,          // its greeting refuses the connection
  BAD_MAGIC,        // its greeting has the magic "XNNX"
  KEY_31,           // its greeting carries 31 key bytes
  KEY_33,           // and 33
  SLOW_BYTES,       // sends each reply byte by byte with pauses
  EMPTY_FIRST,      // sends a zero-length message before each reply
  WRONG_ECHO,       // starts each reply with the command byte + 1
  CLOSE_MID_REPLY,  // closes the connection half way through the first reply
  NOT_OK,           // answers command 5 with ok 0
  NEVER_READS,      // completes the handshake, then never reads again
};
// The script of a name ("normal", "version-20", "refused", "bad-magic", "key-31", "key-33",
// "slow-bytes", "empty-first", "wrong-echo", "close-mid-reply", "not-ok", "never-reads").
bool PeerScriptFromName(const std::string &name, PeerScript &script);

struct FakeElement {
  uint8_t type = 0, removed = 0, flag = 0;
  XN::UID id{}, parent{};
  std::string name, text;
};

// One command as received, with its request decoded.
struct FakeCommand {
  uint8_t command = 0;
  WireBytes body;        // the request after the command byte
  bool complete = true;  // the request held all its fields, images included
  XN::UID world{}, material{}, parent{};
  int32_t x = 0, y = 0;
  uint8_t type = 0;
  std::string name;
  bool hasColours = false;
  std::shared_ptr<XN::Image> heights, index, weights, colours;
  std::vector<XN::UID> materials;  // in index order
};

struct FakeWorldEditorSettings {
  int port = 65535;  // the first port tried; when it is taken, the next lower ones of the range
  PeerScript script = PeerScript::NORMAL;
  int pauseMs = 20;  // between the bytes of SLOW_BYTES
  int handshakeDelayMs = 0;  // how long the handshake's answer waits
  std::string dataPath = "/fake/project/Data/";
  std::vector<FakeElement> elements;  // sent in this order
  XN::UID world{};
  int32_t areaResolution = 128;
  std::string transcriptFolder;  // empty: none written
  int closeAfterAreas = 0;  // closes the connection after answering this many commands 27 and 33 (0: never)
};

class FakeWorldEditor {
 public:
  static constexpr int PORT_LOW = 65408, PORT_HIGH = 65535;
  static constexpr int WAIT_MS = 20000;  // the longest wait for the client

  FakeWorldEditor() = default;
  ~FakeWorldEditor() { stop(); }
  FakeWorldEditor(const FakeWorldEditor &) = delete;
  FakeWorldEditor &operator=(const FakeWorldEditor &) = delete;

  // Binds the first free port from settings.port down to PORT_LOW and starts serving. False
  // with error set when none can be bound (IPv6 loopback missing, all taken).
  bool start(const FakeWorldEditorSettings &settings, std::string &error);
  // Ends serving: the connection is closed, the thread joined.
  void stop();
  int port() const { return port_; }

  // The plain bytes (size prefix, then body) of the first handshake message received.
  WireBytes handshakeFrame() const;
  std::vector<FakeCommand> commands() const;
  int connections() const { return connections_; }
  // Waits up to WAIT_MS until count commands were received.
  bool waitCommands(size_t count) const;

 private:
  void serve();
  void session(LinkEnd &end);
  bool waitReadable(LinkEnd &end) const;
  bool reply(LinkEnd &end, uint8_t command, const WireBytes &payload);
  WireBytes answer(FakeCommand &c);
  void record(FakeCommand &&c);
  void writeTranscript(const std::string &line) const;

  FakeWorldEditorSettings settings_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  uint32_t next_id_ = 0;
  int areas_ = 0;  // commands 27 and 33 answered
  mutable std::mutex mutex_;
  WireBytes handshake_;
  std::vector<FakeCommand> commands_;
};
}  // namespace XNTest
