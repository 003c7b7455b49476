#include "app/Allocator.h"

// Any C library header defines __GLIBC__ where the library is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kd {

void tuneAllocator() {
#if defined(__GLIBC__)
    // glibc's own starting bar; setting it at all fixes it there.
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace kd
