#pragma once
// The network suites bind port 80 on 127.0.0.2-4, which only a private network namespace gives
// them without touching the machine: scripts/in-net-namespace.sh makes one (ctest's
// tests_network) and marks it with XN_NET_NAMESPACE=1. Elsewhere these tests skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace XNTest {
inline bool InNetNamespace() {
  const char *mark = std::getenv("XN_NET_NAMESPACE");
  return mark && !std::strcmp(mark, "1");
}
}  // namespace XNTest

#define XN_NEED_NET_NAMESPACE()                                                                                  \
  if (!XNTest::InNetNamespace())                                                                                 \
  GTEST_SKIP() << "needs port 80 of 127.0.0.2-4: runs in the private network namespace of ctest's tests_network " \
                  "(scripts/in-net-namespace.sh)"
