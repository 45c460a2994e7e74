#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The input bytes as text the way the program decodes UTF-8: broken
// sequences become replacement characters.
inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise ends the run, so the fuzzer keeps the input that shows it.
inline void fuzzCheck(bool holds, const char *promise, const QString &detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken: %s\n%s\n", promise, qUtf8Printable(detail));
    std::abort();
}
