#pragma once
// A scripted HTTP peer for the download tests: listens on a loopback address, port 80 by
// default (inside the tests' network namespace), and runs the test's script for every connection
// on a thread of its own, so several clients can be served at once. The script reads the request
// and writes exact bytes, in pieces, with pauses, or closes early, or never answers. The mail
// tests use it for SMTP on [::1]:25, reading line by line (until). Written with the system's
// calls alone, apart from the engine's socket layer under test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackAddress.h"

namespace XNTest {
// The requests a peer has read, in order; any thread.
class HttpPeerRecord {
 public:
  void add(const std::string &request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

class HttpPeerConnection {
 public:
  HttpPeerConnection(int fd, const std::atomic<bool> &stopping, HttpPeerRecord &record)
      : fd_(fd), stopping_(stopping), record_(record) {}
  ~HttpPeerConnection() { close(); }

  // The request, recorded: its head through the blank line, then as many body bytes as its
  // "Content-Length:" gives. What came before a close or the peer's stop when it ends early.
  std::string request() {
    std::string text = read();
    record_.add(text);
    return text;
  }
  // What the client sends up to and including the next end (a command line "\r\n", a mail
  // message "\r\n.\r\n"), recorded as a request unless empty; what came before a close or the
  // peer's stop when it ends early. The client sends nothing more before it has an answer.
  std::string until(const std::string &end) {
    std::string text;
    while (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end))
      if (!receive(text)) break;
    if (!text.empty()) record_.add(text);
    return text;
  }
  // Writes every byte (false when the client has gone).
  bool send(const std::string &bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += size_t(n);
    }
    return true;
  }
  // Sends the pieces with a pause after each, so that each reaches the client in a read of its own.
  bool sendPieces(const std::vector<std::string> &pieces, int pause_ms = 5) {
    for (const std::string &piece : pieces) {
      if (!send(piece)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    return true;
  }
  // Holds the connection open without a word until the peer stops.
  void silent() {
    while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Holds it until the client closes it (or the peer stops).
  void untilClosed() {
    std::string rest;
    while (receive(rest)) rest.clear();
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string read() {
    std::string text;
    size_t head_end;
    while ((head_end = text.find("\r\n\r\n")) == std::string::npos)
      if (!receive(text)) return text;
    size_t length = 0;
    const size_t at = text.find("Content-Length: ");
    if (at != std::string::npos && at < head_end) length = std::stoull(text.substr(at + 16));
    while (text.size() < head_end + 4 + length)
      if (!receive(text)) break;
    return text;
  }
  bool receive(std::string &text) {
    while (!stopping_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      char buffer[65536];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      text.append(buffer, size_t(n));
      return true;
    }
    return false;
  }

  int fd_;
  const std::atomic<bool> &stopping_;
  HttpPeerRecord &record_;
};

class ScriptedHttpPeer {
 public:
  using Script = std::function<void(HttpPeerConnection &)>;

  // Listens on ip:port (an IPv6 ip holds a ':'); listening() tells whether that worked.
  ScriptedHttpPeer(const char *ip, Script script, int port = 80) : script_(std::move(script)) {
    const LoopbackAddress at(ip, port);
    fd_ = socket(at.family(), SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = at.length && !bind(fd_, at.get(), at.length);
    if (!bound || listen(fd_, 64)) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~ScriptedHttpPeer() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread &t : serving_) t.join();
    if (fd_ >= 0) ::close(fd_);
  }

  bool listening() const { return fd_ >= 0; }
  int connections() const { return connections_; }
  // Every request read by HttpPeerConnection::request, in the order they were read.
  std::vector<std::string> requests() { return record_.requests(); }

 private:
  void acceptLoop() {
    while (!stopping_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      const int conn = accept(fd_, nullptr, nullptr);
      if (conn < 0) continue;
      const int on = 1;
      setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      connections_++;
      serving_.emplace_back([this, conn] {
        HttpPeerConnection c(conn, stopping_, record_);
        script_(c);
      });
    }
  }

  int fd_ = -1;
  Script script_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  std::vector<std::thread> serving_;  // touched by the acceptor alone until it has ended
  HttpPeerRecord record_;
};
}  // namespace XNTest
