#include "app/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kd {

void keepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    // glibc's own starting bar; setting it at all fixes it there.
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace kd
