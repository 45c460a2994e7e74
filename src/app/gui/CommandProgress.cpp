#include "app/gui/CommandProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace {

// Between two updates of the dialog, which let the window repaint: often
// enough to look alive, seldom enough to cost nothing beside the command.
constexpr qint64 UpdateInterval = 50; // ms

} // namespace

CommandProgress::CommandProgress(QWidget *window) : m_window(window) {}

CommandProgress::~CommandProgress() = default;

void CommandProgress::start(const QString &label)
{
    m_label = label;
    m_running = true;
    m_sinceStart.start();
}

void CommandProgress::createDialog()
{
    m_dialog = std::make_unique<QProgressDialog>(m_window);
    m_dialog->setObjectName(QStringLiteral("CommandProgress"));
    m_dialog->setWindowTitle(m_window->windowTitle());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setLabelText(m_label);
    // The bar is set here, not through the dialog's setValue, which would
    // start the dialog's own timer to show it.
    m_bar = new QProgressBar(m_dialog.get());
    m_bar->setRange(0, 1000);
    m_dialog->setBar(m_bar);
    m_dialog->setMinimumDuration(500);
    // Stops the timer that a dialog may start as it is made.
    m_dialog->reset();
    m_sinceUpdate.start();
}

void CommandProgress::advance(qint64 done, qint64 total)
{
    if (!m_running)
        return;
    if (!m_dialog)
        createDialog();
    ++m_reports;
    if (m_watcher)
        m_watcher(*m_dialog, m_reports);
    if (m_sinceUpdate.elapsed() >= UpdateInterval) {
        m_sinceUpdate.restart();
        if (!m_dialog->isVisible() && m_sinceStart.elapsed() >= m_dialog->minimumDuration())
            m_dialog->show();
        if (m_dialog->isVisible()) {
            // Per mille, so that any count fits the bar's int.
            m_bar->setValue(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0);
            // The window repaints, and a click on Cancel arrives. A tree
            // view whose model is in reset shows no rows meanwhile.
            QCoreApplication::processEvents();
        }
    }
    if (m_dialog->wasCanceled())
        throw CommandCancelled();
}

void CommandProgress::finish()
{
    m_dialog.reset();
    m_bar = nullptr;
    m_label.clear();
    m_running = false;
    m_reports = 0;
}
