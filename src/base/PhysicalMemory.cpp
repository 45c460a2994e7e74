/*
 * Multiplies the page count by the page size, both asked of sysconf.
 */
#include "base/PhysicalMemory.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

quint64 physicalMemory()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot give.
    if (pages > 0 && pageSize > 0)
        return quint64(pages) * quint64(pageSize);
#endif
    return 0;
}
