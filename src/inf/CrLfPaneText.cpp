/*
 * Converts pane text between "\n" breaks and CR LF: one direction widens each break and shifts
 * both selection ends past the breaks before them, the other folds CR LF, a lone CR and the
 * paragraph separator into "\n".
 */
#include "inf/CrLfPaneText.h"

#include <QtGlobal>

CrLfPaneText toCrLfPaneText(const QString &plainText, qsizetype selectionStart, qsizetype selectionLength)
{
    const qsizetype start = qBound<qsizetype>(0, selectionStart, plainText.size());
    const qsizetype end = start + qBound<qsizetype>(0, selectionLength, plainText.size() - start);

    CrLfPaneText result;
    result.text.reserve(plainText.size() + plainText.count(u'\n'));
    qsizetype mappedStart = start;
    qsizetype mappedEnd = end;
    for (qsizetype i = 0; i < plainText.size(); ++i) {
        const QChar c = plainText[i];
        if (c == u'\n') {
            result.text += u'\r';
            // A break counts when it lies before an end, not at it. In "a\nb" with start 2 and
            // length 1, the ends move from 2 and 3 to 3 and 4, so the length stays 1.
            if (i < start)
                ++mappedStart;
            if (i < end)
                ++mappedEnd;
        }
        result.text += c;
    }
    result.selectionStart = mappedStart;
    result.selectionLength = mappedEnd - mappedStart;
    return result;
}

QString asPaneText(const QString &text)
{
    QString pane;
    pane.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == QChar::ParagraphSeparator) {
            // Skips the LF of a CR LF pair, which would otherwise give a second break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            pane += u'\n';
        } else {
            pane += c;
        }
    }
    return pane;
}
