// The receiving side of the world-editor link over arbitrary bytes: the first byte picks the
// stage. Even: the bytes are the peer's greeting and whatever follows it, in clear. Odd: the
// peer greets properly (with a zero key, so the shared key is the client's own) and the bytes
// follow enciphered as the message stream. Every complete message is also read as an element
// list. Nothing may crash, and no message larger than the connection's cap may be kept.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EditorInterface.h"
#include "file/File.h"
#include "hash/Cipher.h"
#include "memory/Memc.h"
#include "net/Connection.h"
#include "net/SockAddr.h"

namespace {
constexpr size_t MaxInput = 1 << 16;  // fits the loopback socket's buffers: written before reading
constexpr XN::ULong Cap = 4096;

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

bool WriteAll(int fd, const uint8_t *data, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t r = send(fd, data + done, n - done, MSG_NOSIGNAL);
    if (r <= 0) return false;
    done += size_t(r);
  }
  return true;
}

void ReadElements(XN::File &message) {
  XN::Memc<XN::EditorElement> elms;
  if (XN::EditorInterface::readElements(elms, message)) XN::EditorInterface::elementFullNames(elms);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > MaxInput) return 0;
  File input(data + 1, Int(size - 1));
  ReadElements(input);
  Fd listener{socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  socklen_t length = sizeof a;
  if (listener.fd < 0 || bind(listener.fd, reinterpret_cast<sockaddr *>(&a), sizeof a) || listen(listener.fd, 1) ||
      getsockname(listener.fd, reinterpret_cast<sockaddr *>(&a), &length))
    std::abort();  // no IPv6 loopback: the target cannot run
  Connection client;
  client.messageCap(Cap);
  client.connect(SockAddr().setLocalhost(ntohs(a.sin6_port)));
  pollfd p{listener.fd, POLLIN, 0};
  if (poll(&p, 1, 10000) <= 0) std::abort();
  Fd peer{accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC)};
  uint8_t greeting[38];
  if (recv(peer.fd, greeting, sizeof greeting, MSG_WAITALL) != ssize_t(sizeof greeting)) std::abort();
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 1) {
    const uint8_t answer[38] = {37, 'X', 'N', 'N', 'C', 0};
    Cipher1 cipher;
    std::memcpy(cipher.key, greeting + 6, 32);
    cipher.encrypt(bytes.data(), bytes.data(), Int(bytes.size()), 0);
    bytes.insert(bytes.begin(), answer, answer + sizeof answer);
  }
  if (!WriteAll(peer.fd, bytes.data(), bytes.size())) std::abort();
  shutdown(peer.fd, SHUT_WR);
  while (client.receive(10000)) {
    if (ULong(client.data.size()) > Cap) std::abort();
    ReadElements(client.data);
  }
  return 0;
}
