#pragma once
// The process log sent into a file of a fresh folder for the life of the object, and read back.
// Main thread; the name before is given back at the end.
#include <string>

#include "services/Log.h"
#include "engine/file/FileTestSupport.h"
#include "string/Str.h"

namespace XNTest {
struct LogCapture {
  TempFolder folder;
  XN::Str saved = XN::LogName();

  LogCapture() { XN::LogName(Name(folder / "log.txt")); }
  ~LogCapture() { XN::LogName(saved); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // What was logged so far, as ASCII (the low byte of each UTF-16 unit after the mark); empty
  // while nothing was.
  std::string text() const {
    const Bytes log = ReadBytes(folder / "log.txt");
    std::string ascii;
    for (size_t i = 2; i + 1 < log.size(); i += 2) ascii += char(log[i]);
    return ascii;
  }
  // How many times part was logged.
  int count(const std::string &part) const {
    const std::string all = text();
    int n = 0;
    for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) n++;
    return n;
  }
};
}  // namespace XNTest
