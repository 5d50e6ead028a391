/*
 * Moves captured sound from a device stream through a ring buffer to the receive of a derived
 * class. cursor pulls what the device has into the ring, and poll hands over the stretch between
 * readPos and that cursor. create enters the object in SoundRecords, which SoundRecordsPoll walks,
 * and del takes it out again; SoundLock guards both the list and the handing over.
 */
#include "sound/SoundRecord.h"

#include <algorithm>

#include "hash/MD5.h"
#include "sound/SoundCapture.h"
#include "sound/SoundDevice.h"
#include "string/Utf8.h"

namespace XN {
Memc<SoundRecord *> SoundRecords;

namespace {
UID CaptureDeviceID(const Str &name) {
  const Str8 utf8 = UTF8(name);
  const MD5Digest digest = MD5Mem(static_cast<CChar8 *>(utf8), utf8.length());
  UID id;
  std::copy(digest.b, digest.b + 16, id.b);
  return id;
}
}  // namespace

SoundRecord::SoundRecord() = default;
SoundRecord::~SoundRecord() { del(); }

void SoundRecord::receive(CPtr, Int) {}

void SoundRecord::devices(Memp<SoundRecordDevice> devices) {
  devices.clear();
  SoundRecordDevice &first = devices.New();
  first.name = "Default";
  first.id = UIDZero;
  Memc<Str> names;
  SoundCaptureUsed().devices(names);
  for (const Str &name : names) {
    SoundRecordDevice &d = devices.New();
    d.name = name;
    d.id = CaptureDeviceID(name);
  }
}

Bool SoundRecord::create(const SoundRecordDevice *device, Int bits, Int channels, Int frequency) {
  SyncLocker lock(SoundLock);
  del();
  if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || frequency < 1 || frequency > 192000) return false;
  Str name;  // empty: the default device
  if (device && device->id.valid()) {
    Memc<Str> names;
    SoundCaptureUsed().devices(names);
    // An id is a hash and can't be turned back into a name, so each listed name is hashed and
    // compared.
    for (const Str &n : names)
      if (CaptureDeviceID(n) == device->id) name = n;
    if (!name.length()) return false;  // no such device now
  }
  stream_.reset(SoundCaptureUsed().open(name, bits, channels, frequency));
  if (!stream_) return false;
  const Int block = channels * bits / 8;
  // At least one frame, so that the lowest frequencies still record.
  bufferSize = block * std::max(1, frequency * 104 / 1000);
  // At 44100 Hz in 16-bit stereo that is 4586 frames of 4 bytes, 18344 bytes.
  buffer_.setNum(bufferSize);
  recorded_ = readPos = 0;
  SoundRecords.add(this);
  return true;
}

void SoundRecord::del() {
  if (stream_) {
    // create calls del with SoundLock already held, so the lock must allow its owner to take it
    // again. Holding it here keeps a polling pass from using the stream and buffer as they are
    // freed.
    SyncLocker lock(SoundLock);
    for (Int i = SoundRecords.elms() - 1; i >= 0; i--)
      if (SoundRecords[i] == this) SoundRecords.remove(i, true);
    stream_.reset();
    buffer_.del();
  }
  readPos = bufferSize = recorded_ = 0;
}

void SoundRecord::update() {
  SyncLocker lock(SoundLock);
  poll();
}

Int SoundRecord::cursor() {
  if (!stream_) return 0;
  // What the device recorded since the last look goes into the looping buffer.
  for (;;) {
    // room ends at the buffer's end, so a full read wraps recorded_ to 0 and tries again, while a
    // short one means the device is drained. With 100 bytes of buffer, the cursor at 90 and 25 new
    // bytes, the reads give 10 and then 15.
    const Int room = bufferSize - recorded_, n = stream_->read(buffer_.data() + recorded_, room);
    recorded_ = (recorded_ + n) % bufferSize;
    if (n < room) break;
  }
  return recorded_;
}

void SoundRecord::poll() {
  if (!stream_ || stream_->lost()) return;
  const Int r = cursor();
  if (r == readPos) return;
  Int n = r - readPos;
  // A negative distance means the cursor has wrapped: from 90 to 15 in a buffer of 100 is 25
  // bytes, handed over as 10 up to the end and 15 from the start.
  if (n < 0) n += bufferSize;
  const Int first = std::min(n, bufferSize - readPos);
  receive(buffer_.data() + readPos, first);
  if (n > first) receive(buffer_.data(), n - first);
  readPos = r;
}

void SoundRecordsPoll() {
  SyncLocker lock(SoundLock);
  for (Int i = SoundRecords.elms() - 1; i >= 0; i--) SoundRecords[i]->poll();
}
}  // namespace XN
