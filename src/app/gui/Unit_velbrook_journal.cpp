// The journal of the tree and the panes, and what it brings back: a layer
// that changes nothing the window does at start.
#include "app/gui/Unit_velbrook.h"

#include "app/gui/CommandProgress.h"
#include "app/gui/RecoverBar.h"
#include "base/AppError.h"
#include "base/gui/ErrorBox.h"
#include "document/TreeJournal.h"
#include "tree/gui/ScriptTreeModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

// Everything the user can trigger here runs through runGuarded, so an exception from a restore or
// a discard ends in the error box and not in the event loop.
void TForm_Velbrook::buildJournalControls(QWidget *treePane)
{
    Widget_recover = new RecoverBar(treePane);
    connect(Widget_recover->Button_recover_restore, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { Button_recover_restoreClick(); }); });
    connect(Widget_recover->Button_recover_discard, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { Button_recover_discardClick(); }); });
    // Not in the action list, which holds the designer's actions.
    Action_restore_last = new QAction(QStringLiteral("Restore last closed tree"), centralWidget());
    Action_restore_last->setObjectName(QStringLiteral("Action_restore_last"));
    Action_restore_last->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    Action_restore_last->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once a widget holds the action; with the window context,
    // Ctrl+Shift+T then answers wherever the focus is in the window.
    centralWidget()->addAction(Action_restore_last);
    connect(Action_restore_last, &QAction::triggered, this,
            [this] { runGuarded(this, [this] { Action_restore_lastExecute(); }); });
}

// The folder is stored before the turned-off test, so Action_restore_lastExecute can still ask it
// for closed trees when no journal is created.
void TForm_Velbrook::startJournal(const RecoveryFolder &folder)
{
    m_recovery = folder;
    // Taken before anything is brought back: restoreLeft compares against these texts to tell an
    // untouched pane. Index 0 is Memo1 and 1 is Memo_temp_area, the numbering used throughout.
    m_startPanes = {Memo1->toPlainText(), Memo_temp_area->toPlainText()};
    if (RecoveryFolder::isTurnedOff())
        return;
    m_journal = new TreeJournal(m_document.tree(), folder,
                                [this](int pane) { return (pane == 0 ? Memo1 : Memo_temp_area)->toPlainText(); }, this);
    // The message has no timeout, so it stays until a write clears it or another message replaces
    // it.
    connect(m_journal, &TreeJournal::failed, this, [this](const QString &reason) {
        statusBar()->showMessage(QStringLiteral("Work is not being kept: %1").arg(reason));
    });
    connect(m_journal, &TreeJournal::written, statusBar(), &QStatusBar::clearMessage);
    // Tree edits are noticed through the model's signals, so a change that emits none of those
    // connected below does not reach the journal.
    const auto noteChange = [this] { m_journal->noteChange(); };
    connect(m_treeModel, &QAbstractItemModel::rowsInserted, m_journal, noteChange);
    connect(m_treeModel, &QAbstractItemModel::rowsRemoved, m_journal, noteChange);
    connect(m_treeModel, &QAbstractItemModel::rowsMoved, m_journal, noteChange);
    connect(m_treeModel, &QAbstractItemModel::dataChanged, m_journal, noteChange);
    connect(m_treeModel, &QAbstractItemModel::modelReset, m_journal, noteChange);
    connect(m_treeModel, &QAbstractItemModel::layoutChanged, m_journal, noteChange);
    connect(Memo1, &QPlainTextEdit::textChanged, m_journal, [this] { m_journal->notePaneChange(0); });
    connect(Memo_temp_area, &QPlainTextEdit::textChanged, m_journal, [this] { m_journal->notePaneChange(1); });
    // The callback only stores what was found and offers it; the tree stays as it is until the
    // user presses Restore.
    m_journal->findDead([this](const RecoveryFolder::Left &left) {
        m_offered = left;
        Widget_recover->offer(left.contents->itemCount());
    });
}

// Returns false when nothing was restored, leaving the panes and the file alone for another try.
// After an AppError the items read so far count as restored.
bool TForm_Velbrook::restoreLeft(const RecoveryFolder::Left &left)
{
    // Stays false if the handler is left by anything but an AppError, such as CommandCancelled.
    bool restored = false;
    runHandler([&] {
        // As long as a paste of as many items, and as open to Cancel.
        m_boxes.progress().start(QStringLiteral("Restoring the items..."));
        try {
            restored = m_document.restoreJournal(*left.contents);
        } catch (const AppError &) {
            // The paste's own error keeps the items before it; a journal
            // it cannot read further would fail there again.
            restored = true;
            throw;
        }
    });
    if (!restored)
        return false;
    // Only into a pane that still holds what it held at start: nothing typed is lost.
    QPlainTextEdit *panes[] = {Memo1, Memo_temp_area};
    // Each pane is judged by itself: if the user has typed in Memo1 only, pane 0 is skipped and
    // pane 1 still gets its text.
    for (int pane = 0; pane < JournalText::PaneCount; ++pane) {
        const std::optional<QString> &text = left.contents->pane(pane);
        if (text && panes[pane]->toPlainText() == m_startPanes[size_t(pane)])
            panes[pane]->setPlainText(*text);
    }
    // Last, once the tree and the panes have taken the contents.
    QFile::remove(left.path);
    return true;
}

void TForm_Velbrook::Button_recover_restoreClick()
{
    Widget_recover->hide();
    // Emptied before the restore starts, so the same offer cannot be taken twice; a restore that
    // returns false puts it back and shows the bar again.
    const std::optional<RecoveryFolder::Left> left = std::exchange(m_offered, std::nullopt);
    if (left && !restoreLeft(*left)) {
        m_offered = left;
        Widget_recover->offer(left->contents->itemCount());
    }
}

// Deletes the file without reading it into the tree, so this work cannot be offered again. With no
// offer pending, only the bar is hidden.
void TForm_Velbrook::Button_recover_discardClick()
{
    Widget_recover->hide();
    if (const std::optional<RecoveryFolder::Left> left = std::exchange(m_offered, std::nullopt))
        QFile::remove(left->path);
}

// A successful restore removes its file, so repeating the command goes on to the next newest
// closed tree. The result can be ignored: no offer needs putting back, and an unrestored file
// stays in place.
void TForm_Velbrook::Action_restore_lastExecute()
{
    if (const std::optional<RecoveryFolder::Left> left = m_recovery.newestClosed())
        restoreLeft(*left);
    else
        statusBar()->showMessage(QStringLiteral("No closed tree to restore"), 5000);
}

void TForm_Velbrook::closeEvent(QCloseEvent *event)
{
    // Closed while the tree and both panes still exist, since the journal reads pane text through
    // the window. It is null when recovery is turned off.
    if (m_journal)
        m_journal->close();
    QMainWindow::closeEvent(event);
}
