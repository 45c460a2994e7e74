/*
 * Joins the two INF interfaces in one object that owns its tree and grid. Node, group and icon
 * calls go to the editor, outdenting goes to the structure edits, and both are built on the same
 * m_tree, which tree() hands to the caller.
 */
#pragma once

#include "inf/InfScanTarget.h"
#include "inf/InfStepTarget.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"
#include "tree/StructureEdits.h"

#include "SilentPrompts.h"

// The operations the scanner and the step builders drive, run on the plain
// script tree and grid the window uses, without the window.
class TreeInfTarget : public InfScanTarget, public InfStepTarget
{
public:
    TreeInfTarget(bool pellMode, QChar decimalSeparator);

    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override { m_editor.TreeView1Changing(); }
    void addGroup() override { m_editor.addGroup(); }
    void outdent() override { m_edits.outdent(); }
    void writeGridToNode() override { m_editor.writeGridToNode(); }
    void updateNodeIcon() override { m_editor.updateNodeIcon(); }
    void addNode() override { m_editor.addNode(); }
    void addChildNode() override { m_editor.addChildNode(); }
    void applyStepLayout() override;
    void applyInfStepTemplate() override;
    QChar decimalSeparator() const override { return m_decimalSeparator; }

    ScriptTree &tree() { return m_tree; }

private:
    ScriptTree m_tree;
    PropertyGrid m_grid;
    // Must stay below m_tree and m_grid: members are initialised in declaration order, and the
    // editor is built from both.
    ScriptEditor m_editor{m_tree, m_grid};
    SilentPrompts m_prompts;
    // Needs m_tree and m_prompts declared above it, for the same reason.
    StructureEdits m_edits{m_tree, m_prompts};
    const bool m_pellMode;
    const QChar m_decimalSeparator;
};
