/*
 * Ties the tree, grid, editor and clipboard together and makes work on them all or nothing.
 * runCommand puts one undo step and a savepoint around a caller's command, and conversions,
 * pastes, copies and journal restores run within it, under runCancellable with a savepoint of
 * their own. A cancel is thus taken back at the inner level and ends there, while other exceptions
 * pass on to runCommand, which decides whether to roll back.
 */
#include "document/ScriptDocument.h"

#include "base/AppError.h"
#include "base/LargePages.h"
#include "inf/InfScanner.h"
#include "items/GridLayouts.h"
#include "tree/ClipboardPaste.h"

#include <QLocale>

// The tree's part, the grid with any edit not yet stored, and the paste depth flag.
class ScriptDocument::Savepoint
{
public:
    explicit Savepoint(ScriptDocument &document)
        : m_document(document), m_tree(document.m_tree.history()), m_grid(document.m_grid),
          m_pasteDepth(document.m_pasteDepth)
    {
    }

    void rollBack()
    {
        // After an undo or redo the tree stays as it is, and the grid with it.
        if (!m_tree.rollBack())
            return;
        m_document.m_grid = m_grid;
        m_document.m_pasteDepth = m_pasteDepth;
    }

private:
    ScriptDocument &m_document;
    TreeHistory::Savepoint m_tree;
    const PropertyGrid m_grid;
    const qint8 m_pasteDepth;
};

ScriptDocument::ScriptDocument(Host &host, QChar decimalSeparator)
    : m_host(host), m_decimalSeparator(decimalSeparator)
{
}

QChar ScriptDocument::systemDecimalSeparator()
{
    // The locale gives a string, but the document keeps a single QChar, so just the first one
    // counts.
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
    // Room for the whole text at once: grown piece by piece, a long text
    // would be copied over and over.
    text.reserve(ClipboardCopy::lengthBound(m_tree, m_tree.selected()));
    // The capacity counts QChars of 2 bytes each: room for 1,000 of them is 2,000 bytes. The
    // advice must follow the reserve, since growing the text later would move it to another block.
    adviseLargePages(text.constData(), text.capacity() * qsizetype(sizeof(QChar)));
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
    runCancellable([&] { pasteHere(clipboardText); });
}

void ScriptDocument::pasteHere(const QString &clipboardText)
{
    ClipboardPaste(m_editor, m_pasteDepth, [this] { outdent(); }, [this] { m_host.focusTree(); }, m_host)
        .paste(clipboardText);
}

bool ScriptDocument::restoreJournal(const JournalText::Contents &journal)
{
    return runCancellable([&] {
        // This calls pasteHere because paste would catch a cancel itself, and the loop would go on
        // with the next item. Under the one savepoint out here, a cancel in the third item takes
        // back the first two as well.
        journal.forEachTopLevel([this](const QString &text) {
            const int count = m_tree.topLevelCount();
            // The last node is looked up for each item, as the paste before may have added one. An
            // empty tree leaves nothing selected.
            m_editor.selectOnly(count > 0 ? m_tree.topLevel(count - 1) : nullptr);
            m_pasteDepth = 0;
            pasteHere(text);
        });
    });
}

void ScriptDocument::runCommand(const std::function<void()> &command)
{
    // Declared before the savepoint and so destroyed after it: a rollback runs while the undo step
    // is still open.
    TreeHistory::Command step(m_tree.history());
    Savepoint savepoint(*this);
    try {
        command();
    } catch (const AppError &) {
        // Needs its own handler ahead of the catch-all, which would roll back what the command did
        // before the error.
        throw;
    } catch (...) {
        savepoint.rollBack();
        throw;
    }
}

bool ScriptDocument::runCancellable(const std::function<void()> &command)
{
    Savepoint savepoint(*this);
    try {
        command();
    } catch (const CommandCancelled &) {
        savepoint.rollBack();
        return false;
    }
    return true;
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
    // Must come before the step is replayed: the reload below loads the grid from the node, and
    // edits still pending there would be lost.
    m_editor.TreeView1Changing();
    if (!(history.*step)())
        return false;
    m_editor.reload();
    return true;
}
