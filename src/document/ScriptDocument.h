#pragma once

#include "base/Progress.h"
#include "document/JournalText.h"
#include "inf/InfScanTarget.h"
#include "inf/InfStepTarget.h"
#include "items/PropertyGrid.h"
#include "tree/ClipboardCopy.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"
#include "tree/StructureEdits.h"
#include "tree/StructurePrompts.h"

#include <QString>
#include <functional>
#include <optional>

struct InfScanState;

// The engineer's script as one object free of widgets: the property grid,
// the script tree, the editor that keeps them in step, the structure edits,
// the clipboard's paste walk with its paste depth flag, and the targets that
// the INF scanner and the step builders drive. The window shows one; tools
// and tests use the same.
class ScriptDocument : public InfScanTarget, public InfStepTarget
{
public:
    // What the document asks of whoever shows it: the structure edits'
    // questions and errors, the keyboard focus for the tree that an outdent
    // gives it, and the progress of a conversion, paste or copy, which the
    // host may cancel.
    class Host : public StructurePrompts, public Progress
    {
    public:
        virtual void focusTree() = 0;
    };
    using StepBuilder = void (*)(InfStepTarget &, const QString &, const QString &, InfScanState &);

    explicit ScriptDocument(Host &host, QChar decimalSeparator = systemDecimalSeparator());
    ScriptDocument(const ScriptDocument &) = delete;
    ScriptDocument &operator=(const ScriptDocument &) = delete;

    ScriptTree &tree() { return m_tree; }
    ScriptEditor &editor() { return m_editor; }
    StructureEdits &edits() { return m_edits; }

    // The station library the INF step template writes.
    void setPellMode(bool pellMode) { m_pellMode = pellMode; }
    // Runs a command of the engineer's as one step to undo. One that ends
    // in an unforeseen error (anything but an AppError: out of memory, for
    // one) is taken back whole, as a cancel is, before the error goes on,
    // unless it has undone or redone a step by then; an AppError keeps what
    // the command did until then.
    void runCommand(const std::function<void()> &command);
    // A conversion, paste or copy that the host cancels leaves the tree,
    // the selection, the grid and the paste depth flag as they were, and no
    // step to undo; a copy then gives nothing. Each runs inside a command.
    //
    // Converts the selected part of a CR LF text into groups and steps.
    void convertInf(const QString &crLfText, qsizetype selectionStart, qsizetype selectionLength,
                    StepBuilder builder);
    // The selected item (a group with its subtree) as clipboard text, if it has one.
    std::optional<QString> copySelected();
    // The same text handed to the sink piece by piece as the copy takes each
    // item; false when there is nothing to copy or the host cancels, and
    // then whatever the sink took stands for nothing.
    bool copySelected(const ClipboardCopy::Sink &sink);
    // Turns clipboard text of items into nodes where the paste depth flag says.
    void paste(const QString &clipboardText);
    qint8 pasteDepth() const { return m_pasteDepth; }
    // Pastes each of the journal's top-level items after the tree's last
    // top-level node, as a paste there would: errors as the paste gives them.
    // False when the host cancelled it, and nothing was restored.
    bool restoreJournal(const JournalText::Contents &journal);
    // Takes back the tree's last step, or does again the step taken back
    // last. Pending grid edits are written into their node first, as a step
    // of their own; then the grid shows the selected node's item, loaded as on
    // a selection change. False when there was no step.
    bool undo();
    bool redo();
    void setPasteDepth(qint8 depth) { m_pasteDepth = depth; }

    // InfScanTarget and InfStepTarget
    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override { m_editor.TreeView1Changing(); }
    void addGroup() override { m_editor.addGroup(); }
    void outdent() override;
    void writeGridToNode() override { m_editor.writeGridToNode(); }
    void updateNodeIcon() override { m_editor.updateNodeIcon(); }
    void addNode() override { m_editor.addNode(); }
    void addChildNode() override { m_editor.addChildNode(); }
    void applyStepLayout() override;
    void applyInfStepTemplate() override;
    QChar decimalSeparator() const override { return m_decimalSeparator; }
    void advance(qint64 done, qint64 total) override { m_host.advance(done, total); }

    static QChar systemDecimalSeparator();

private:
    // What a command may change, kept to take it back.
    class Savepoint;

    bool replay(bool (TreeHistory::*step)());
    void pasteHere(const QString &clipboardText);
    // Takes the command back when the host cancels it, and then gives false.
    bool runCancellable(const std::function<void()> &command);

    Host &m_host;
    PropertyGrid m_grid;
    ScriptTree m_tree;
    ScriptEditor m_editor{m_tree, m_grid};
    StructureEdits m_edits{m_editor, m_host};
    qint8 m_pasteDepth = 0;
    bool m_pellMode = false;
    const QChar m_decimalSeparator;
};
