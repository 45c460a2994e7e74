/*
 * Moves both ends of a view inward without copying, so the result lives only as long as the text.
 */
#include "inf/InfText.h"

namespace InfText {

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace InfText
