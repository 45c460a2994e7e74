#pragma once

#include <QString>
#include <chrono>

// What the About box takes from the build. The program passes the build's
// values; a test passes its own.
struct AboutSettings
{
    // The update server's shared folder, an http address ending in a slash.
    QString UpdateServerBase;
    // The page the web button opens when no usable website is known.
    QString DefaultWebPage;
    // The publisher's minisign public key; empty accepts no release file.
    QString ReleasePublicKey;
    // The executable whose name, folder, date and version the box uses;
    // empty for the running program.
    QString executablePath;
    // How long a transfer may wait for data, and the longest an update
    // index or a release signature may take to arrive.
    std::chrono::milliseconds transferTimeout{5000};

    // The values the build fixed.
    static AboutSettings fromBuild();

    QString executableFilePath() const;
};
