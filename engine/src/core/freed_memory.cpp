#include "core/freed_memory.hpp"

#include <cstdlib>  // says whether this is the GNU C library
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace eng {

void mapLargeBlocksOnTheirOwn() {
#ifdef __GLIBC__
    // Fixed, it no longer follows the blocks freed (nor does the heap's trim threshold).
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
#endif
}

void releaseFreedPages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace eng
