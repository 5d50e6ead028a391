// FromUTF8 over arbitrary bytes, in a block that ends right at its terminating 0 (so a read past
// it is caught by the address sanitizer). The decoded text never has more characters than the
// bytes, and it survives UTF8 and FromUTF8 unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "string/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = 0;
  XN::Str decoded = XN::FromUTF8(text.get());
  if (size_t(decoded.length()) > size) abort();
  for (XN::Int i = 0; i < decoded.length(); i++)
    if (!decoded[i]) abort();  // a decoded 0 ends the text
  XN::Str again = XN::FromUTF8(XN::UTF8(decoded));
  if (again.length() != decoded.length()) abort();
  for (XN::Int i = 0; i < decoded.length(); i++)
    if (again[i] != decoded[i]) abort();
  return 0;
}
