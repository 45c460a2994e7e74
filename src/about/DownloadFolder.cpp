#include "about/DownloadFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DownloadFolder {

namespace {

// Installed as cmake/Packaging.cmake lays the program out, by the package or
// by "cmake --install": bin/Velbrook beside share/applications/velbrook.desktop.
bool isInstalled(const QDir &executableFolder)
{
    return QFileInfo::exists(executableFolder.filePath(QStringLiteral("../share/applications/velbrook.desktop")));
}

} // namespace

QString forProgram(const QString &executablePath)
{
    const QDir executableFolder = QFileInfo(executablePath).absoluteDir();
    if (!isInstalled(executableFolder) && QFileInfo(executableFolder.path()).isWritable())
        return executableFolder.path() + QLatin1Char('/');
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(own);
    return own + QLatin1Char('/');
}

} // namespace DownloadFolder
