#pragma once

#include <QString>

// INF text of n key lines "item_k= k" in the given number of sections,
// spread evenly, as the benchmarks convert it.
inline QString infBenchText(int n, int sections)
{
    QString text;
    int k = 0;
    for (int s = 0; s < sections; ++s) {
        text += QStringLiteral("[section %1]\n").arg(s);
        for (; k < qint64(n) * (s + 1) / sections; ++k)
            text += QStringLiteral("item_%1= %2\n").arg(k).arg(k);
    }
    return text;
}
