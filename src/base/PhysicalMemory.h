#pragma once

#include <QtGlobal>

// The machine's physical memory in bytes, or 0 where the system does not say.
quint64 physicalMemory();
