#include "application/Channel.h"

#include <SDL2/SDL_events.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/Log.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr Int ReadChunk = 65536;
constexpr Int SendTimeoutSeconds = 5;
constexpr int ChannelBacklog = 16;

void LogChannel(CChar8 *what, UInt pid) {
  Char8 line[160];
  std::snprintf(line, sizeof(line), "Channel: %s (process %u), connection closed", what, pid);
  LogLine(Str(line));
}

// The folder is usable: a real folder (not a link) of this user that nobody else may enter.
Bool SafeFolder(CChar8 *path) {
  struct stat s;
  return lstat(path, &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == geteuid() && !(s.st_mode & 077);
}

Bool FillAddress(sockaddr_un &address, CChar8 *path) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  size_t length = path ? std::strlen(path) : 0;
  if (!length || length >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path, length);
  return true;
}

Bool SendAll(int fd, const Byte *data, Long size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size_t(size > (1 << 20) ? (1 << 20) : size), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}
}  // namespace

Str8 ChannelFolder() {
  Char8 path[4096];
  CChar8 *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') std::snprintf(path, sizeof(path), "%s/kelvor", runtime);
  else std::snprintf(path, sizeof(path), "/tmp/kelvor-%u", UInt(geteuid()));
  if (mkdir(path, 0700) != 0 && errno != EEXIST) return Str8();
  return SafeFolder(path) ? Str8(path) : Str8();
}

Str8 ChannelPath(UInt pid) {
  Str8 folder = ChannelFolder();
  if (!folder.length()) return Str8();
  Char8 path[4200];
  std::snprintf(path, sizeof(path), "%s/%u", static_cast<CChar8 *>(folder), pid);
  sockaddr_un address;
  return FillAddress(address, path) ? Str8(path) : Str8();
}

Bool ChannelListening(UInt pid) {
  Str8 path = ChannelPath(pid);
  struct stat s;
  sockaddr_un address;
  if (!path.length() || lstat(path, &s) != 0 || !S_ISSOCK(s.st_mode) || !FillAddress(address, path)) return false;
  // Without blocking: a listener whose queue is full answers EAGAIN and still listens. A
  // connection closed before any frame is dropped by the listener without a word.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  Bool answered = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 || errno == EAGAIN;
  close(fd);
  return answered;
}

Bool ChannelSendTo(CChar8 *path, CHANNEL_KIND kind, CPtr data, Int size) {
  sockaddr_un address;
  if (size < 0 || UInt(size) > ChannelMaxPayload || (size && !data) || !FillAddress(address, path)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  timeval timeout{SendTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
  Byte header[ChannelHeaderSize];
  ChannelHeader(header, kind, UInt(size));
  Bool sent = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
              SendAll(fd, header, ChannelHeaderSize) && SendAll(fd, static_cast<const Byte *>(data), size);
  close(fd);
  return sent;
}

Bool ChannelSend(UInt pid, CHANNEL_KIND kind, CPtr data, Int size) {
  Str8 path = ChannelPath(pid);
  return path.length() && ChannelSendTo(path, kind, data, size);
}

struct ChannelListener::Connection {
  int fd = -1;
  UInt pid = 0;
  ChannelReader reader;
  ULong since = 0;     // when the connection came, or its last frame was admitted or delivered
  Long admitted = -1;  // the payload length of the frame in progress once admitted
};

Bool ChannelListener::listen(CChar8 *path) {
  del();
  sockaddr_un address;
  if (!FillAddress(address, path)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(path);  // a socket left by an ended process of the same id
  if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || ::listen(fd, ChannelBacklog) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void ChannelListener::del() {
  while (connections_.elms()) drop(connections_.elms() - 1, nullptr);
  connections_.del();
  held_frames_ = 0;
  held_bytes_ = 0;
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(path_);
  path_ = Str8();
}

void ChannelListener::drop(Int i, CChar8 *why) {
  Connection *c = connections_[i];
  if (why) LogChannel(why, c->pid);
  if (c->admitted >= 0) release(Int(c->admitted));
  close(c->fd);
  delete c;
  connections_.remove(i, true);
}

Bool ChannelListener::admit(Long length) {
  // With nothing held any frame fits, so that a frame larger than the byte limit still comes.
  if (held_frames_ && (held_frames_ >= limits.frames || held_bytes_ + length > limits.bytes)) return false;
  held_frames_++;
  held_bytes_ += length;
  return true;
}

void ChannelListener::release(Int size) {
  held_frames_ = std::max(held_frames_ - 1, 0);
  held_bytes_ = std::max(held_bytes_ - std::max(size, 0), Long(0));
}

void ChannelListener::poll(Deliver deliver) {
  if (fd_ < 0) return;
  ULong now = clock ? clock() : ULong(std::chrono::steady_clock::now().time_since_epoch() / std::chrono::nanoseconds(1));
  // Peers of another user are refused here, so attempts are bounded too.
  for (Int tries = 0; tries < limits.connections && connections_.elms() < limits.connections; tries++) {
    int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
      LogChannel("refused a peer of another user", UInt(peer.pid));
      close(fd);
      continue;
    }
    Connection *c = new Connection;
    c->fd = fd;
    c->pid = UInt(peer.pid);
    c->since = now;
    connections_.add(c);
  }
  // Connections in the order they came, so that the frames of a sender that connects once per
  // frame keep their order.
  Memc<Byte> payload;
  CChar8 *why = nullptr;
  for (Int i = 0; i < connections_.elms();)
    if (readFrom(*connections_[i], now, payload, deliver, why)) i++;
    else drop(i, why);
}

Bool ChannelListener::readFrom(Connection &c, ULong now, Memc<Byte> &payload, Deliver deliver, CChar8 *&why) {
  Byte buffer[ReadChunk];
  Long budget = limits.read;
  for (;;) {
    if (c.reader.error()) {
      why = c.reader.error();
      return false;
    }
    Long length = c.reader.length();
    if (length >= 0 && c.admitted < 0) {
      if (!admit(length)) return true;  // waits, unread, for the receiver to release frames
      c.admitted = length;
      c.since = now;
    }
    CHANNEL_KIND kind;
    if (c.reader.next(kind, payload)) {
      c.admitted = -1;  // counted until the receiver releases it
      c.since = now;
      deliver(kind, c.pid, payload);
      continue;
    }
    if (budget <= 0) return true;
    // No more than the frame lacks: the reader holds one frame at most.
    Long want = std::min({c.reader.missing(), Long(ReadChunk), budget});
    ssize_t n = recv(c.fd, buffer, size_t(want), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Nothing more waits: a frame not complete within the stall time is not coming.
      if (now - c.since < limits.stall) return true;
      why = "no complete frame in time";
      return false;
    }
    if (n <= 0) {
      c.reader.end();
      why = c.reader.error();  // closed by the peer: a truncated frame leaves the reader's reason
      return false;
    }
    budget -= n;
    c.reader.feed(buffer, Int(n));
  }
}

namespace {
ChannelListener AppListener;

void PushFrame(CHANNEL_KIND kind, UInt sender, Memc<Byte> &payload) {
  Memc<Byte> *block = new Memc<Byte>;
  block->setNum(payload.elms());
  if (payload.elms()) std::memcpy(block->data(), payload.data(), size_t(payload.elms()));
  SDL_Event event = {};
  event.type = ChannelEventType();
  event.user.code = kind;
  event.user.data1 = block;
  event.user.data2 = reinterpret_cast<void *>(uintptr_t(sender));
  if (SDL_PushEvent(&event) != 1) {
    LogChannel("the event queue is full, a frame was dropped", sender);
    ChannelEventFree(block);
  }
}
}  // namespace

UInt ChannelEventType() {
  static const UInt type = SDL_RegisterEvents(1);
  return type;
}

void ChannelEventFree(void *payload) {
  Memc<Byte> *block = static_cast<Memc<Byte> *>(payload);
  AppListener.release(block->elms());
  delete block;
}

void ChannelStart() {
  ChannelEventType();
  Str8 path = ChannelPath(UInt(getpid()));
  if (path.length()) AppListener.listen(path);
}

void ChannelStop() {
  // Frames still queued for the window.
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, ChannelEventType(), ChannelEventType()) == 1)
    ChannelEventFree(event.user.data1);
  AppListener.del();
}

void ChannelPoll() { AppListener.poll(PushFrame); }
}  // namespace XN
