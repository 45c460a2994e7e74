/*
 * Turns the build's UTF-8 constants into settings, leaving the transfer timeout at its default,
 * and looks up the running program's path on each call while executablePath is empty.
 */
#include "about/AboutSettings.h"

#include "about/AboutBuildSettings.h"

#include <QCoreApplication>

AboutSettings AboutSettings::fromBuild()
{
    AboutSettings settings;
    settings.UpdateServerBase = QString::fromUtf8(AboutBuildSettings::UpdateServerBase);
    settings.DefaultWebPage = QString::fromUtf8(AboutBuildSettings::DefaultWebPage);
    settings.ReleasePublicKey = QString::fromUtf8(AboutBuildSettings::ReleasePublicKey);
    return settings;
}

QString AboutSettings::executableFilePath() const
{
    return executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : executablePath;
}
