#include "app/gui/CommandProgress.h"

#include <QProgressDialog>

namespace {

// Between two updates of the dialog, which let the window repaint: often
// enough to look alive, seldom enough to cost nothing beside the command.
constexpr qint64 UpdateInterval = 50; // ms

} // namespace

CommandProgress::CommandProgress(QWidget *window) : m_window(window) {}

CommandProgress::~CommandProgress() = default;

void CommandProgress::createDialog()
{
    // Made as the command reports first, not before: a QProgressDialog shows
    // itself once its minimum duration has passed, whatever happens meanwhile.
    m_dialog = std::make_unique<QProgressDialog>(m_window);
    m_dialog->setObjectName(QStringLiteral("CommandProgress"));
    m_dialog->setWindowTitle(m_window->windowTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setLabelText(m_label);
    m_dialog->setRange(0, 1000);
    m_dialog->setValue(0);
    m_sinceUpdate.start();
}

void CommandProgress::advance(qint64 done, qint64 total)
{
    if (!m_dialog)
        createDialog();
    ++m_reports;
    if (m_watcher)
        m_watcher(*m_dialog, m_reports);
    if (m_sinceUpdate.elapsed() >= UpdateInterval) {
        // Per mille, so that any count fits the dialog's int. Once shown, the
        // dialog runs the event loop here: the window repaints, and a click
        // on Cancel arrives.
        m_dialog->setValue(total > 0 ? int(qBound(qint64(1), done * 1000 / total, qint64(999))) : 1);
        m_sinceUpdate.restart();
    }
    if (m_dialog->wasCanceled())
        throw CommandCancelled();
}

void CommandProgress::finish()
{
    m_dialog.reset();
    m_label.clear();
    m_reports = 0;
}
