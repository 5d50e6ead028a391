#pragma once
// SoundRecord: records PCM sound from a capture device. A program derives from it and overrides
// receive, which the sound thread calls with each new piece of recorded data. The recording goes
// into a looping buffer of about 104 ms with a read cursor (the end of what was recorded); each
// pass of the sound thread (about every 26 ms) hands over what lies between the last position
// handed over and the cursor, in one or, across the buffer's end, two calls. Data that waits
// longer than the buffer holds is overwritten, as with any looping capture buffer.
// The capture devices come from the capture back-end (SoundCapture.h): a device's id is the
// UID made of the MD5 of its name, zero for the default device.
#include <memory>

#include "base/Types.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
struct SoundCaptureStream;

struct SoundRecordDevice {
  Str name;
  UID id;  // zero for the default device
};

class SoundRecord {
 public:
  SoundRecord();
  SoundRecord(const SoundRecord &) = delete;
  SoundRecord &operator=(const SoundRecord &) = delete;
  virtual ~SoundRecord();  // del

  // New recorded bytes in the buffer's format. Runs on the sound thread (or the caller of update)
  // under SoundLock: it must not create or delete captures nor start or shut sound. A derived
  // class whose receive uses its own members calls del in its destructor, so that no pass hands
  // data over while they are destroyed.
  virtual void receive(CPtr data, Int size);

  // The default device (id zero) and then every capture device of the back-end.
  static void devices(Memp<SoundRecordDevice> devices);

  // Starts recording from the device (the default one for null or a zero id): bits 8 or 16,
  // channels 1 or 2, frequency 1..192000; the buffer holds block x (frequency x 104 / 1000)
  // bytes. Deletes the current recording first. False, idle, for another format or a device that
  // does not open.
  Bool create(const SoundRecordDevice *device, Int bits, Int channels, Int frequency);
  // Stops recording and leaves the list of captures; readPos and bufferSize become 0.
  void del();
  // A poll under SoundLock, for a program that wants the data sooner.
  void update();
  // Hands over the data recorded since the last poll (the sound thread calls it under
  // SoundLock). Once the device is gone nothing more is handed over.
  void poll();
  // The buffer's read cursor: the end of what has been recorded; 0 without a buffer.
  Int cursor();

  Int readPos = 0;     // offset of the next byte to hand over
  Int bufferSize = 0;  // bytes

 private:
  std::unique_ptr<SoundCaptureStream> stream_;
  Memc<Byte> buffer_;
  Int recorded_ = 0;  // the read cursor
};

// The active captures, under SoundLock.
extern Memc<SoundRecord *> SoundRecords;
// Polls every capture, last to first, under SoundLock (a pass of the sound thread).
void SoundRecordsPoll();
}  // namespace XN
