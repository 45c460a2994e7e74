#include "document/ScriptDocument.h"

#include "inf/InfScanner.h"
#include "items/GridLayouts.h"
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
    runCancellable([&] {
        ScanInfSelection(crLfText, selectionStart, selectionLength, *this,
                         [this, builder](const QString &sectionName, const QString &line, InfScanState &state) {
                             builder(*this, sectionName, line, state);
                         });
    });
}

std::optional<QString> ScriptDocument::copySelected()
{
    QString text;
    if (!copySelected([&text](QStringView piece) { text += piece; }))
        return std::nullopt;
    return text;
}

bool ScriptDocument::copySelected(const ClipboardCopy::Sink &sink)
{
    bool copied = false;
    runCancellable([&] { copied = ClipboardCopy(m_editor, m_host).copySelected(sink); });
    return copied;
}

void ScriptDocument::paste(const QString &clipboardText)
{
    runCancellable([&] { ClipboardPaste(m_editor, m_pasteDepth, [this] { outdent(); }, m_host).paste(clipboardText); });
}

void ScriptDocument::runCancellable(const std::function<void()> &command)
{
    TreeHistory::Savepoint savepoint(m_tree.history());
    const PropertyGrid grid = m_grid;
    const qint8 pasteDepth = m_pasteDepth;
    try {
        command();
    } catch (const CommandCancelled &) {
        savepoint.rollBack();
        m_grid = grid;
        m_pasteDepth = pasteDepth;
    }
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
