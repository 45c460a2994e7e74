#pragma once

#include <QTreeView>

class TreeNode;

// TreeView1: the view reports what the user does to the selection; the
// script tree itself decides what is selected and the view follows it.
class ScriptTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit ScriptTreeView(QWidget *parent = nullptr);

    // Shows the given node as current and the listed nodes as selected.
    void showSelection(const TreeNode *current, const QList<TreeNode *> &selected);

signals:
    void nodeClicked(TreeNode *node, Qt::KeyboardModifiers modifiers);
    void nodeReachedByKey(TreeNode *node);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
