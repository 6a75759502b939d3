// Large blocks the game frees (decoded pictures, read-back captures) go back to the system.
#include <cstdlib>  // says whether this is the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "fixture.hpp"

namespace enginetest {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
std::size_t mappedBlocksWhileHolding(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    const std::size_t mapped = mallinfo2().hblks;
    std::free(block);
    return mapped;
}

TEST_F(EngineTest, LargeBlocksAreMappedOnTheirOwnEvenAfterOneOfTheirSizeWasFreed) {
    start();
    // The C library's default would take the next block of a size just freed from the heap,
    // where its pages stay resident once it is freed.
    for (std::size_t kib : {300, 300, 1024, 1024, 4608, 4608}) {
        const std::size_t before = mallinfo2().hblks;
        EXPECT_EQ(mappedBlocksWhileHolding(kib * 1024), before + 1) << kib << " KiB";
    }
}
#endif

}  // namespace
}  // namespace enginetest
