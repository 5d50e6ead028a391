#pragma once
// Waiting for a download in the network tests, and its body as a string.
#include <chrono>
#include <string>
#include <thread>

#include "net/Download.h"

namespace XNTest {
// Waits for DONE or ERROR, at most 60 s (for a loaded machine), and gives the state.
inline XN::DownloadState FinishDownload(const XN::Download &d) {
  for (int i = 0; i < 60000; i++) {
    const XN::DownloadState s = d.state();
    if (s == XN::DownloadState::DONE || s == XN::DownloadState::ERROR) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return d.state();
}

inline std::string DownloadBody(const XN::Download &d) {
  return d.data() ? std::string(reinterpret_cast<const char *>(d.data()), size_t(d.size())) : std::string();
}
}  // namespace XNTest
