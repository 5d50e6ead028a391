/*
 * Asks the configured services for the public address with parallel downloads and polls them until
 * one answer parses or none is pending. start creates the downloads and queues the first check,
 * check reads finished answers, and end tears everything down. active_ changes only under lock_,
 * while its unlocked reads serve as quick exits that are repeated once the lock is held.
 */
#include "net/IPLookup.h"

#include <algorithm>

#include "file/TextFile.h"
#include "services/ProcessCalls.h"
#include "services/Time.h"
#include "string/Str8.h"
#include "thread/CallQueue.h"

namespace XN {
IPLookupClass IPLookup;

namespace {
Str ServiceURL(Int index, const Str &host) {
  Str url = "http://";
  url += host;
  if (index == 1) url += "/";
  if (index == 2) url += "/ip";
  return url;
}
}  // namespace

IPLookupClass::~IPLookupClass() { end(false); }  // the main loop's queue may be gone at exit

Str IPLookupClass::host(Int index) const {
  SyncLocker locker(lock_);
  // The cast turns a negative index into a large one, so a single comparison rejects both ends: -1
  // becomes 4294967295, which is not below 3.
  return UInt(index) < UInt(SERVICES) ? hosts_[index] : Str();
}
void IPLookupClass::host(Int index, const Str &host) {
  SyncLocker locker(lock_);
  if (UInt(index) < UInt(SERVICES)) hosts_[index] = host;
}

SockAddr IPLookupClass::address() const {
  SyncLocker locker(lock_);
  return address_;
}

void IPLookupClass::QueuedCheck(Ptr user) { static_cast<IPLookupClass *>(user)->update(true); }

void IPLookupClass::queue() {
  // Without a main queue nothing is scheduled, and the lookup then advances only through wait or
  // direct update calls.
  if (CallQueue *calls = ProcessServices.used().mainCalls()) calls->addLocked(QueuedCheck, this);
}

void IPLookupClass::start() {
  if (active()) return;
  SyncLocker locker(lock_);
  // Another thread may have started a lookup between the first test and taking the lock; creating
  // the downloads again would disturb that one.
  if (active()) return;
  Bool any = false;
  for (Int i = 0; i < SERVICES; i++) {
    if (!hosts_[i].length()) continue;
    downloads_[i].create(ServiceURL(i, hosts_[i]));
    any = true;
  }
  if (!any) return;
  active_.store(true, std::memory_order_release);
  queue();
}

void IPLookupClass::update(Bool requeue) {
  // The queued call runs under the main queue's lock, which another thread holding this lock
  // may be waiting for (start and del queue and unqueue under it): it does not wait here.
  if (!requeue) lock_.on();
  else if (!lock_.tryOn()) return queue();
  check(requeue);
  lock_.off();
}

// Runs with lock_ held by update; del takes it again inside, which works because the lock is
// recursive.
void IPLookupClass::check(Bool requeue) {
  if (!active()) return;
  Bool pending = false;
  // When several answers are finished in the same check, the highest index is tried first. A
  // download still running at a higher index does not hold back a finished one below it.
  for (Int i = SERVICES - 1; i >= 0; i--) {
    Download &d = downloads_[i];
    switch (d.state()) {
      case DownloadState::CONNECTING:
      case DownloadState::SENDING:
      case DownloadState::RECEIVING: pending = true; break;
      case DownloadState::DONE:
        if (answer(i)) return del();
        d.del();  // no longer counts
        break;
      default: break;
    }
  }
  if (!pending) del();
  else if (requeue) queue();
}

// Overwrites address_ even when the text does not parse, so a false result also discards the
// address found earlier.
Bool IPLookupClass::answer(Int index) {
  const Download &d = downloads_[index];
  Str8 line;
  TextFile text;
  if (d.size() > 0 && text.readMem(d.data(), Int(std::min(d.size(), Long(ANSWER_BYTES))))) text.getLine(line);
  CChar8 *at = line.length() ? static_cast<CChar8 *>(line) : "";
  if (index == 0) {  // "label: address"
    while (*at && *at != ':') at++;
    if (*at) at++;
    if (*at == ' ') at++;
  }
  const Int port = address_.port();
  address_.zero().port(port);
  return address_.setIPText(at);
}

void IPLookupClass::wait() {
  for (;;) {
    update(false);
    if (!active()) return;
    TimeClass::wait(1);
  }
}

void IPLookupClass::del() { end(true); }

// The queued check is withdrawn before the downloads are deleted and active_ is cleared, so no
// call holding this pointer stays queued after a normal stop. With unqueue false the queue is not
// touched at all, as the destructor needs.
void IPLookupClass::end(Bool unqueue) {
  if (!active()) return;
  SyncLocker locker(lock_);
  if (!active()) return;
  for (Int i = SERVICES - 1; i >= 0; i--) downloads_[i].stop();
  if (CallQueue *calls = unqueue ? ProcessServices.used().mainCalls() : nullptr) calls->excludeLocked(QueuedCheck, this);
  for (Download &d : downloads_) d.del();
  active_.store(false, std::memory_order_release);
}

void RequestPublicAddress(Bool refresh) {
  if (refresh || !PublicAddressKnown()) IPLookup.start();
}
Bool PublicAddressKnown() { return IPLookup.address().valid(); }
Bool PublicAddressBusy() { return IPLookup.active(); }
}  // namespace XN
