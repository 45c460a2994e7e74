#include "document/ScriptDocument.h"

#include "inf/InfScanner.h"
#include "items/GridLayouts.h"
#include "tree/ClipboardCopy.h"
#include "tree/ClipboardPaste.h"

#include <QLocale>

ScriptDocument::ScriptDocument(Host &host, QChar decimalSeparator)
    : m_host(host), m_decimalSeparator(decimalSeparator)
{
}

QChar ScriptDocument::systemDecimalSeparator()
{
    return QLocale::system().decimalPoint().at(0);
}

void ScriptDocument::convertInf(const QString &crLfText, qsizetype selectionStart, qsizetype selectionLength,
                                StepBuilder builder)
{
    ScanInfSelection(crLfText, selectionStart, selectionLength, *this,
                     [this, builder](const QString &sectionName, const QString &line, InfScanState &state) {
                         builder(*this, sectionName, line, state);
                     });
}

std::optional<QString> ScriptDocument::copySelected()
{
    return ClipboardCopy(m_editor).copySelected();
}

void ScriptDocument::paste(const QString &clipboardText)
{
    ClipboardPaste(m_editor, m_pasteDepth, [this] { outdent(); }).paste(clipboardText);
}

void ScriptDocument::outdent()
{
    m_edits.outdent();
    m_host.focusTree();
}

void ScriptDocument::applyStepLayout()
{
    GridLayouts::applyStepLayout(m_grid);
}

void ScriptDocument::applyInfStepTemplate()
{
    GridLayouts::applyInfStepTemplate(m_grid, m_pellMode);
}

bool ScriptDocument::undo()
{
    return replay(&TreeHistory::undo);
}

bool ScriptDocument::redo()
{
    return replay(&TreeHistory::redo);
}

bool ScriptDocument::replay(bool (TreeHistory::*step)())
{
    TreeHistory &history = m_tree.history();
    TreeHistory::Command command(history);
    m_editor.TreeView1Changing();
    if (!(history.*step)())
        return false;
    m_editor.load({LoadMode::Restore, {}});
    return true;
}
