/*
 * Opens a line edit on a cell and writes each edit through to the model as it is typed, so the
 * usual commit at the end normally finds nothing left to store. createEditor records the editor,
 * its cell and the starting text; eventFilter reads all three for Ctrl+Enter and Escape, and
 * dropEditor uses the first to close from outside. They describe one editor at a time, the one
 * created last.
 */
#include "app/gui/GridCellDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The line edit would cut a value at 32,767 characters; an item holds any length.
    editor->setMaxLength(std::numeric_limits<int>::max());
    m_editor = editor;
    m_index = index;
    m_textBefore = index.data(Qt::EditRole).toString();
    // The lambda keeps its own persistent index instead of reading m_index, which the next editor
    // overwrites; an edit after the cell has gone is dropped.
    const QPersistentModelIndex cell = index;
    connect(editor, &QLineEdit::textEdited, this, [cell](const QString &text) {
        if (cell.isValid())
            const_cast<QAbstractItemModel *>(cell.model())->setData(cell, text, Qt::EditRole);
    });
    return editor;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cell changes with every keystroke; setting the same text back
    // would throw the caret to the end.
    auto *line = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (line->text() != text)
        line->setText(text);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Each keystroke has been stored already; storing the same text again
    // would count as one more edit.
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (text != index.data(Qt::EditRole).toString())
        model->setData(index, text, Qt::EditRole);
}

void GridCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // A newer editor may already be recorded here, so only the recorded one clears it.
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridCellDelegate::dropEditor()
{
    // No commitData goes out first, so the view does not call setModelData.
    if (m_editor)
        emit closeEditor(m_editor, QAbstractItemDelegate::NoHint);
}

bool GridCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress && m_index.isValid()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            // Returning true keeps the press from the base filter, which takes Enter as commit and
            // close.
            emit fillRequested(m_index);
            return true;
        }
    }
    // The base filter closes on Escape without a commit, which alone would leave the typed text in
    // the model, so the old text is written first. Unchanged text is not written again.
    if (watched == m_editor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_index.isValid()
        && m_index.data(Qt::EditRole).toString() != m_textBefore) {
        const_cast<QAbstractItemModel *>(m_index.model())->setData(m_index, m_textBefore, Qt::EditRole);
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
