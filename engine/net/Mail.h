#pragma once
// Mail: one plain-text e-mail sent through an SMTP server on this machine ([::1]:25, or
// 127.0.0.1:25 where sockets are not dual-stack), over a blocking socket: no authentication,
// no encryption, one recipient.
//
// The dialogue: the greeting (2xx), "HELO SendMail" (2xx), "MAIL FROM:<from>" (2xx),
// "RCPT TO:<to>" (2xx), "DATA" (354), the message (2xx), "QUIT". The message is
//   "FROM:" from_name " <" from ">"   (only with a from_name)
//   "TO:" to_name " <" to ">"         (only with a to_name)
//   "SUBJECT:" subject
//   text
//   "."
// each line ending in CR LF; a line of the text starting with "." is sent with it doubled (the
// server removes it again). Texts go out through the engine's 8-bit code page.
//
// A reply is read to its last line (a multi-line reply's lines have a '-' after the code). A
// reply with another code ends the dialogue with QUIT and false. Connecting and each reply wait
// at most SendMailTimeout(); no connection, a time-out, a closed connection or a reply longer
// than 64 KiB give false. Any thread; each call has its own connection.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
// The wait for the connection and for each reply, in milliseconds (a setting, any thread);
// 10000 by default, values below 1 count as 1.
Int SendMailTimeout();
void SendMailTimeout(Int ms);

// True when the server accepted the message. False at once, with no connection made, when from,
// to, either name or the subject holds a CR, an LF or a NUL (they would end the line they are
// written in and start another).
Bool SendMail(const Str &from_name, const Str &from, const Str &to_name, const Str &to, const Str &subject, const Str &text);
// Whether a connection to the local mail port can be made (it is closed at once).
Bool SendMailAvailable();
}  // namespace XN
