#pragma once

#include <QString>
#include <vector>

// One element at the top level of a text of items, as clipboard text.
struct TopLevelItem
{
    QString text;
    qsizetype lineNumber = 0; // from 1, where the element begins
};

// The elements of a text that holds items one after another, as convert
// writes them one a line, or one clipboard text of items: with every raw
// "&" read as itself, as a paste reads it. An XML declaration before them,
// comments and blanks between them are left out. Throws AppError, naming
// the line, when the text is not such elements.
std::vector<TopLevelItem> splitTopLevelItems(const QString &text);
