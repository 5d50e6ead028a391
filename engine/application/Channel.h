#pragma once
// The channel between instances of the engine's programs, in place of messages to other
// programs' windows. Each instance with a main window listens on a Unix socket named by its
// process id in a folder of the user's own: "kelvor" under XDG_RUNTIME_DIR, else
// "/tmp/kelvor-UID", created with mode 0700 and used only while it is a real folder (not a link)
// of this user that nobody else may enter. Others connect, send frames (ChannelFrame.h) and
// close.
//
// The listener accepts only peers of the same user (the socket's peer credentials); a frame with
// a bad header, a block above 16 MiB, a stream that ends inside a frame and a peer of another
// user are dropped with a log line and the connection closed. Complete frames go to a delivery
// function with the sender's process id.
//
// Threads: a listener belongs to the thread that polls it (the application's: the main thread,
// in PumpMessages); senders may run on any thread.
#include "application/ChannelFrame.h"
#include "string/Str8.h"

namespace XN {
// The channel's folder, created when missing; empty when no safe folder can be had.
Str8 ChannelFolder();
// The socket path of the process's instance (empty without a folder, or when too long).
Str8 ChannelPath(UInt pid);
// The process listens on the channel (its socket exists).
Bool ChannelListening(UInt pid);

// Connects to the socket at path (or the process's), sends one frame and closes. False when
// nothing could be delivered: no listener, a size above the limit or negative, a peer that
// stopped reading for 5 seconds.
Bool ChannelSendTo(CChar8 *path, CHANNEL_KIND kind, CPtr data, Int size);
Bool ChannelSend(UInt pid, CHANNEL_KIND kind, CPtr data, Int size);

class ChannelListener {
 public:
  using Deliver = void (*)(CHANNEL_KIND kind, UInt sender, Memc<Byte> &payload);

  ChannelListener() = default;
  ChannelListener(const ChannelListener &) = delete;
  ChannelListener &operator=(const ChannelListener &) = delete;
  ~ChannelListener() { del(); }

  // Listens on the socket at path (a stale socket there is replaced); false on failure.
  Bool listen(CChar8 *path);
  // Closes every connection and the socket, and removes its file.
  void del();
  Bool listening() const { return fd_ >= 0; }
  // Accepts waiting connections and reads what has arrived, without waiting; hands every
  // complete frame to deliver.
  void poll(Deliver deliver);

 private:
  struct Connection;
  // Reads what has arrived on the connection and delivers its complete frames; false when it
  // is to be dropped (ended by the peer, or bad).
  static Bool readFrom(Connection &c, Byte *buffer, Int size, Memc<Byte> &payload, Deliver deliver);
  // Closes connection i, logging the reason when there is one.
  void drop(Int i, CChar8 *why);

  int fd_ = -1;
  Str8 path_;
  Memc<Connection *> connections_;
};

// The application's listener on its own socket, started with the main window (a failure leaves
// the application without one: other instances then see no window) and stopped with it.
void ChannelStart();
void ChannelStop();
// Polls it, turning frames into events of the type ChannelEventType for the main window.
void ChannelPoll();
// The event type carrying a frame: user.code the kind, user.data1 a Memc<Byte> payload owned by
// the event (ChannelEventFree), user.data2 the sender's process id.
UInt ChannelEventType();
void ChannelEventFree(void *payload);
}  // namespace XN
