#include "net/Mail.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "memory/Mems.h"
#include "net/SockAddr.h"
#include "net/Socket.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr Int MAIL_PORT = 25, REPLY_BYTES = 65536, SEND_PIECE = 4096;
std::atomic<Int> MailTimeout{10000};

using MailClock = std::chrono::steady_clock;

// The text as the code page has it; false when it holds a CR, an LF or a NUL.
Bool MailLine(const Str &text, Str8 &out) {
  out = text;
  for (Int i = 0; i < out.length(); i++)
    if (out[i] == '\r' || out[i] == '\n' || out[i] == '\0') return false;
  return true;
}

// A connected, blocking socket to the local mail port.
Bool ConnectMail(Socket &socket) {
  SockAddr at;
  at.setLocalhost(MAIL_PORT);
  return socket.createTcp(at) && socket.connect(at, SendMailTimeout()) == 1 && socket.block(true);
}

class MailDialogue {
 public:
  explicit MailDialogue(Socket &socket) : socket_(socket) { buffer_.setNum(REPLY_BYTES); }

  // Sends text, then reads the reply; true when its code is expect, or of its hundred when
  // expect is a multiple of 100.
  Bool step(const Str8 &text, Int expect) { return send(text) && reply(expect); }
  // Reads a reply as step does.
  Bool reply(Int expect) {
    const Int code = readReply();
    if (!code) return false;  // no reply: no QUIT either
    if (expect % 100 ? code == expect : code / 100 == expect / 100) return true;
    quit();
    return false;
  }
  void quit() {
    if (send("QUIT\r\n")) readReply();
  }

 private:
  // Every byte, in pieces that each wait for room at most the time-out.
  Bool send(const Str8 &text) {
    for (Int sent = 0; sent < text.length();) {
      if (!socket_.waitWrite(SendMailTimeout())) return false;
      const Int n = socket_.send(static_cast<CChar8 *>(text) + sent, std::min(SEND_PIECE, text.length() - sent));
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }
  // The code of one whole reply (its last line's), read within the time-out; 0 for none: a
  // time-out, a close, a line without a three-digit code, or more than REPLY_BYTES.
  Int readReply() {
    const MailClock::time_point end = MailClock::now() + std::chrono::milliseconds(SendMailTimeout());
    Int size = 0, line = 0;
    for (;;) {
      for (Int i = line; i < size; i++) {
        if (buffer_[i] != '\n') continue;
        const Int code = lineCode(line, i);
        if (code <= 0) return 0;
        if (buffer_[line + 3] != '-') return code;
        line = i + 1;
      }
      const Long left = std::chrono::duration_cast<std::chrono::milliseconds>(end - MailClock::now()).count();
      if (left <= 0 || size == REPLY_BYTES || !socket_.waitRead(Int(left))) return 0;
      const Int n = socket_.receive(buffer_.data() + size, REPLY_BYTES - size);
      if (n <= 0) return 0;
      size += n;
    }
  }
  // The code at the start of the line from..lf, -1 when it has none.
  Int lineCode(Int from, Int lf) const {
    if (lf - from < 3) return -1;
    Int code = 0;
    for (Int i = from; i < from + 3; i++) {
      if (buffer_[i] < '0' || buffer_[i] > '9') return -1;
      code = code * 10 + (buffer_[i] - '0');
    }
    const Char8 after = buffer_[from + 3];  // the line feed at the latest
    return after == ' ' || after == '-' || after == '\r' || after == '\n' ? code : -1;
  }

  Socket &socket_;
  Mems<Char8> buffer_;
};

// The text with every line that starts with '.' given a second one.
Str8 DotStuffed(const Str8 &text) {
  Str8 out;
  for (Int i = 0; i < text.length(); i++) {
    if (text[i] == '.' && (i == 0 || text[i - 1] == '\n')) out += '.';
    out += text[i];
  }
  return out;
}
}  // namespace

Int SendMailTimeout() { return MailTimeout.load(std::memory_order_relaxed); }
void SendMailTimeout(Int ms) { MailTimeout.store(std::max(1, ms), std::memory_order_relaxed); }

Bool SendMail(const Str &from_name, const Str &from, const Str &to_name, const Str &to, const Str &subject, const Str &text) {
  Str8 from_name8, from8, to_name8, to8, subject8;
  if (!MailLine(from_name, from_name8) || !MailLine(from, from8) || !MailLine(to_name, to_name8) || !MailLine(to, to8) ||
      !MailLine(subject, subject8))
    return false;
  Socket socket;
  if (!ConnectMail(socket)) return false;
  MailDialogue mail(socket);
  Str8 message;
  if (from_name8.length()) message += Str8("FROM:") + from_name8 + " <" + from8 + ">\r\n";
  if (to_name8.length()) message += Str8("TO:") + to_name8 + " <" + to8 + ">\r\n";
  message += Str8("SUBJECT:") + subject8 + "\r\n" + DotStuffed(Str8(text)) + "\r\n.\r\n";
  const Bool sent = mail.reply(200) && mail.step("HELO SendMail\r\n", 200) &&
                    mail.step(Str8("MAIL FROM:<") + from8 + ">\r\n", 200) && mail.step(Str8("RCPT TO:<") + to8 + ">\r\n", 200) &&
                    mail.step("DATA\r\n", 354) && mail.step(message, 200);
  if (sent) mail.quit();
  return sent;
}

Bool SendMailAvailable() {
  Socket socket;
  return ConnectMail(socket);
}
}  // namespace XN
