#pragma once
// The text of an HTTP/1.1 request as Download sends it: URL and form-field escaping, the
// request line with its fixed headers, and the byte range. Pure text functions: any thread.
//
// URLs are kept as UTF-8 with or without a leading "http://"; the host is the first component
// after the scheme, the path everything from the first '/' after it. The port is always 80, so a
// host carrying one ("host:8080") is no host the lookup knows.
#include "base/Types.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
// One form field: sent in the URL's query (in_url) or in the request body (which makes the
// request a POST).
struct HTTPParam {
  Str name, value;
  Bool in_url = false;
};

// Appends text to out with each byte 0-32, '#', '%' and 127-255 written as '%' and two
// upper-case hexadecimal digits and each '\' as '/'; every other byte unchanged (so an escape
// already in text is escaped again: "%41" gives "%2541"). True when text holds a '?'.
Bool EncodeURL(Str8 &out, const Str8 &text);
// Appends "name=value" in UTF-8: the name with bytes 0-32, '#', '%', '&', '=' and 127-255
// escaped as EncodeURL does, the value with 0-32, '#', '%', '&', '+' and 127-255 escaped.
void EncodeField(Str8 &out, const HTTPParam &param);

// The scheme a URL starts with, case-insensitive: 1 "http://", 2 "https://", 0 none.
Int URLScheme(const Str8 &url);
// The length of the scheme and host at the start of url (where its path begins).
Int URLHostEnd(const Str8 &url);
// The host of url: the text after the scheme up to the first '/'.
Str8 URLHost(const Str8 &url);

// method + " /" + path + " HTTP/1.1", then "Host:", "Connection: close" and "User-Agent: Orvane
// Windows", each line ending in "\r\n" (the blank line ending the headers is the caller's).
Str8 RequestHeader(const Str8 &url, CChar8 *method);
// Appends "Range: bytes=offset-last\r\n" for size > 0, "Range: bytes=offset-\r\n" for size < 0
// with an offset, nothing else.
void AppendRange(Str8 &out, Long offset, Long size);
}  // namespace XN
