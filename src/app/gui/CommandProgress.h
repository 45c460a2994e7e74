#pragma once

#include "base/Progress.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

// The progress of the window's long commands: a window-modal dialog with
// Cancel, which shows once the command has run half a second and lets the
// window repaint from then on. A command that ends sooner shows nothing.
// The dialog shows only from a report, never from a timer of its own: a
// message box the command opens stays the box to answer.
class CommandProgress : public Progress
{
public:
    // Told of every report with the dialog, so that a test can act at a
    // report of its choosing (1 for the first of a command).
    using ReportWatcher = std::function<void(QProgressDialog &dialog, qint64 report)>;

    explicit CommandProgress(QWidget *window);
    ~CommandProgress() override;

    // A command starts, doing what the label says; reports outside a
    // command show nothing.
    void start(const QString &label);
    // Throws CommandCancelled once Cancel was clicked.
    void advance(qint64 done, qint64 total) override;
    // The command has ended: the dialog goes.
    void finish();
    void setReportWatcher(ReportWatcher watcher) { m_watcher = std::move(watcher); }

private:
    void createDialog();

    QWidget *m_window;
    QString m_label;
    bool m_running = false;
    std::unique_ptr<QProgressDialog> m_dialog;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceUpdate;
    qint64 m_reports = 0;
    ReportWatcher m_watcher;
};
