// INF text intake: the open-file dialog and files dropped on the window.
#include "app/gui/Unit_velbrook.h"

#include "base/AppError.h"
#include "base/TextFile.h"
#include "base/gui/MessageBoxes.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfScanner.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QUrl>

namespace {

// A text pane holds some 500 bytes a line; past this it takes gigabytes and
// minutes, and a few hundred megabytes end the program.
constexpr qint64 PaneFileLimit = 64 * 1024 * 1024;
// Reading a file of more than this shows the wait cursor.
constexpr qint64 NoticeableFileSize = 1024 * 1024;

void loadInfPane(QPlainTextEdit *pane, const QString &path)
{
    // Refused files leave the pane as it was.
    const QFileInfo file(path);
    if (file.isFile() && file.size() > PaneFileLimit)
        throw AppError(QStringLiteral("The file \"%1\" is larger than 64 MiB, more than the INF pane can hold.")
                           .arg(QDir::toNativeSeparators(path)));
    const bool noticeable = file.size() > NoticeableFileSize;
    if (noticeable)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto waited = qScopeGuard([noticeable] {
        if (noticeable)
            QGuiApplication::restoreOverrideCursor();
    });
    QString text;
    try {
        text = TextFile::read(path);
    } catch (const AppError &) {
        // A file that cannot be read leaves the pane empty.
        pane->clear();
        throw;
    }
    const CrLfPaneText crLf = toCrLfPaneText(asPaneText(text), 0, 0);
    if (const qsizetype lines = LinesBeyondScan(crLf.text, 0, 0))
        throw AppError(QStringLiteral("The file \"%1\" holds more than a conversion takes: %2.")
                           .arg(QDir::toNativeSeparators(path), LinesBeyondScanText(lines)));
    pane->clear();
    pane->setPlainText(text);
}

QStringList droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        }
    }
    return files;
}

bool isFileDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return !droppedFiles(static_cast<QDropEvent *>(event)->mimeData()).isEmpty();
    default:
        return false;
    }
}

} // namespace

void TForm_Velbrook::Action_load_inf_from_fileExecute()
{
    QFileDialog OpenDialog1(this);
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setNameFilter(QStringLiteral("ini file (*.ini *.inf)"));
    OpenDialog1.setFileMode(QFileDialog::AnyFile);
    OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
    if (OpenDialog1.exec() != QDialog::Accepted || OpenDialog1.selectedFiles().isEmpty())
        return;
    loadInfPane(Memo1, OpenDialog1.selectedFiles().constFirst());
}

bool TForm_Velbrook::MainWindowProc(QObject *watched, QEvent *event)
{
    // Drags without files (the tree's own node moves, text) stay the
    // controls' own.
    if (!isFileDrag(event))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;

    auto *drag = static_cast<QDropEvent *>(event);
    // Copy, never move: a file manager deletes the source of a move.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (event->type() == QEvent::Drop)
        runHandler([this, drag] { HandleDroppedFiles(*drag); });
    return true;
}

void TForm_Velbrook::HandleDroppedFiles(const QDropEvent &drop)
{
    const QStringList files = droppedFiles(drop.mimeData());
    if (files.size() >= 2) {
        MessageBoxes::showMessage(this, QStringLiteral("Only one test scrip drop allowed!"));
        return;
    }
    if (!files.isEmpty())
        loadInfPane(Memo1, files.constFirst());
}
