#pragma once

#include <QString>
#include <QUrl>

// Where the update files are, and which names and addresses may be used.
namespace UpdateAddresses {

// The program's folder on the update server.
QString updateFolderUrl(const QString &serverBase, const QString &appBaseName);

// The address of a file in that folder; the name is taken literally, so
// characters such as # or % stay part of it.
QUrl fileUrl(const QString &folderUrl, const QString &fileName);

// The detached signature that goes with a release file.
QUrl signatureUrl(const QUrl &fileAddress);

// True when the name has nothing but spaces and control characters.
bool isBlankName(const QString &fileName);

// True when the name names a file in the folder itself: no folder part,
// no drive, not the folder or its parent.
bool isBareFileName(const QString &fileName);

// True when a release may be saved under the name beside the program: a
// bare file name that is not the program's own, which it would replace.
bool isReleaseFileName(const QString &fileName, const QString &programFileName);

// The website when it is an http or https address, else the default page.
QUrl webPageToOpen(const QString &website, const QString &defaultWebPage);

} // namespace UpdateAddresses
