#include "platform/graphics/ProcessorCache.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstdint>

namespace vell {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The largest cache one of the deterministic cache leaves lists: Intel's 4
// and AMD's 0x8000001D have the same layout. Zero where the leaf is not
// there or lists nothing.
std::size_t LargestListed(unsigned leaf) noexcept
{
    if (__get_cpuid_max(leaf & 0x80000000u, nullptr) < leaf)
        return 0;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    std::size_t largest = 0;
    // A bound in case a processor never lists the end.
    for (unsigned index = 0; index < 16; ++index) {
        __cpuid_count(leaf, index, eax, ebx, ecx, edx);
        if ((eax & 0x1Fu) == 0)
            break;
        const std::size_t ways = ((ebx >> 22) & 0x3FFu) + 1, partitions = ((ebx >> 12) & 0x3FFu) + 1,
                          line = (ebx & 0xFFFu) + 1, sets = std::size_t{ecx} + 1;
        largest = std::max(largest, ways * partitions * line * sets);
    }
    return largest;
}
#endif

} // namespace

std::size_t LargestCacheBytes() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    static const std::size_t bytes = std::max(LargestListed(4), LargestListed(0x8000001Du));
    return bytes;
#else
    return 0;
#endif
}

} // namespace vell
