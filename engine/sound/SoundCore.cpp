#include "sound/SoundCore.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/Installed.h"
#include "base/Variant.h"
#include "platform/CPU.h"
#include "services/Log.h"
#include "services/Time.h"
#include "sound/MusicManager.h"
#include "sound/SoundDevice.h"
#include "sound/SoundListener.h"
#include "sound/SoundMixer.h"
#include "sound/SoundRecord.h"
#include "sound/SoundStream.h"
#include "sound/SoundVoice.h"
#include "sound/SystemMixer.h"
#include "thread/SyncEvent.h"
#include "thread/Thread.h"
#include "thread/ThreadPool.h"

namespace XN {
Memc<SoundVoice *> SoundAudible;

namespace {
constexpr Int WakePeriodMs = 26;  // an eighth of a voice buffer's play time
// Bits of PauseState.
constexpr Int PausedNow = 1, PauseWanted = 2;

constinit Installed<SoundRefillCalls> Refill;
std::atomic<Int> Capacity{16}, UpdateThreads{1};
std::atomic<Flt> MinPriority{0.03f};
Int PauseState = 0;  // atomic
Dbl LastTime = 0;    // Time.curTime of the last pass; the sound thread's
SyncEvent WakeEvent;
Thread SoundThread;

// Highest priority first.
Int ByPriority(const SoundVoice &a, const SoundVoice &b) { return a.priority > b.priority ? -1 : a.priority < b.priority; }

void SetOnEveryVoice(Int bits) {
  SyncLocker lock(SoundVoiceLock);
  for (Int i = 0; i < SoundVoices.elms(); i++) AtomicSetBits(SoundVoices[i].changes, bits);
}

// A record nobody hears: it gives up its buffer and keeps the time the buffer played to; a
// playing one-shot advances and ends after its length; a looping one keeps its time.
void RunSilently(SoundVoice &v, Flt dt) {
  if (v.finished) return;
  Flt time = v.loadTime();
  if (v.started) {
    Dbl rate = Dbl(v.buffer.block()) * v.buffer.frequency();
    if (!(AtomicGet(v.changes) & (SOUND_CHANGE_TIME | SOUND_CHANGE_TIME_SETTING)) && rate)
      AtomicCAS(v.time, time, Flt(Dbl(Refill.used().playPos(v)) / rate));
    v.started = false;
    v.lastHalf = 255;
    v.buffer.del();
  } else if (v.playing && !v.loop) {
    if (AtomicClearBits(v.changes, SOUND_CHANGE_SPEED) & SOUND_CHANGE_SPEED) v.actualSpeed = v.computeSpeed();
    AtomicCAS(v.time, time, time + v.actualSpeed * dt);
    if (v.loadTime() >= v.getStream().info().length()) v.stop();
  }
}

void RefillOne(Ptr voice, Ptr, Int thread) { Refill.used().refill(*static_cast<SoundVoice *>(voice), thread); }

void RefillAudible() {
  Int t = SoundUpdateThreads(), c = Int(Cpu.threads);
  Int use = t < c ? std::max(t, 1) : c;
  ThreadPool &pool = SoundRefillPool();
  if (pool.threads() != use - 1) pool.create(false, use - 1);
  // At most workers + 1 threads, and no more than the records.
  pool.process(SoundAudible.data(), SoundAudible.elms(), Int(sizeof(SoundVoice *)), RefillOne, nullptr, -1, true);
}

Bool SoundThreadFunc(Thread &thread) {
  WakeEvent.wait(WakePeriodMs);
  while (SoundPauseStep()) {
    WakeEvent.wait();
    if (thread.wantStop()) return false;
  }
  SoundUpdate();
  return true;
}
}  // namespace

void SoundRefillCalls::refill(SoundVoice &voice, Int thread) { voice.refill(thread); }
Long SoundRefillCalls::playPos(SoundVoice &voice) { return voice.playPos(); }

void SoundRefillCallsSet(SoundRefillCalls *calls) { Refill.use(calls); }

Int SoundCapacity() { return Capacity; }
void SoundCapacity(Int capacity) { Capacity = capacity; }
Int SoundUpdateThreads() { return UpdateThreads; }
void SoundUpdateThreads(Int threads) { UpdateThreads = threads; }
Flt SoundMinPriority() { return MinPriority; }
void SoundMinPriority(Flt priority) {
  if (!std::isnan(priority)) MinPriority = std::clamp(priority, 0.0f, 1.0f);
}

void SoundPause() {
  AtomicSetBits(PauseState, PauseWanted);
  WakeEvent.on();
}

void SoundResume() {
  AtomicClearBits(PauseState, PauseWanted);
  WakeEvent.on();
}

void SoundCoreSpeedChanged() { SetOnEveryVoice(SOUND_CHANGE_SPEED); }
void SoundVolumeChanged() { SetOnEveryVoice(SOUND_CHANGE_VOLUME); }

ThreadPool &SoundRefillPool() {
  static ThreadPool pool;
  return pool;
}

Bool SoundCoreInit() {
  if (SoundInitialised) return SoundAvailable;
  LogStep("InitSound");
  {
    SyncLocker lock(SoundLock);
    SoundInitialised = true;
    SoundDeviceOpen();
  }
  SoundThreadStart();
  return SoundAvailable;
}

void SoundCoreShut() {
  SoundAvailable = false;
  SoundInitialised = false;
  SoundThreadStop();
  MusicShut();
  SoundRefillPool().del();
  SoundDeviceClose();
  SyncLocker lock(SoundLock);
  MixerClose();
}

Bool SoundThreadRunning() { return SoundThread.active(); }

void SoundThreadStart() {
  SoundGroupBonus[SOUND_GROUP_MUSIC] = 1;
  LastTime = Time.curTime();
  // The highest priority is best effort: without the right to raise it the thread runs at the
  // normal one.
  SoundThread.create(SoundThreadFunc, nullptr, 2);
}

void SoundThreadStop() {
  SoundThread.stop();
  AtomicClearBits(PauseState, PauseWanted);
  WakeEvent.on();
  WakeEvent.on();
  SoundThread.del();
  SyncLocker voices(SoundVoiceLock);
  SyncLocker device(SoundLock);
  SoundAudible.del();
  SoundVoices.clear();
}

void SoundCoreWake() { WakeEvent.on(); }

Bool SoundPauseStep() {
  Int state = AtomicGet(PauseState);
  if ((state & PauseWanted) && !(state & PausedNow)) {
    for (Int i = SoundAudible.elms() - 1; i >= 0; i--) SoundAudible[i]->buffer.stop();
    AtomicSetBits(PauseState, PausedNow);
    return true;
  }
  if ((state & PausedNow) && !(state & PauseWanted)) {
    for (SoundVoice *v : SoundAudible) v->buffer.play(true);
    AtomicClearBits(PauseState, PausedNow);
    LastTime = Time.curTime();  // the paused time counts for no record
    return false;
  }
  return state & PauseWanted;
}

namespace {
// A pass's voices: ageing, ranking, the refills and the listener.
void UpdateVoices() {
  SoundAudible.clear();
  Int capacity = SoundCapacity();
  Flt min_priority = SoundMinPriority();
  Dbl now = Time.curTime();
  Flt dt = Flt(now - LastTime);
  LastTime = now;
  {
    SyncLocker lock(SoundVoiceLock);
    for (Int i = SoundVoices.elms() - 1; i >= 0; i--)
      if (!SoundVoices[i].update(dt)) SoundVoices.removeValid(i, true);
    SoundVoices.sort(ByPriority);
    Int n = capacity >= 0 && capacity < SoundVoices.elms() ? capacity : SoundVoices.elms(), taken = 0;
    for (; SoundAvailable && taken < n && SoundVoices[taken].priority >= min_priority; taken++)
      SoundAudible.add(&SoundVoices[taken]);
    for (Int i = taken; i < SoundVoices.elms(); i++) RunSilently(SoundVoices[i], dt);
  }
  if (!EditorBuild()) {
    if (SoundAudible.elms()) RefillAudible();
    SoundListener.commit();
    return;
  }
  // The editor's build: the listener's changes go out with the refills (and wait while nothing
  // is audible); the deferred values are committed every pass.
  if (SoundAudible.elms()) {
    SoundListener.apply();
    RefillAudible();
  }
  if (SoundAvailable) SoundMix().commitDeferred();
}
}  // namespace

void SoundUpdate() {
  MusicUpdate();  // may start the next songs, which this pass then takes up
  UpdateVoices();
  SoundRecordsPoll();
}
}  // namespace XN
