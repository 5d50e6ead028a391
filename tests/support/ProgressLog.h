#pragma once
// A progress object for the noise builders and the gradient renderer that keeps every count it
// is told, from any worker thread.
#include <mutex>
#include <vector>

#include "NoiseBuilders.h"

namespace XNTest {
struct ProgressLog : noise::ProgressCallback {
  std::mutex lock;
  std::vector<XN::Int> counts;
  void onProgress(XN::Int n) override {
    std::lock_guard<std::mutex> hold(lock);
    counts.push_back(n);
  }
};
}  // namespace XNTest
