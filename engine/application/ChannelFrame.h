#pragma once
// The frames instances of the engine's programs send each other over the channel between them
// (Channel.h), in our own format: the magic "XNIP", a version byte (1), a kind byte, the payload
// length as a 32-bit little-endian number, then the payload. A data block carries at most
// ChannelMaxPayload bytes; raise and close carry none.
//
// ChannelReader takes a connection's bytes as they arrive, in pieces of any size, and hands out
// the complete frames. The first bad header (another magic, version or kind, a payload above
// the limit, a raise or close with a payload) stops it for good with a reason; a stream that
// ends inside a frame is truncated. A caller that feeds no more than missing asks for holds at
// most one frame in the reader and learns its length before its payload comes. One reader per
// connection; not thread-safe.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
enum CHANNEL_KIND : Byte {
  CHANNEL_DATA = 1,   // a data block for the receive-data callback
  CHANNEL_RAISE = 2,  // bring the window to the front
  CHANNEL_CLOSE = 3,  // a close request, as the window's own
};
constexpr Int ChannelHeaderSize = 10;
constexpr Byte ChannelVersion = 1;
constexpr UInt ChannelMaxPayload = 16u << 20;

// The header of a frame of the kind with length payload bytes.
void ChannelHeader(Byte (&header)[ChannelHeaderSize], CHANNEL_KIND kind, UInt length);

class ChannelReader {
 public:
  // Appends the next bytes of the stream; false (and nothing kept) once the stream is bad.
  Bool feed(CPtr data, Int size);
  // Takes the next complete frame: its kind and payload (replacing payload's contents). False
  // when no complete frame is there yet or the stream is bad.
  Bool next(CHANNEL_KIND &kind, Memc<Byte> &payload);
  // The payload length of the frame at the start once its header is there and good; -1 before
  // that and once the stream is bad.
  Long length() const;
  // How many bytes the frame at the start still lacks: the rest of its header, then the rest of
  // its payload; 0 when it is complete or the stream is bad.
  Long missing() const;
  // The stream has ended: true when it ended between frames, else it is truncated (bad).
  Bool end();
  // Why the stream is bad; null while it is good.
  CChar8 *error() const { return error_; }

 private:
  Bool check();  // validates a header at the start of pending_

  Memc<Byte> pending_;  // bytes received and not yet handed out
  CChar8 *error_ = nullptr;
};
}  // namespace XN
