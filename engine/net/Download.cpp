/*
 * Fetches one HTTP resource with a state machine that a worker thread runs in small steps. create
 * builds the request text and then starts the worker; step goes from connecting through sending to
 * receiving, and a redirect sets the machine back to connecting with a new request. Body bytes
 * pass through body and takeBody, or straight into data_ when their number is known, and finish
 * joins collected blocks into data_. The plain fields have no lock: create and del write them
 * while no worker runs, and the release store of DONE or ERROR publishes them.
 */
#include "net/Download.h"

#include <algorithm>
#include <climits>

#include "file/File.h"
#include "math/Random.h"
#include "memory/Memory.h"
#include "net/ResolveHost.h"
#include "string/Utf8.h"

namespace XN {
static std::atomic<Long> SizeLimit{Long(1) << 30};

Long DownloadSizeLimit() { return SizeLimit.load(std::memory_order_relaxed); }
void DownloadSizeLimit(Long bytes) { SizeLimit.store(bytes < 0 ? 0 : bytes, std::memory_order_relaxed); }

Download::Download() = default;

Download::Download(const Str &url, Memp<HTTPParam> params, File *upload, Long upload_size, Long offset, Long size) {
  create(url, params, upload, upload_size, offset, size);
}

// The multipart body's head for the fields and the file, and its tail.
static void Multipart(Memp<HTTPParam> params, Long upload_size, const Str8 &boundary, Str8 &head, Str8 &tail) {
  for (Int i = 0; i < params.elms(); i++) {
    const HTTPParam &p = *params[i];
    if (p.in_url) continue;
    head += "--";
    head += boundary;
    head += "\r\nContent-Disposition: form-data; name=\"";
    const Str8 name = UTF8(p.name), value = UTF8(p.value);
    for (Int c = 0; c < name.length(); c++) {
      // Control bytes are dropped from the name, since a line break in it would end the header
      // line early.
      if (Byte(name[c]) < 32) continue;
      if (name[c] == '"') head += '\\';
      head += name[c];
    }
    head += "\"\r\nContent-Type: form-data\r\nContent-Length: ";
    head += value.length();
    head += "\r\n\r\n";
    head += value;
    head += "\r\n";
  }
  head += "--";
  head += boundary;
  head += "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\nContent-Type: application/octet-stream\r\n"
          "Content-Transfer-Encoding: binary\r\nContent-Length: ";
  head += upload_size;
  head += "\r\n\r\n";
  // The file's bytes come between head and tail, so the tail brings the line break that must stand
  // before the closing boundary.
  tail = "\r\n--";
  tail += boundary;
  tail += "--\r\n";
}

Download &Download::create(const Str &url, Memp<HTTPParam> params, File *upload, Long upload_size, Long offset, Long size) {
  // Ends an earlier worker first, since everything below writes fields which that worker reads.
  del();
  given_url_ = url;
  offset_ = offset;
  asked_ = size;
  size_ = size;
  total_ = -1;
  limit_ = DownloadSizeLimit();
  upload_ = upload;
  upload_size_ = !upload ? 0 : upload_size >= 0 ? upload_size : std::max(Long(0), upload->size() - upload->pos());
  state_ = DownloadState::CONNECTING;

  Bool query = EncodeURL(url_, UTF8(url)), body_fields = false;
  for (Int i = 0; i < params.elms(); i++) {
    if (!params[i]->in_url) {
      body_fields = true;
      continue;
    }
    url_ += query ? '&' : '?';
    query = true;
    EncodeField(url_, *params[i]);
  }
  if (URLScheme(url_) == 2) {  // no TLS here: never sent in clear
    fail();
    return *this;
  }
  // An upload or a body field decides for POST before size is looked at, so HEAD is sent for size
  // 0 only without them.
  Str8 text = RequestHeader(url_, upload || body_fields ? "POST" : size == 0 ? "HEAD" : "GET"), head, tail;
  AppendRange(text, offset, size);
  if (upload) {
    Str8 boundary = "d5ubjyl0q4rwb8j4grz5vaxgnj2l1lpuh4ku";
    boundary += GlobalRandom.next();
    Multipart(params, upload_size_, boundary, head, tail);
    text += "Content-Type: multipart/form-data; boundary=";
    text += boundary;
    text += "\r\nContent-Length: ";
    // The announced length covers the multipart head, the file's bytes and the tail; stepSend
    // sends exactly these after the blank line.
    text += Long(head.length()) + upload_size_ + tail.length();
    text += "\r\nCache-Control: no-cache\r\n";
  } else if (body_fields) {
    for (Int i = 0; i < params.elms(); i++) {
      if (params[i]->in_url) continue;
      if (head.length()) head += '&';
      EncodeField(head, *params[i]);
    }
    text += "Content-type: application/x-www-form-urlencoded\r\nContent-Transfer-Encoding: binary\r\nContent-Length: ";
    text += head.length();
    text += "\r\n";
  }
  text += "\r\n";
  text += head;
  setRequest(text, tail);
  buffer_.setNum(STEP_BYTES);
  // Starting the worker comes last: from here on it uses the request, the buffer and the other
  // fields set above.
  if (!worker_.borrow(ThreadFunc, this)) fail();
  return *this;
}

// Stores text and tail in one block, with request_size_ marking where text ends. stepSend pauses
// at that mark to send the upload; with an empty tail the mark is the end of the block.
void Download::setRequest(const Str8 &text, const Str8 &tail) {
  request_.setNum(text.length() + tail.length());
  Copy(request_.data(), static_cast<CChar8 *>(text), text.length());
  Copy(request_.data() + text.length(), static_cast<CChar8 *>(tail), tail.length());
  request_size_ = text.length();
  request_sent_ = 0;
}

void Download::freeBuffers() {
  collected_.del();
  request_.del();
  addresses_.del();
  buffer_.del();
  header_.del();
}

Download &Download::del(Int wait_ms) {
  if (worker_.created()) {
    worker_.stop();
    if (!worker_.wait(wait_ms)) worker_.wait(-1);  // only a host lookup lasts beyond a step's millisecond
    worker_.del();
  }
  // The worker has ended by now, so its socket, buffers and counters can be reset without a lock.
  socket_.del();
  freeBuffers();
  Ptr data = data_;
  Free(data);
  data_ = nullptr;
  chunks_ = ChunkedDecoder();
  chunked_ = stage_ = partial_ = false;
  redirects_ = request_size_ = request_sent_ = 0;
  offset_ = skip_ = skipped_ = limit_ = upload_sent_ = upload_size_ = 0;
  asked_ = cap_ = -1;
  upload_ = nullptr;
  modified_.zero();
  url_.del();
  given_url_.del();
  done_ = 0;
  size_ = 0;
  total_ = -1;
  state_.store(DownloadState::NONE, std::memory_order_release);
  return *this;
}

Bool Download::ThreadFunc(Thread &thread) { return static_cast<Download *>(thread.user())->step(); }

// Runs one step for the current state. DONE is set in the middle of a step that still returns
// true; the next call then reaches the default case, which closes the socket and returns false.
Bool Download::step() {
  switch (state()) {
    case DownloadState::CONNECTING: return stepConnect();
    case DownloadState::SENDING: return stepSend();
    case DownloadState::RECEIVING: return stage_ ? stepBody() : stepHeader();
    default: socket_.del(); return false;
  }
}

// Ends the download from any step: the false it returns is passed on as the step's own result.
// data_ and the counters stay as they are until del.
Bool Download::fail() {
  socket_.del();
  freeBuffers();
  url_.del();
  state_.store(DownloadState::ERROR, std::memory_order_release);
  return false;
}

// Each call does one of two things: it checks a connection already under way, or it takes the next
// address and starts one. The host is looked up on the first call, when stage_ is still false.
// Running out of addresses is what fails the download.
Bool Download::stepConnect() {
  if (socket_.is()) {
    if (socket_.wait(1)) {
      // stage_ has a second meaning while receiving, so it must be false again before stepHeader's
      // turn comes.
      stage_ = false;
      state_ = DownloadState::SENDING;
    } else if (socket_.connectFailed()) {
      socket_.del();  // the next address follows
    }
    return true;
  }
  if (!stage_) {
    stage_ = true;
    Mems<SockAddr> found;
    ResolveHost(found, FromUTF8(URLHost(url_)), 80);
    addresses_.setNum(found.elms());  // kept last first, taken from the end
    for (Int i = 0; i < found.elms(); i++) addresses_[found.elms() - 1 - i] = found[i];
  }
  if (!addresses_.elms()) return fail();
  const SockAddr to = addresses_.last();
  addresses_.setNum(addresses_.elms() - 1);
  if (!socket_.createTcp(to)) return fail();
  // 1 goes on to sending, 2 keeps the socket for the next step to wait on, and any other result
  // drops it so that the next step tries another address.
  switch (socket_.connect(to, 1)) {
    case 1:
      stage_ = false;
      state_ = DownloadState::SENDING;
      break;
    case 2: break;
    default: socket_.del(); break;
  }
  return true;
}

// Sends what the socket takes of the request up to end. A socket that is not ready, or one that
// takes a part, leaves the rest to later steps through request_sent_.
Bool Download::sendFrom(Int end) {
  if (!socket_.waitWrite(1)) return true;
  const Int sent = socket_.send(request_.data() + request_sent_, end - request_sent_);
  if (sent <= 0) return fail();
  request_sent_ += sent;
  return true;
}

// Sends in three phases, told apart by the counters: the request up to request_size_, the upload,
// then the tail. Without an upload upload_size_ is 0 and the tail is empty, so the last two phases
// fall away.
Bool Download::stepSend() {
  if (request_sent_ < request_size_) return sendFrom(request_size_);
  if (upload_sent_ < upload_size_) {
    if (!socket_.waitWrite(1)) return true;
    const Int n = Int(std::min(Long(STEP_BYTES), upload_size_ - upload_sent_));
    if (!upload_->get(buffer_.data(), n)) return fail();
    const Int sent = socket_.send(buffer_.data(), n);
    if (sent <= 0) return fail();
    upload_sent_ += sent;
    // The file goes back by what the socket did not take, so that the next read starts there: with
    // 65536 bytes read and 40000 sent, it moves back 25536.
    if (sent < n && !upload_->pos(upload_->pos() - (n - sent))) return fail();
    return true;
  }
  if (request_sent_ < request_.elms()) return sendFrom(request_.elms());
  state_ = DownloadState::RECEIVING;
  return true;
}

Bool Download::stepHeader() {
  if (!socket_.waitRead(1)) return true;
  const Int n = socket_.receive(buffer_.data(), STEP_BYTES);
  if (n <= 0) return fail();  // closed before the header's end
  // The four bytes ending the header can be split between two receives, so the search starts up to
  // three bytes back. With 100 bytes held and the last '\n' arriving first in the new ones, from
  // is 97, the end is found at 4 + 97 = 101, and the body starts at buffer_[1].
  const Int old = header_.elms(), from = std::max(0, old - 3);
  header_.setNum(old + n);
  Copy(header_.data() + old, buffer_.data(), n);
  Int end = ResponseHeadEnd(header_.data() + from, header_.elms() - from);
  if (!end) return header_.elms() < MAX_HEADER ? true : fail();
  end += from;
  // header_ can also hold body bytes from the last receive, so the limit is checked again on the
  // header's own length.
  if (end > MAX_HEADER) return fail();
  HTTPResponseHead head;
  if (!ParseResponseHead(header_.data(), end, head)) return fail();
  const Int s = head.status;
  if (s != 200 && s != 206 && s != 300 && s != 301 && s != 302) return fail();
  // A location is followed whatever the accepted status is; a 300, 301 or 302 without one goes on
  // as an ordinary body.
  if (head.has_location) return redirect(head.location);
  modified_ = head.modified;
  stage_ = true;
  if (!startBody(head)) return fail();
  // Body bytes that came with the header are handed on here, as the socket will not deliver them
  // again.
  return body(buffer_.data() + (end - old), n - (end - old));
}

// Builds the new URL and request, then clears what belongs to the old connection, so that
// stepConnect looks up the new host. The tenth redirect is still followed and the eleventh fails.
Bool Download::redirect(const Str8 &location) {
  if (!location.length() || ++redirects_ > MAX_REDIRECTS) return fail();
  Str8 url;
  if (const Int scheme = URLScheme(location)) {
    if (scheme == 2) return fail();  // never downgraded to clear text
  } else {
    const Int host_end = URLHostEnd(url_);
    Int end = host_end;
    if (location[0] != '/') {  // relative: beside the path's last component, without the query
      Int query = host_end;
      while (query < url_.length() && url_[query] != '?') query++;
      for (Int i = host_end; i < query; i++)
        if (url_[i] == '/') end = i + 1;
    }
    for (Int i = 0; i < end; i++) url += url_[i];
    if (location[0] != '/' && end == host_end) url += '/';
  }
  EncodeURL(url, location);
  url_ = url;
  stage_ = false;
  header_.del();
  socket_.del();
  addresses_.del();
  upload_ = nullptr;  // fields and uploads are not sent again
  upload_sent_ = upload_size_ = 0;
  Str8 text = RequestHeader(url_, asked_ == 0 ? "HEAD" : "GET");
  AppendRange(text, offset_, asked_);
  text += "\r\n";
  setRequest(text, Str8());
  state_ = DownloadState::CONNECTING;
  return true;
}

Bool Download::startBody(const HTTPResponseHead &head) {
  chunked_ = head.chunked;
  partial_ = head.status == 206;
  if (asked_ == 0) {  // the size only
    total_ = head.length >= 0 ? head.length : std::max(Long(0), head.range_total);
    state_.store(DownloadState::DONE, std::memory_order_release);
    return true;
  }
  // A range answered with the whole resource: drop what comes before the range, keep its size.
  if (head.status == 200) {
    // With offset 1000 and size 500, a 200 of 5000 bytes sets skip_ to 1000 and cap_ to 500; body
    // below becomes min(4000, 500) = 500 and total_ is 5000.
    skip_ = asked_ > 0 || offset_ > 0 ? std::max(Long(0), offset_) : 0;
    cap_ = asked_ > 0 ? asked_ : -1;
  }
  total_ = partial_ ? head.range_total : head.length;
  if (chunked_ || head.length < 0) {
    size_ = -1;
    // The decoder also counts the bytes that will be dropped, so its limit is raised by skip_,
    // held at LLONG_MAX where the sum would overflow.
    chunks_ = ChunkedDecoder(limit_ > LLONG_MAX - skip_ ? LLONG_MAX : limit_ + skip_);
    return true;
  }
  Long body = std::max(Long(0), head.length - skip_);
  if (cap_ >= 0) body = std::min(body, cap_);
  if (partial_ && total_ < 0) total_ = body;
  if (body > limit_) return false;
  data_ = static_cast<Byte *>(AllocOrNull(body));
  if (body && !data_) return false;
  size_ = body;
  // An empty body is done at once; stepBody would take the zero bytes it receives for a lost
  // connection.
  if (!body) state_.store(DownloadState::DONE, std::memory_order_release);
  return true;
}

void Download::collect(const Byte *bytes, Int n) {
  while (n > 0) {
    // Each copy stays inside one block, whose elements lie next to each other: with blocks of
    // 65536 and 65000 bytes held, 1000 new bytes are copied as 536 and 464.
    const Int room = collected_.blockElms() - collected_.elms() % collected_.blockElms(), k = std::min(n, room);
    const Int at = collected_.addNum(k);
    Copy(&collected_[at], bytes, k);
    bytes += k;
    n -= k;
  }
}

Bool Download::takeBody(const Byte *bytes, Int n) {
  // Bytes that follow a finished body, such as the rest of a chunk after cap_ was reached, are
  // accepted and ignored.
  if (state() != DownloadState::RECEIVING) return true;
  if (skip_ > 0) {
    const Int k = Int(std::min(Long(n), skip_));
    skip_ -= k;
    skipped_ += k;
    bytes += k;
    n -= k;
  }
  if (n <= 0) return true;
  const Long done = done_.load(std::memory_order_relaxed);
  if (size_ >= 0) {
    const Int k = Int(std::min(Long(n), size_ - done));
    Copy(data_ + done, bytes, k);
    done_.store(done + k, std::memory_order_relaxed);
    if (done + k == size_) state_.store(DownloadState::DONE, std::memory_order_release);
    return true;
  }
  const Int k = cap_ >= 0 ? Int(std::min(Long(n), cap_ - done)) : n;
  if (done + k > std::min(limit_, Long(INT_MAX))) return false;  // collected in blocks counted by an Int
  collect(bytes, k);
  done_.store(done + k, std::memory_order_relaxed);
  return cap_ >= 0 && done + k >= cap_ ? finish() : true;
}

Bool Download::ChunkSink(Ptr user, const Byte *data, Int size) { return static_cast<Download *>(user)->takeBody(data, size); }

Bool Download::stepBody() {
  if (!socket_.waitRead(1)) return true;
  const Long done = done_.load(std::memory_order_relaxed), size = size_.load(std::memory_order_relaxed);
  // A known size_ means the body is not chunked, since startBody leaves size_ at -1 for chunked
  // ones, so no decoding is needed here.
  if (size >= 0 && !skip_) {  // straight into the final block
    const Int n = socket_.receive(data_ + done, Int(std::min(Long(INT_MAX), size - done)));
    if (n <= 0) return fail();
    done_.store(done + n, std::memory_order_relaxed);
    if (done + n == size) state_.store(DownloadState::DONE, std::memory_order_release);
    return true;
  }
  const Int n = socket_.receive(buffer_.data(), STEP_BYTES);
  if (n <= 0) return size < 0 && !chunked_ ? finish() : fail();  // a body of open length ends at the close
  return body(buffer_.data(), n);
}

Bool Download::body(const Byte *bytes, Int n) {
  if (!chunked_) return takeBody(bytes, n) || fail();
  switch (chunks_.feed(bytes, n, ChunkSink, this)) {
    case ChunkedDecoder::Result::BAD: return fail();
    // takeBody may already have finished at cap_; a second finish would replace data_ with an
    // empty block.
    case ChunkedDecoder::Result::END: return state() == DownloadState::RECEIVING ? finish() : true;
    default: return true;
  }
}

Bool Download::finish() {
  const Int count = collected_.elms();
  data_ = static_cast<Byte *>(AllocOrNull(count));
  if (count && !data_) return fail();
  collected_.copyTo(data_);
  collected_.del();
  // A range from offset 1000 that brought 500 bytes gives 1500; for a whole answer the dropped
  // bytes are counted instead.
  if (total_ < 0 && asked_ < 0) total_ = (partial_ ? offset_ : skipped_) + count;  // the body ran to the resource's end
  size_ = count;
  // Stored after data_, size_ and total_, so an owner that sees DONE through state() sees them
  // too.
  state_.store(DownloadState::DONE, std::memory_order_release);
  return true;
}
}  // namespace XN
