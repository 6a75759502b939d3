#pragma once
// What the C library keeps of the memory the game frees.

namespace eng {

/// Blocks of this size or more are mapped on their own and handed back to the system when freed.
inline constexpr int largeBlockBytes = 256 * 1024;

/// Maps every block of largeBlockBytes or more on its own from now on. The C library's default
/// raises that limit to the size of each large block freed, so that decoded pictures, read-back
/// captures and the driver's textures made after the first one freed come from the heap, whose
/// freed pages stay resident: 9 MiB more at the peak of a first launch at 1080 x 2340.
void mapLargeBlocksOnTheirOwn();

/// Hands the system the pages the C library keeps of what was freed.
void releaseFreedPages();

}  // namespace eng
