// Threaded suites that draw run Mesa's software driver, which is not built for ThreadSanitizer:
// its own threads synchronise in ways the tool cannot see (fences, queue mutexes), so reports
// whose stacks pass through the driver are not about our code. Read by the ThreadSanitizer
// runtime at start-up.
extern "C" const char *__tsan_default_suppressions() {
  return "race:swrast_dri.so\n"
         "race:libgallium\n"
         "deadlock:swrast_dri.so\n"
         "deadlock:libgallium\n";
}
