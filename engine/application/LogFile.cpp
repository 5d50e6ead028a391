#include "application/LogFile.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "platform/OsText.h"
#include "string/CharHelpers.h"
#include "string/Str.h"

namespace XN {
namespace {
enum class Encoding { CodePage, Utf8, Utf16 };

// The name as the system's path; false when it does not fit one.
Bool SystemPath(const Str &name, Char8 (&path)[PATH_MAX]) {
  Int used;
  Utf16ToUtf8(name, path, PATH_MAX, &used);
  return name.length() && used == name.length();
}

Bool WriteAll(int fd, const void *data, size_t size) {
  const Byte *bytes = static_cast<const Byte *>(data);
  while (size) {
    ssize_t w = write(fd, bytes, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes += w;
    size -= size_t(w);
  }
  return true;
}

// Collects the text with the line-end rule into chunks and writes each chunk encoded.
class Writer {
 public:
  Writer(int fd, Encoding encoding) : fd_(fd), encoding_(encoding) {}

  void text(CChar *text) {
    for (; text && *text; text++) {
      if (*text == '\r') continue;
      if (*text == '\n') put('\r');
      put(*text);
    }
  }
  Bool flush() {
    if (!count_) return ok_;
    chunk_[count_] = 0;
    if (encoding_ == Encoding::Utf16) {
      ok_ &= WriteAll(fd_, chunk_, size_t(count_) * 2);  // the engine is little-endian
    } else {
      Char8 bytes[ChunkSize * 3 + 1];  // 3 bytes at most per unit
      Int n = count_;
      if (encoding_ == Encoding::Utf8) {
        n = Utf16ToUtf8(chunk_, bytes, Elms(bytes));
      } else {
        for (Int i = 0; i < count_; i++) bytes[i] = Char16To8(chunk_[i]);
      }
      ok_ &= WriteAll(fd_, bytes, size_t(n));
    }
    count_ = 0;
    return ok_;
  }

 private:
  void put(Char c) {
    // A chunk ends between the two halves of a surrogate pair only when the chunk is full
    // (with its terminator) and the pair is broken anyway.
    Bool low_half = c >= 0xDC00 && c <= 0xDFFF;
    if (count_ == ChunkSize - 1 || (count_ >= ChunkSize - 2 && !low_half)) flush();
    chunk_[count_++] = c;
  }

  int fd_;
  Encoding encoding_;
  Bool ok_ = true;
  Int count_ = 0;
  static constexpr Int ChunkSize = 1024;
  Char chunk_[ChunkSize];
};
}  // namespace

Bool AppendLogFile(const Str &name, CChar *text) {
  Char8 path[PATH_MAX];
  if (!SystemPath(name, path)) return false;
  Encoding encoding = Encoding::Utf16;
  Bool mark = true;
  // Only the call that creates the file (or finds it empty) writes the mark.
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno != EEXIST || (fd = open(path, O_RDWR | O_APPEND | O_CLOEXEC)) < 0) return false;
    Byte start[3];
    ssize_t n = pread(fd, start, sizeof(start), 0);
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n > 0) {
      mark = false;
      encoding = n >= 2 && start[0] == 0xFF && start[1] == 0xFE                      ? Encoding::Utf16
                 : n == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF ? Encoding::Utf8
                                                                                      : Encoding::CodePage;
    }
  }
  static constexpr Byte Utf16Mark[2] = {0xFF, 0xFE};
  Bool ok = !mark || WriteAll(fd, Utf16Mark, sizeof(Utf16Mark));
  Writer writer(fd, encoding);
  if (ok) writer.text(text);
  ok = writer.flush() && ok;
  close(fd);
  return ok;
}
}  // namespace XN
