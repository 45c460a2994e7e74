#pragma once

#include <QString>

// A text pane's content the way the scanner counts it: lines joined by CR LF,
// with the pane's selection mapped into that text.
struct CrLfPaneText
{
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
};

// Turns the "\n"-joined text of a plain text pane, with a selection counted in
// that text, into the CR LF form: every line break counts two characters.
CrLfPaneText toCrLfPaneText(const QString &plainText, qsizetype selectionStart, qsizetype selectionLength);

// A text as a plain text pane holds it once set: CR LF, a lone CR and the
// paragraph separator each end a line, which the pane gives back as "\n".
QString asPaneText(const QString &text);
