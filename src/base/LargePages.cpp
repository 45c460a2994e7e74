/*
 * Narrows a block to the whole 2 MB pages inside it and passes those to madvise on Linux.
 */
#include "base/LargePages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void adviseLargePages(const void *begin, qsizetype bytes)
{
#ifdef __linux__
    // Only whole large pages inside the memory can be backed so.
    constexpr std::uintptr_t LargePage = 2 * 1024 * 1024;
    // The start rounds up and the end down: 5 MB beginning at 1 MB gives 2 to 6 MB, two pages.
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + LargePage - 1) & ~(LargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(begin) + std::uintptr_t(bytes)) & ~(LargePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(bytes);
#endif
}
