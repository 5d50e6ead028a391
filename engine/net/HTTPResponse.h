#pragma once
// The header of an HTTP/1.1 response as Download reads it: where it ends and the fields it
// acts on. Pure functions over bytes the peer sent (any bytes, any length): any thread.
//
// Fields are found by their name at the start of a line, case-insensitive; the value runs from
// after the ':' and its leading blanks to the line's end, without trailing blanks. Lines end in
// "\r\n" or a lone "\n". The first field of a name counts.
#include "base/Types.h"
#include "platform/DateTime.h"
#include "string/Str8.h"

namespace XN {
struct HTTPResponseHead {
  Int status = 0;          // the status line's three-digit code
  Long length = -1;        // "Content-Length:", -1 when absent
  Long range_total = -1;   // the number after '/' of "Content-Range:", -1 when absent or "*"
  Bool chunked = false;    // "Transfer-Encoding:" names "chunked"
  Bool has_location = false;
  Str8 location;           // "Location:" (may be empty: the caller refuses that)
  DateTime modified;       // "Last-Modified:", zero when absent
};

// The length of the header in data, up to and including the blank line ("\r\n\r\n") that ends
// it; 0 while it has not ended.
Int ResponseHeadEnd(const Char8 *data, Int size);

// Reads a complete header (size bytes). False for a first line that is not "HTTP/" followed by a
// version, one blank and a three-digit code, and for a "Content-Length:" that is not a decimal
// number below 2^62 (a length that cannot be trusted must not decide a body's size).
Bool ParseResponseHead(const Char8 *data, Int size, HTTPResponseHead &head);

// "Last-Modified:" text ("Sun, 06 Nov 1994 08:49:37 GMT"): after the first ',' the day, the
// month by its first three letters (any case), the year, then hours:minutes:seconds; the zone is
// ignored. Reading stops at the first part missing or malformed, keeping the parts before it.
DateTime ParseHTTPDate(const Char8 *text, Int size);
}  // namespace XN
