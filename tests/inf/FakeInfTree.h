#pragma once

#include "inf/InfScanTarget.h"
#include "inf/InfStepTarget.h"
#include "items/PropertyGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

// A plain tree that plays the window for the scanner and the step builders:
// it keeps nodes, the selected node and the grid, and logs every operation.
class FakeInfTree : public InfScanTarget, public InfStepTarget
{
public:
    struct Node
    {
        int parent = -1;
        bool isGroup = false;
        QString caption;
        PropertyGrid item; // the grid as last written into the node
    };

    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override;
    void addGroup() override;
    void outdent() override;
    void writeGridToNode() override;
    void updateNodeIcon() override;
    void addNode() override;
    void addChildNode() override;
    void applyStepLayout() override;
    void applyInfStepTemplate() override;
    QChar decimalSeparator() const override { return separator; }

    // Nodes in tree order (depth first), each as "caption | kind | parent's caption | slot i3".
    QStringList rows() const;
    const Node &node(int index) const { return m_nodes.at(index); }
    int nodeCount() const { return int(m_nodes.size()); }
    int groupCount() const;
    int selected() const { return m_selected; }

    QStringList log;
    QStringList errors;
    bool pellMode = false;
    QChar separator = u'.';

private:
    QList<int> &siblingsOf(int parent);
    void insertAfterSelected(bool asChild, bool isGroup);
    void select(int index);
    void appendRows(const QList<int> &children, QStringList &rows) const;

    PropertyGrid m_grid;
    QList<Node> m_nodes;
    QList<QList<int>> m_children; // per node, in order
    QList<int> m_topLevel;
    int m_selected = -1;
};
