#pragma once

#include "about/HttpTransfer.h"

#include <QString>
#include <memory>

class QLabel;
class QProgressBar;
class QProgressDialog;
class QWidget;

// The modal progress dialog of a release download: the bytes so far, a bar
// once the server has said the total, and Cancel, which ends the transfer.
// The dialog comes when the transfer starts and goes with this object.
class ReleaseProgress : public HttpTransfer::Watcher
{
    Q_OBJECT
public:
    ReleaseProgress(QWidget *parent, const QString &fileName);
    ~ReleaseProgress() override;

    void progressed(qint64 received, qint64 total) override;

private:
    void createDialog();

    QWidget *m_parent;
    QString m_fileName;
    std::unique_ptr<QProgressDialog> m_dialog;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};
