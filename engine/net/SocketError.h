#pragma once
// What a failed socket call means to the network layer, from the system's error number. This
// is the only place that reads errno values of socket calls for their meaning.
#include "base/Types.h"

namespace XN {
enum class SocketError : Byte {
  NONE,                // no error
  WOULD_BLOCK,         // the call would have to wait: try again later (a connect goes on)
  FAMILY_UNSUPPORTED,  // the address is of the other family than the socket
  INTERRUPTED,         // a signal came before the call did anything: call it again
  OTHER,               // any other failure
};

// The meaning of the error number code after a socket call. A non-blocking connect that has
// started reports EINPROGRESS; a connect interrupted by a signal also goes on in the
// background: both are WOULD_BLOCK for connecting. EAGAIN of a connect means that no local
// port was free: OTHER.
SocketError SocketErrorOf(int code, Bool connecting = false);
// SocketErrorOf the calling thread's last error number.
SocketError SocketLastError(Bool connecting = false);
}  // namespace XN
