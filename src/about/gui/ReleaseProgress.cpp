#include "about/gui/ReleaseProgress.h"

#include "about/AboutTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

ReleaseProgress::ReleaseProgress(QWidget *parent, const QString &fileName)
    : m_parent(parent)
    , m_fileName(fileName)
{
}

ReleaseProgress::~ReleaseProgress() = default;

void ReleaseProgress::createDialog()
{
    m_dialog = std::make_unique<QProgressDialog>(m_parent);
    m_dialog->setObjectName(QStringLiteral("ReleaseProgress"));
    m_dialog->setWindowTitle(m_parent->windowTitle());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_label = new QLabel(m_dialog.get());
    m_label->setObjectName(QStringLiteral("Label_progress"));
    m_dialog->setLabel(m_label);
    m_bar = new QProgressBar(m_dialog.get());
    m_bar->setObjectName(QStringLiteral("ProgressBar_download"));
    m_dialog->setBar(m_bar);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_dialog.get());
    cancel->setObjectName(QStringLiteral("Button_cancel"));
    m_dialog->setCancelButton(cancel);
    // Cancel, Esc and the close button all end the transfer.
    connect(m_dialog.get(), &QProgressDialog::canceled, this, &Watcher::cancelRequested);
    m_dialog->show();
}

void ReleaseProgress::progressed(qint64 received, qint64 total)
{
    // Made as the transfer starts, not before: a QProgressDialog shows itself
    // a few seconds after it is made, whatever happens in between.
    if (!m_dialog)
        createDialog();
    m_label->setText(AboutTexts::downloadProgress(m_fileName, received, total));
    // The bar counts per mille, so that any size fits its int; the dialog's
    // own setValue is left alone, as it would run the event loop again
    // from inside the transfer's.
    const bool known = total > 0;
    m_bar->setRange(0, known ? 1000 : 0);
    m_bar->setValue(known ? int(qBound(qint64(0), received * 1000 / total, qint64(1000))) : 0);
}
