#pragma once
// IPLookup: the machine's public address (the one the internet sees), asked of up to three IP
// echo services over plain HTTP at once; the first answer that reads as an address wins.
//
// The services are settings, empty by default: the engine names no outside host, and with none
// set a lookup ends at once with no address and nothing is contacted. The URL and the answer's
// form differ by service:
//   0  "http://" + host          the first line from after its first ':' (and one blank after
//                                it): "ip: 1.2.3.4"
//   1  "http://" + host + "/"    the first line: "1.2.3.4"
//   2  "http://" + host + "/ip"  the first line: "1.2.3.4"
// An answer is dotted IPv4 (kept in mapped form) or IPv6 text; only its first ANSWER_BYTES
// bytes are read.
//
// start runs one Download per service set (a GET of the whole body) on their own threads. The
// downloads are checked once a frame by a call on the main loop's queue (ProcessCalls::
// mainCalls), which queues itself again while answers are awaited, or by wait, which checks
// every millisecond on the caller's thread. A check reads the finished answers from service 2
// down to 0: the first that parses ends the lookup with that address; one that does not parse
// leaves no address (an address found earlier stays only until then) and its download is
// dropped; the lookup ends with no address when nothing is pending any more.
//
// Any thread may call every operation; one recursive lock guards the fields. The queued check
// never waits for that lock while the main loop holds its queue's: when the lock is taken it
// looks again next frame. del (also ShutSocket, and the process's exit) stops the downloads and
// waits for their threads.
#include <atomic>

#include "base/Types.h"
#include "net/Download.h"
#include "net/SockAddr.h"
#include "string/Str.h"
#include "thread/SyncLock.h"

namespace XN {
class IPLookupClass {
 public:
  static constexpr Int SERVICES = 3, ANSWER_BYTES = 4096;

  IPLookupClass() = default;
  ~IPLookupClass();
  IPLookupClass(const IPLookupClass &) = delete;
  IPLookupClass &operator=(const IPLookupClass &) = delete;

  // The host of service index (0-2; others are empty and ignored): a name or address, no scheme,
  // no port. A change applies to lookups started after it.
  Str host(Int index) const;
  void host(Int index, const Str &host);

  // Starts a lookup unless one is active (or no service is set). The address found earlier stays
  // until the check reads the next answer.
  void start();
  // Checks the downloads once; requeue (the queued call's) queues the check for the next frame
  // while answers are awaited.
  void update(Bool requeue);
  // Checks the downloads every millisecond until the lookup is no longer active.
  void wait();
  // Stops the lookup: its downloads end and their threads are waited for; the address stays.
  void del();

  Bool active() const { return active_.load(std::memory_order_acquire); }
  // The address found, port 0; all zero while none is known.
  SockAddr address() const;

 private:
  static void QueuedCheck(Ptr user);
  void queue();
  void check(Bool requeue);
  Bool answer(Int index);
  void end(Bool unqueue);

  std::atomic<Bool> active_{false};
  SockAddr address_;
  Download downloads_[SERVICES];
  Str hosts_[SERVICES];
  mutable SyncLock lock_;
};
extern IPLookupClass IPLookup;

// Starts a lookup when no address is known, or always when refresh is set (a running one is not
// started again).
void RequestPublicAddress(Bool refresh);
// Whether an address has been found.
Bool PublicAddressKnown();
// Whether a lookup is active.
Bool PublicAddressBusy();
}  // namespace XN
