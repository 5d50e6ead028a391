/*
 * Plays the editor's side of the link on a loopback socket, so a client can be run against
 * scripted replies. A successful start binds a port and runs the accept loop on its own thread,
 * which takes one connection at a time through greeting, key agreement, handshake and then a loop
 * of decode, answer, record and reply. The command list and the handshake bytes are shared with
 * the test's thread under the mutex. The settings are read without it, because start writes them
 * only after stop has joined the previous thread.
 */
#include "support/FakeWorldEditor.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>

#include "file/File.h"
#include "string/Str.h"

namespace XNTest {
namespace {
const char *const INTERFACE_NAME = "Orvane Editor Network Interface";
constexpr uint32_t INTERFACE_VERSION = 21;
constexpr int POLL_MS = 20;  // how often a waiting peer looks at its stop flag

const struct {
  const char *name;
  PeerScript script;
} SCRIPT_NAMES[] = {
    {"normal", PeerScript::NORMAL},         {"version-20", PeerScript::VERSION_20},
    {"refused", PeerScript::REFUSED},       {"bad-magic", PeerScript::BAD_MAGIC},
    {"key-31", PeerScript::KEY_31},         {"key-33", PeerScript::KEY_33},
    {"slow-bytes", PeerScript::SLOW_BYTES}, {"empty-first", PeerScript::EMPTY_FIRST},
    {"wrong-echo", PeerScript::WRONG_ECHO}, {"close-mid-reply", PeerScript::CLOSE_MID_REPLY},
    {"not-ok", PeerScript::NOT_OK},         {"never-reads", PeerScript::NEVER_READS},
};

// Two upper-case digits a byte, high half first: 0x2A gives "2A".
std::string Hex(const void *data, size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < n; i++) {
    const uint8_t b = static_cast<const uint8_t *>(data)[i];
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

XN::UID TakeUID(WireReader &r) {
  XN::UID id{};
  r.raw(&id, 16);
  return id;
}

// An engine image file at the reader's position, decoded by the engine; null (and the reader at
// its end) when it is not one.
std::shared_ptr<XN::Image> TakeImage(WireReader &r) {
  // The image carries no length of its own here: the file is opened over all the bytes left, and
  // the position the loader stops at tells where the next field begins.
  XN::File f(r.data + r.at, int(r.left()));
  auto image = std::make_shared<XN::Image>();
  if (!image->load(f)) {
    // Skipping to the end stops later fields from being read out of the middle of a broken image,
    // and ok = false makes Decode mark the command incomplete.
    r.at = r.size;
    r.ok = false;
    return nullptr;
  }
  r.at += size_t(f.pos());
  return image;
}

// The request of c decoded into its fields.
void Decode(FakeCommand &c) {
  WireReader r(c.body);
  switch (c.command) {
    case 12:
      c.type = r.byte();
      c.name = r.str();
      c.parent = TakeUID(r);
      break;
    case 22: c.world = TakeUID(r); break;
    case 27:
      c.world = TakeUID(r);
      c.x = r.varInt();
      c.y = r.varInt();
      c.material = TakeUID(r);
      c.heights = TakeImage(r);
      break;
    case 33: {
      c.world = TakeUID(r);
      c.x = r.varInt();
      c.y = r.varInt();
      // The flag comes early in the request, but the colour image it announces comes last, after
      // the material list.
      c.hasColours = r.byte() == 1;
      c.heights = TakeImage(r);
      const bool map_version = r.varUInt() == 0;
      c.index = TakeImage(r);
      c.weights = TakeImage(r);
      const bool list_version = r.varUInt() == 0;
      const uint32_t count = r.varUInt();
      // A count the remaining bytes cannot hold is refused before the loop: with 40 bytes left at
      // most 2 ids of 16 bytes fit, so a count of 3 fails.
      if (!map_version || !list_version || count > r.left() / 16) r.ok = false;
      for (uint32_t i = 0; i < count && r.ok; i++) c.materials.push_back(TakeUID(r));
      if (c.hasColours) c.colours = TakeImage(r);
      break;
    }
    default: break;
  }
  // Bytes left over count as a fault too, so a request longer than its fields is incomplete.
  // Commands without a case above are complete only when their request is empty.
  c.complete = r.ok && r.left() == 0;
}

void PutElement(WireBytes &out, const FakeElement &e) {
  out.push_back(e.type);
  out.push_back(e.removed);
  out.push_back(e.flag);
  WireRaw(out, &e.id, 16);
  WireRaw(out, &e.parent, 16);
  WireStr(out, e.name);
  WireStr(out, e.text);
}
}  // namespace

// Names must match exactly; for an unknown one script keeps its value.
bool PeerScriptFromName(const std::string &name, PeerScript &script) {
  for (const auto &s : SCRIPT_NAMES)
    if (name == s.name) return script = s.script, true;
  return false;
}

bool FakeWorldEditor::start(const FakeWorldEditorSettings &settings, std::string &error) {
  stop();
  settings_ = settings;
  stop_ = false;
  areas_ = 0;
  // Goes down one port at a time until bind and listen both succeed: with 65535 taken, 65534 is
  // next. Each failure overwrites error, so after a full run of failures it tells of the lowest
  // port tried.
  for (int port = settings.port; port >= PORT_LOW && listener_ < 0; port--) {
    const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);  // past connections' TIME_WAIT
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_loopback;
    a.sin6_port = htons(uint16_t(port));
    if (!bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) && !listen(fd, 16)) {
      listener_ = fd;
      port_ = port;
    } else {
      error = "cannot listen on [::1]:" + std::to_string(port) + ": " + std::strerror(errno);
      close(fd);
    }
  }
  if (listener_ < 0) return false;
  error.clear();
  // Started last, since the thread reads listener_ and settings_ without a lock.
  thread_ = std::thread([this] { serve(); });
  return true;
}

void FakeWorldEditor::stop() {
  stop_ = true;
  // The thread is joined before the listener is closed, because serve still polls that descriptor
  // until it sees the flag. Setting listener_ to -1 afterwards lets stop run again and lets start
  // search for a port anew.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
}

WireBytes FakeWorldEditor::handshakeFrame() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handshake_;
}

std::vector<FakeCommand> FakeWorldEditor::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

bool FakeWorldEditor::waitCommands(size_t count) const {
  // Looks up to WAIT_MS / POLL_MS = 1000 times. The lock is released before each sleep, so record
  // can add commands meanwhile.
  for (int waited = 0; waited < WAIT_MS; waited += POLL_MS) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (commands_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
  }
  return false;
}

void FakeWorldEditor::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The short timeout brings the loop back to the stop flag when no client comes. Clients that
    // connect during a session wait in the listen queue.
    if (poll(&p, 1, POLL_MS) <= 0) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections_++;
    LinkEnd end(fd);
    session(end);
  }
}

bool FakeWorldEditor::waitReadable(LinkEnd &end) const {
  while (!stop_) {
    // Bytes already taken from the socket into end's buffer do not show in poll, so they are
    // checked first; otherwise a message already received could wait for more traffic.
    if (end.buffered()) return true;
    pollfd p{end.fd(), POLLIN, 0};
    if (poll(&p, 1, POLL_MS) > 0) return true;
  }
  return false;
}

void FakeWorldEditor::writeTranscript(const std::string &line) const {
  if (settings_.transcriptFolder.empty()) return;
  std::ofstream(settings_.transcriptFolder + "/transcript.txt", std::ios::app) << line << '\n';
}

void FakeWorldEditor::session(LinkEnd &end) {
  uint8_t greeting[38];
  if (!end.receiveRaw(greeting, sizeof greeting, WAIT_MS)) return;
  // One byte more than a normal key, for the KEY_33 greeting.
  uint8_t own[33];
  std::random_device random;
  for (uint8_t &b : own) b = uint8_t(random());
  const uint8_t wrong_magic[4] = {'X', 'N', 'N', 'X'};
  WireBytes mine;
  switch (settings_.script) {
    case PeerScript::REFUSED: mine = LinkEnd::Greeting(own, 32, 1); break;
    case PeerScript::BAD_MAGIC: mine = LinkEnd::Greeting(own, 32, 0, wrong_magic); break;
    case PeerScript::KEY_31: mine = LinkEnd::Greeting(own, 31); break;
    case PeerScript::KEY_33: mine = LinkEnd::Greeting(own, 33); break;
    default: mine = LinkEnd::Greeting(own, 32); break;
  }
  if (!end.sendRaw(mine)) return;
  // A good greeting is 38 bytes: the length 37, four of magic, a zero status byte and 32 of key.
  // Greetings spoiled by the script fail one of these tests, and the session ends before any key
  // is made.
  if (mine.size() != 38 || mine[5] != 0 || std::memcmp(mine.data() + 1, LINK_MAGIC, 4)) {
    end.peerCloses(WAIT_MS);  // the client is to drop the connection
    return;
  }
  if (greeting[0] != 37 || std::memcmp(greeting + 1, LINK_MAGIC, 4) || greeting[5] != 0) return;
  // Both directions start from the same key, the XOR of the two sides' random bytes: 0x0F here and
  // 0xF1 from the client give 0xFE.
  for (size_t i = 0; i < LINK_KEY_SIZE; i++) end.out().key[i] = end.in().key[i] = uint8_t(own[i] ^ greeting[6 + i]);

  WireBytes body, prefix;
  if (!waitReadable(end) || !end.receiveFrame(body, WAIT_MS, &prefix)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first handshake is kept; later connections leave it as it is.
    if (handshake_.empty()) handshake_ = prefix, handshake_.insert(handshake_.end(), body.begin(), body.end());
  }
  WireReader r(body);
  const bool zero = r.byte() == 0;
  const std::string name = r.str();
  const uint32_t version = r.varUInt();
  writeTranscript("handshake " + Hex(prefix.data(), prefix.size()) + Hex(body.data(), body.size()) + " version " +
                  std::to_string(version));
  if (!zero || !r.ok || name != INTERFACE_NAME) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(settings_.handshakeDelayMs));
  WireBytes own_hello{0};
  WireStr(own_hello, INTERFACE_NAME);
  WireVarUInt(own_hello, settings_.script == PeerScript::VERSION_20 ? 20 : INTERFACE_VERSION);
  if (!end.sendFrame(own_hello)) return;
  if (settings_.script == PeerScript::VERSION_20) {
    end.peerCloses(WAIT_MS);
    return;
  }
  // The connection stays open but unread until stop, so what the client sends piles up in the
  // socket buffers.
  if (settings_.script == PeerScript::NEVER_READS) {
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    return;
  }
  while (waitReadable(end) && end.receiveFrame(body, WAIT_MS)) {
    // A message without a command byte gets no reply; body[0] below needs at least one byte.
    if (body.empty()) continue;
    FakeCommand c;
    c.command = body[0];
    c.body.assign(body.begin() + 1, body.end());
    Decode(c);
    const WireBytes payload = answer(c);
    // Copied because record moves c away. Recording comes before the reply, so a client that has
    // its answer can rely on the command being in the list.
    const uint8_t command = c.command;
    record(std::move(c));
    if (!reply(end, command, payload)) return;
    // The count runs on across connections and is raised before the comparison, so 0 never
    // matches. With 2, the second area command is answered and the connection ends; later
    // connections are not cut, as the count is then past 2.
    if ((command == 27 || command == 33) && ++areas_ == settings_.closeAfterAreas) return;
  }
}

WireBytes FakeWorldEditor::answer(FakeCommand &c) {
  WireBytes out;
  out.reserve(64);
  switch (c.command) {
    case 4: WireStr(out, settings_.dataPath); break;
    case 5:
      if (settings_.script == PeerScript::NOT_OK) {
        out.push_back(0);
        break;
      }
      out.push_back(1);
      WireVarUInt(out, uint32_t(settings_.elements.size()));
      for (const FakeElement &e : settings_.elements) PutElement(out, e);
      break;
    case 12: {
      XN::UID id{};
      // The counter is not reset by start, so ids stay distinct over restarts, and the fixed last
      // word keeps them from being all zero.
      id.i[0] = ++next_id_;
      id.i[3] = 0x7E57;
      WireRaw(out, &id, 16);
      break;
    }
    case 19: WireRaw(out, &settings_.world, 16); break;
    case 22: WireRaw(out, &settings_.areaResolution, 4); break;
    case 27:
    // The ok byte reports whether the request decoded completely.
    case 33: out.push_back(c.complete ? 1 : 0); break;
    default: break;
  }
  return out;
}

bool FakeWorldEditor::reply(LinkEnd &end, uint8_t command, const WireBytes &payload) {
  WireBytes message{uint8_t(settings_.script == PeerScript::WRONG_ECHO ? command + 1 : command)};
  message.insert(message.end(), payload.begin(), payload.end());
  switch (settings_.script) {
    case PeerScript::SLOW_BYTES: return end.sendFrame(message, settings_.pauseMs);
    case PeerScript::EMPTY_FIRST: return end.sendFrame({}) && end.sendFrame(message);
    case PeerScript::CLOSE_MID_REPLY: {
      const WireBytes frame = end.encipherFrame(message);
      // Sends half of the enciphered frame, rounded up: 6 bytes of 11. Returning false then ends
      // the session.
      end.sendRaw(WireBytes(frame.begin(), frame.begin() + (frame.size() + 1) / 2));
      return false;
    }
    default: return end.sendFrame(message);
  }
}

void FakeWorldEditor::record(FakeCommand &&c) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The number is the command's index in commands_, which ties the image file names to the list:
  // "0-33-heights.gfx" belongs to the first command.
  const std::string n = std::to_string(commands_.size());
  std::string line = "command " + std::to_string(c.command) + " " + Hex(c.body.data(), std::min<size_t>(c.body.size(), 64)) +
                     (c.body.size() > 64 ? "..." : "") + (c.complete ? "" : " (incomplete)");
  if (c.command == 33) {
    line += " materials";
    for (const XN::UID &m : c.materials) {
      line += ' ';
      line += Hex(&m, 16);
    }
  }
  writeTranscript(line);
  const auto save = [&](const std::shared_ptr<XN::Image> &image, const char *what) {
    if (image && !settings_.transcriptFolder.empty())
      image->save(XN::Str((settings_.transcriptFolder + "/" + n + "-" + std::to_string(c.command) + "-" + what + ".gfx").c_str()));
  };
  save(c.heights, "heights");
  save(c.index, "index");
  save(c.weights, "weights");
  save(c.colours, "colours");
  // Added after the files are written and under the same lock, so once waitCommands sees a
  // command, its transcript line and images have been dealt with.
  commands_.push_back(std::move(c));
}
}  // namespace XNTest
