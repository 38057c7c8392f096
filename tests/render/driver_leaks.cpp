// The GL tests run Mesa's software renderer in-process. Mesa keeps a few
// hundred bytes it never frees (malloc'd in C, by calloc and realloc) in a
// driver module it unloads at exit, so LeakSanitizer sees them come from an
// unknown module that no suppression can name by library. In this test
// binary alone, leaks of C allocations are not reported; leaks of C++
// allocations (all of ours) still are, and every other binary checks all.

extern "C" const char* __lsan_default_suppressions();  // NOLINT: the sanitizer's hook
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__interceptor_calloc\nleak:__interceptor_realloc\nleak:__interceptor_malloc\n";
}

// The leak check stops every thread of the process to read its stack, and a
// renderer worker thread that Mesa is tearing down at exit can crash that
// check (it did, now and then, with many tests running at once). These
// pictures are small: Mesa draws them on the calling thread, with no workers.
#include <cstdlib>

namespace {
const bool RenderOnTheCallingThread = [] {
  setenv("LP_NUM_THREADS", "0", 0);
  return true;
}();
}  // namespace
