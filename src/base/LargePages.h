#pragma once

#include <QtGlobal>

// Asks the system to back the memory with large pages where it can. A text
// of tens of megabytes is otherwise faulted in a small page at a time, which
// on some machines costs more than writing it. Only advice: the memory stays
// as it is, and nothing happens where the system cannot take it.
void adviseLargePages(const void *begin, qsizetype bytes);
