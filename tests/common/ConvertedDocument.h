#pragma once

#include "document/ScriptDocument.h"
#include "inf/InfStepCells.h"

#include <QStringList>

// A script document that nobody shows, for converting INF text and reading
// back the tree it made.
class ConvertedDocument : public ScriptDocument::Host
{
public:
    explicit ConvertedDocument(QChar decimalSeparator = u'.');

    // Converts a pane's "\n"-joined text and selection, as the window does:
    // one step to undo.
    void convert(const QString &paneText, qsizetype start = 0, qsizetype length = 0,
                 InfStepKind kind = InfStepKind::Read);

    // Nodes top to bottom, each as "caption | kind | parent's caption | slot i3 content".
    QStringList rows();
    // A node's item, loaded into a grid of its own.
    PropertyGrid item(int index);
    int groupCount();

    ScriptDocument document;
    QStringList errors;

    bool confirmDeleteAll() override { return false; }
    void reportNothingToIndentBeneath() override { errors << QStringLiteral("There is nothing to indent this item beneath!"); }
    void reportAlreadyFullyOutdented() override { errors << QStringLiteral("this item is already fully outdented"); }
    void focusTree() override {}
};
