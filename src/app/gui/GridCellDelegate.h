#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

// The property grid's cell editor. Every keystroke goes into the grid at
// once, so a command run while the editor is still open (a tool button
// takes no focus) sees what was typed. Escape puts back the text the cell
// had when the editor opened; Ctrl+Enter asks for the value to be filled
// into the other selected nodes.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // Closes an open editor without committing: its text is in the grid
    // already, and whatever the program writes next must not be overwritten
    // by it, nor land in another node.
    void dropEditor();

signals:
    // Ctrl+Enter in the editor: the cell's value is to go into every listed node.
    void fillRequested(const QModelIndex &cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    mutable QPointer<QLineEdit> m_editor;
    mutable QPersistentModelIndex m_index;
    mutable QString m_textBefore;
};
