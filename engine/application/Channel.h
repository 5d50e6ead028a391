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
// A peer of the same user is still held to limits (ChannelLimits), so that no sender makes the
// listener hold unbounded memory or keeps the polling thread busy: a poll accepts connections
// only up to the open-connection limit (later ones wait in the socket's backlog of 16, and a
// sender gives up after 5 seconds there), and reads at most a set amount from each connection, a
// frame at a time. A frame is admitted once its header is there, when its payload fits in the
// bytes and frames the listener may hold; until then it waits in its connection, which is not
// read meanwhile (the sender waits). An admitted frame counts until the receiver releases it
// (the application's listener: when the window has handled its event). A connection that
// completes no frame within the stall time (counted from its arrival, its frame's admission and
// each frame delivered) while nothing more waits from it (a half-sent frame, or none at all) is
// dropped with a log line.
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
// The process listens on the channel: its socket exists and takes a connection. A socket left by
// a process that ended without removing it (killed, crashed) refuses one, and its id may since
// belong to another process.
Bool ChannelListening(UInt pid);

// Connects to the socket at path (or the process's), sends one frame and closes. False when
// nothing could be delivered: no listener, a size above the limit or negative, a peer that
// stopped reading for 5 seconds.
Bool ChannelSendTo(CChar8 *path, CHANNEL_KIND kind, CPtr data, Int size);
Bool ChannelSend(UInt pid, CHANNEL_KIND kind, CPtr data, Int size);

// What a listener lets its peers make it hold and do; the defaults serve every use of the
// programs (frames of one instance to another, several instances starting at once).
struct ChannelLimits {
  Int connections = 16;            // connections open at once
  Int read = 1 << 20;              // bytes read from one connection per poll
  Long bytes = Long(64) << 20;     // payload bytes of frames admitted and not yet released
  Int frames = 1024;               // frames admitted and not yet released
  ULong stall = 10'000'000'000u;   // nanoseconds a connection may take for a frame
};

class ChannelListener {
 public:
  using Deliver = void (*)(CHANNEL_KIND kind, UInt sender, Memc<Byte> &payload);
  // A monotonic clock in nanoseconds.
  using Clock = ULong (*)();

  ChannelLimits limits;
  // The clock of the stall time (null: CLOCK_MONOTONIC).
  Clock clock = nullptr;

  ChannelListener() = default;
  ChannelListener(const ChannelListener &) = delete;
  ChannelListener &operator=(const ChannelListener &) = delete;
  ~ChannelListener() { del(); }

  // Listens on the socket at path (a stale socket there is replaced); false on failure.
  Bool listen(CChar8 *path);
  // Closes every connection and the socket, and removes its file.
  void del();
  Bool listening() const { return fd_ >= 0; }
  // Accepts waiting connections and reads what has arrived, within the limits and without
  // waiting; hands every complete frame to deliver.
  void poll(Deliver deliver);
  // The receiver is done with a delivered frame of size payload bytes: its room is free again.
  // Releasing more than is held leaves nothing held.
  void release(Int size);
  // Connections open; frames and payload bytes admitted and not yet released.
  Int connections() const { return connections_.elms(); }
  Int heldFrames() const { return held_frames_; }
  Long heldBytes() const { return held_bytes_; }

 private:
  struct Connection;
  // Reads from the connection up to the poll's amount and delivers its complete frames; false
  // when it is to be dropped, with the reason in why (none when the peer ended between frames).
  Bool readFrom(Connection &c, ULong now, Memc<Byte> &payload, Deliver deliver, CChar8 *&why);
  // Reserves room for a frame of length payload bytes; false when there is none yet.
  Bool admit(Long length);
  // Closes connection i, logging the reason when there is one.
  void drop(Int i, CChar8 *why);

  int fd_ = -1;
  Str8 path_;
  Memc<Connection *> connections_;
  Int held_frames_ = 0;
  Long held_bytes_ = 0;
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
