#pragma once

#include <QString>

class QLineEdit;
class QTableView;

// Works the property grid as an engineer does: a click on the cell, F2,
// then keys typed into the cell editor that opened.
namespace GridTyping {

// Clicks the cell and opens its editor; nullptr when none opened.
QLineEdit *openEditor(QTableView *grid, int column, int row);
// Opens the cell's editor and types the text into it, replacing what the
// cell held; the editor stays open. False when no editor opened.
bool type(QTableView *grid, int column, int row, const QString &text);

} // namespace GridTyping
