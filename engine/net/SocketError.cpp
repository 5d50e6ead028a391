/*
 * Sorts errno values into the few outcomes that callers act on; SocketLastError must run before
 * another system call can overwrite errno.
 */
#include "net/SocketError.h"

#include <cerrno>

namespace XN {
SocketError SocketErrorOf(int code, Bool connecting) {
  if (code == 0) return SocketError::NONE;
  // Tested ahead of the connecting case, so a refused family is recognised for a connect too.
  if (code == EAFNOSUPPORT) return SocketError::FAMILY_UNSUPPORTED;
  if (connecting) return code == EINPROGRESS || code == EINTR ? SocketError::WOULD_BLOCK : SocketError::OTHER;
  if (code == EAGAIN || code == EWOULDBLOCK) return SocketError::WOULD_BLOCK;
  if (code == EINTR) return SocketError::INTERRUPTED;
  return SocketError::OTHER;
}

SocketError SocketLastError(Bool connecting) { return SocketErrorOf(errno, connecting); }
}  // namespace XN
