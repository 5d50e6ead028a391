#pragma once
// Download: one resource fetched over plain HTTP/1.1 (port 80) on a worker thread of its own,
// optionally with form fields and an uploaded file, its body handed over as one memory block.
// The worker is a borrowed Thread body (thread/ParkedThreads.h): downloads made one after
// another run on one system thread instead of starting and ending one each.
//
// The owner calls create, then polls state() and the counters from its own thread; data() holds
// size() bytes once the state is DONE. url() and modified() are the worker's: read them in DONE
// (url() is cleared by an error). The owner stops the worker with del (waits) or stop (does not).
//
// Requests: GET, HEAD for a size-only request (size 0), POST when there is an upload or a body
// field (url-encoded, or multipart form data with the upload). A range is asked when size > 0
// or when an offset is given; a server that answers it with the whole resource (200) has the
// first `offset` bytes dropped, so the body is always the bytes asked for.
//
// Responses: status 200, 206, 300, 301 and 302 are accepted, every other code fails. A
// "Location:" is followed (absolute "http://", root "/..." or relative to the path), at most
// MAX_REDIRECTS times; bodies of announced length, chunked bodies and bodies that run to the
// connection's close are read.
//
// Failures give the state ERROR and no message: no address for the host, every address
// refused, the peer closing before the header's end or a body's announced end, a header above
// MAX_HEADER bytes, a malformed status line, length or chunk, a refused status, an empty
// "Location:", too many redirects, an "https://" URL or redirect (there is no TLS: it is never
// fetched in clear), a body above DownloadSizeLimit() or one the heap cannot hold, an upload
// that cannot be read.
//
// Every wait of the worker lasts at most 1 ms and each step moves at most one receive, so a stop
// is noticed within a step; a host lookup is the only step that can take longer.
#include <atomic>

#include "base/Types.h"
#include "memory/Memb.h"
#include "memory/Memp.h"
#include "memory/Mems.h"
#include "net/ChunkedDecoder.h"
#include "net/HTTPRequest.h"
#include "net/HTTPResponse.h"
#include "net/SockAddr.h"
#include "net/Socket.h"
#include "platform/DateTime.h"
#include "string/Str.h"
#include "string/Str8.h"
#include "thread/Thread.h"

namespace XN {
class File;

// The largest body a download accepts, in bytes (a setting for every download started after
// it is changed; any thread). 1 GiB by default; values below 0 count as 0.
Long DownloadSizeLimit();
void DownloadSizeLimit(Long bytes);

enum class DownloadState : Byte { NONE, CONNECTING, SENDING, RECEIVING, DONE, ERROR };

class Download {
 public:
  static constexpr Int MAX_REDIRECTS = 10, MAX_HEADER = 65536, STEP_BYTES = 65536;

  Download();
  // Constructs, then create.
  Download(const Str &url, Memp<HTTPParam> params = {}, File *upload = nullptr, Long upload_size = -1, Long offset = 0,
           Long size = -1);
  ~Download() { del(); }
  Download(const Download &) = delete;
  Download &operator=(const Download &) = delete;

  // del without a time limit, then builds the request and starts the worker. params may be
  // empty; upload may be null (it is not owned, and no one else may use it while it is sent);
  // upload_size below 0 sends from the file's position to its end. offset is the first byte
  // wanted; size the number of bytes wanted, -1 for all, 0 for the size only.
  Download &create(const Str &url, Memp<HTTPParam> params = {}, File *upload = nullptr, Long upload_size = -1,
                   Long offset = 0, Long size = -1);
  // Stops the worker, waiting up to wait_ms (negative: no limit) for it to end, and returns to
  // the state NONE with everything freed. A worker inside a host lookup when the time runs out
  // is waited for to the lookup's end, since the fields it writes are cleared here.
  Download &del(Int wait_ms = -1);

  void pause() { worker_.pause(); }
  void resume() { worker_.resume(); }
  void stop() { worker_.stop(); }
  // Waits for the worker to end, at most ms (negative: no limit); false when the time ran out.
  Bool wait(Int ms = -1) { return worker_.wait(ms); }

  DownloadState state() const { return state_.load(std::memory_order_acquire); }
  Long done() const { return done_.load(std::memory_order_relaxed); }
  // Body bytes expected: as asked, then the response's length; -1 while it is open.
  Long size() const { return size_.load(std::memory_order_relaxed); }
  // The whole resource's size from the response; -1 until it is known.
  Long totalSize() const { return total_.load(std::memory_order_relaxed); }
  Long offset() const { return offset_; }
  const Byte *data() const { return data_; }
  const DateTime &modified() const { return modified_; }
  const Str8 &url() const { return url_; }

 private:
  static Bool ThreadFunc(Thread &thread);
  Bool step();
  Bool stepConnect();
  Bool stepSend();
  Bool stepHeader();
  void collect(const Byte *bytes, Int n);
  Bool stepBody();
  Bool sendFrom(Int end);
  Bool headerDone(Int head_size);
  Bool redirect(const Str8 &location);
  Bool startBody(const HTTPResponseHead &head);
  Bool body(const Byte *bytes, Int n);      // body bytes as they came: false and ERROR when refused
  Bool takeBody(const Byte *bytes, Int n);  // decoded body bytes; false when refused
  static Bool ChunkSink(Ptr user, const Byte *data, Int size);
  Bool finish();
  Bool fail();
  void setRequest(const Str8 &text, const Str8 &tail);
  void freeBuffers();

  // Written by the worker, read by the owner at any time.
  std::atomic<DownloadState> state_{DownloadState::NONE};
  std::atomic<Long> done_{0}, size_{0}, total_{-1};

  Bool chunked_ = false;
  Bool stage_ = false;  // connecting: the addresses are resolved; receiving: the header is complete
  Int redirects_ = 0;
  Int request_size_ = 0, request_sent_ = 0;
  Long offset_ = 0, asked_ = -1;  // the range asked for
  Long skip_ = 0;                 // body bytes still to drop (a range answered by the whole)
  Long skipped_ = 0;              // body bytes dropped so far
  Bool partial_ = false;          // the answer is a range (206)
  Long cap_ = -1;                 // most bytes to collect of a body of open length, -1 none
  Long limit_ = 0;                // DownloadSizeLimit when created
  Long upload_sent_ = 0, upload_size_ = 0;
  Byte *data_ = nullptr;
  File *upload_ = nullptr;
  DateTime modified_;
  Str8 url_;
  Str given_url_;
  Mems<Char8> header_;  // the response header so far: the peer's bytes, any of them
  Thread worker_;
  Socket socket_;
  ChunkedDecoder chunks_;
  Memb<Byte> collected_{65536};
  Mems<Byte> request_, buffer_;
  Mems<SockAddr> addresses_;
};
}  // namespace XN
