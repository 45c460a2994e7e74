#pragma once

#include <QString>

// Where the About box saves the update index and the releases it downloads.
namespace DownloadFolder {

// The executable's folder, ending in a separator. An installed program uses
// the user's data folder instead, so that nothing it downloads lands among
// the installed files, even when it runs as root; so does a program whose
// folder the user may not write.
QString forProgram(const QString &executablePath);

} // namespace DownloadFolder
