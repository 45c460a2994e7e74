/*
 * Builds a fixed-size dialog, fills it from the executable's file and brings its update status up
 * to date from the index on the server. Creation downloads the index to a local file; a later
 * activation of the window fetches it again into memory, and both store what they find in the
 * shared aboutUnit() values. The download action and the web button take the file name, version
 * and website from there, so they act on what the checks last stored.
 */
#include "about/gui/About.h"

#include "about/AboutSettings.h"
#include "about/AboutTexts.h"
#include "about/AboutUnitValues.h"
#include "about/DownloadFolder.h"
#include "about/ReleaseDownload.h"
#include "about/UpdateAddresses.h"
#include "about/UpdateIndex.h"
#include "about/VersionStamp.h"
#include "about/gui/ReleaseProgress.h"
#include "about/gui/ShellOpen.h"
#include "base/TextFile.h"
#include "base/gui/ErrorBox.h"
#include "base/gui/ImageList.h"
#include "base/gui/MessageBoxes.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace {

QFont consolas(int points, bool bold = false)
{
    // Where Consolas is not installed, the hint steers Qt towards another fixed-width font.
    QFont font(QStringLiteral("Consolas"), points, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QLabel *label(QWidget *parent, const char *name, const QRect &place, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QToolButton *speedButton(QWidget *parent, const char *name, const QRect &place)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QString downloadFolder(const AboutSettings &settings)
{
    // Callers append a file name straight to this result, so it has to end with a separator.
    return DownloadFolder::forProgram(settings.executableFilePath());
}

// Downloads the release while its progress is shown over the box.
HttpTransfer::Outcome downloadRelease(QWidget *box, const AboutSettings &settings,
                                      const ReleaseDownload::Release &release)
{
    // A local object, so the progress dialog is gone before the caller reports the outcome or
    // opens the file.
    ReleaseProgress progress(box, release.fileName);
    return ReleaseDownload::downloadSigned(release, settings.ReleasePublicKey, settings.transferTimeout, progress);
}

} // namespace

TAboutBox::TAboutBox(AboutSettings settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About xxx"));
    setFixedSize(666, 165);
    setFont(consolas(8));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    buildControls();
    runGuarded(this, [this] { FormCreate(); });
}

// Parents each control to the box, which deletes them with itself. Must run before FormCreate,
// which writes over the placeholder texts given here.
void TAboutBox::buildControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(8, 8);

    Label1 = label(this, "Label1", {178, 8, 405, 32}, QStringLiteral("will  update file name here"));
    Label1->setFont(consolas(20, true));
    UpdateDate = label(this, "UpdateDate", {142, 57, 473, 23}, QStringLiteral("UpdateDate"));
    UpdateDate->setFont(consolas(12));

    SpeedButton_web = speedButton(this, "SpeedButton_web", {225, 98, 321, 22});
    SpeedButton_web->setText(QStringLiteral("More Online information "));
    connect(SpeedButton_web, &QToolButton::clicked, this, [this] { runGuarded(this, [this] { SpeedButton_webClick(); }); });

    Action_check_for_update = new QAction(QStringLiteral("Check for Update"), this);
    Action_check_for_update->setObjectName(QStringLiteral("Action_check_for_update"));
    connect(Action_check_for_update, &QAction::triggered, this,
            [this] { runGuarded(this, [this] { Action_check_for_updateExecute(); }); });
    SpeedButton_download = speedButton(this, "SpeedButton_download", {8, 136, 211, 27});
    // The button takes its text from the action and triggers it when clicked. The checks set
    // captions on the button alone; a change to the action itself would make the button take over
    // the action's text again.
    SpeedButton_download->setDefaultAction(Action_check_for_update);

    Copyright = label(this, "Copyright", {225, 144, 276, 13},
                      QStringLiteral("Copyright (C) Velbrook Generator"));
}

bool TAboutBox::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // A check waits in a local event loop, where the box can be activated
    // again; that activation finds the check already running.
    if (event->type() == QEvent::WindowActivate && !m_checking) {
        // The flag is cleared by a plain assignment, so this counts on runGuarded returning even
        // when FormActivate fails.
        m_checking = true;
        runGuarded(this, [this] { FormActivate(); });
        m_checking = false;
    }
    return handled;
}

// Fills the unit and the labels from the executable's own file, then runs the first check. The
// order counts: the folder address needs AppBaseName, and get_onlin_info reads the address, index
// name, local path and VersionText set before it.
void TAboutBox::FormCreate()
{
    AboutUnitValues &unit = aboutUnit();
    const QString exePath = m_settings.executableFilePath();
    const QFileInfo exe(exePath);

    unit.IndexLocalPath = downloadFolder(m_settings) + QStringLiteral("index.json");
    unit.IndexFileName = QStringLiteral("index.json");
    // Until an index has been read, the online name is the program's own. isReleaseFileName
    // refuses that name, so a download confirmed at this stage ends as failed instead of writing
    // over the program.
    unit.OnlineFileName = exe.fileName();
    unit.AppBaseName = AboutTexts::appBaseName(exe.fileName());
    unit.UpdateFolderUrl = UpdateAddresses::updateFolderUrl(m_settings.UpdateServerBase, unit.AppBaseName);
    setWindowTitle(QStringLiteral("About %1").arg(unit.AppBaseName));

    Image1->setPixmap(ImageList::programIcon().pixmap(128, 128));
    Image1->adjustSize();
    Label1->setToolTip(exePath);
    Label1->setText(unit.AppBaseName);

    const QDate released = exe.lastModified().date();
    unit.VersionText = ReadVersionStamp(exePath);
    UpdateDate->setText(
        AboutTexts::versionLine(unit.VersionText, released, AboutTexts::dateSeparator(QLocale::system())));

    get_onlin_info();
}

void TAboutBox::FormActivate()
{
    get_onlin_info2();
}

// Changes only the status and the caption: the online name, version and website found by an
// earlier check stay in the unit.
void TAboutBox::showUpgradeNotAvailable()
{
    aboutUnit().UpdateStatusText = AboutTexts::notAvailable();
    SpeedButton_download->setText(aboutUnit().UpdateStatusText);
}

// Returns false only when the transfer fails. An index that cannot be read or parsed leaves by
// exception, with the status text already cleared and the button still showing its former caption.
bool TAboutBox::get_onlin_info()
{
    AboutUnitValues &unit = aboutUnit();
    unit.UpdateStatusText.clear();
    if (HttpTransfer::DownloadToFile(UpdateAddresses::fileUrl(unit.UpdateFolderUrl, unit.IndexFileName),
                                     unit.IndexLocalPath, UpdateIndex::transferLimits(m_settings.transferTimeout))
        != HttpTransfer::Outcome::Done) {
        showUpgradeNotAvailable();
        return false;
    }
    // A bad index is not caught here: it reaches the default error box.
    UpdateIndex::readMembers(UpdateIndex::readFile(unit.IndexLocalPath), unit);
    unit.UpdateStatusText = AboutTexts::updateStatus(unit.OnlineVersion);
    SpeedButton_download->setToolTip(unit.OnlineVersion);
    SpeedButton_download->setText(AboutTexts::downloadCaption(unit.VersionText, unit.OnlineVersion));
    return true;
}

// Unlike the first check, leaves no index file behind, names UTF-8 to the decoder and treats a
// malformed index like a failed transfer, so activating the window brings up the "not available"
// caption rather than an error box. Only this check sets the web button's tooltip.
bool TAboutBox::get_onlin_info2()
{
    AboutUnitValues &unit = aboutUnit();
    unit.UpdateStatusText.clear();
    try {
        const std::optional<QByteArray> body = HttpTransfer::fetch(
            UpdateAddresses::fileUrl(unit.UpdateFolderUrl, unit.IndexFileName),
            UpdateIndex::transferLimits(m_settings.transferTimeout));
        if (!body) {
            showUpgradeNotAvailable();
            return false;
        }
        UpdateIndex::readMembers(TextFile::decode(*body, QStringConverter::Utf8), unit);
    } catch (const std::exception &) {
        showUpgradeNotAvailable();
        return false;
    }
    SpeedButton_web->setToolTip(unit.OnlineWebsite);
    unit.UpdateStatusText = AboutTexts::updateStatus(unit.OnlineVersion);
    SpeedButton_download->setToolTip(AboutTexts::clickToDownloadTip(unit.UpdateStatusText));
    SpeedButton_download->setText(AboutTexts::downloadCaption(unit.VersionText, unit.OnlineVersion));
    return true;
}

void TAboutBox::Action_check_for_updateExecute()
{
    const AboutUnitValues &unit = aboutUnit();
    // A copy, because the question box runs an event loop and its closing can activate this
    // window, where a fresh check may rewrite the unit. The steps below keep to the name that was
    // asked about.
    const QString fileName = unit.OnlineFileName;
    if (MessageBoxes::askConfirmYesNoCancel(this, AboutTexts::downloadQuestion(fileName, unit.OnlineVersion))
        != QMessageBox::Yes)
        return;
    // Ends without a message. isReleaseFileName would let an empty name pass, and the local path
    // would then be the folder itself.
    if (UpdateAddresses::isBlankName(fileName))
        return;
    const QString localPath = downloadFolder(m_settings) + fileName;
    const QString programFileName = QFileInfo(m_settings.executableFilePath()).fileName();
    // A refused name counts as a failed download without any request being sent. For a program
    // file named "Velbrook", both "../x" and " velbrook " are refused.
    const HttpTransfer::Outcome outcome = UpdateAddresses::isReleaseFileName(fileName, programFileName)
        ? downloadRelease(this, m_settings, {UpdateAddresses::fileUrl(unit.UpdateFolderUrl, fileName), localPath, fileName,
                                 unit.OnlineVersion})
        : HttpTransfer::Outcome::Failed;
    // A cancelled download is the engineer's own doing: nothing to report.
    if (outcome == HttpTransfer::Outcome::Done)
        ShellOpen::open(QUrl::fromLocalFile(localPath));
    else if (outcome == HttpTransfer::Outcome::Failed)
        MessageBoxes::showMessage(this, AboutTexts::downloadError(fileName));
}

void TAboutBox::SpeedButton_webClick()
{
    // The website is read at the moment of the click, so a check made since the box opened counts.
    ShellOpen::open(UpdateAddresses::webPageToOpen(aboutUnit().OnlineWebsite, m_settings.DefaultWebPage));
}

void ShowAboutBox(const AboutSettings &settings)
{
    // Destroyed when the modal run ends, however it ends.
    TAboutBox box(settings);
    box.exec();
}
