#pragma once

#include "document/JournalText.h"

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The folder where each window keeps its journal: "<stem>.journal" while
// the window lives, locked by "<stem>.lock"; "<stem>.closed" once the window
// has closed normally. A lock whose process is gone is stale whatever its
// age, and a live window's lock never is.
class RecoveryFolder
{
public:
    // "recovery" in the user's data folder: the application's name must be set first.
    RecoveryFolder();
    explicit RecoveryFolder(QString path) : m_path(std::move(path)) {}

    // Set to anything but empty, no window keeps a journal or offers one.
    static constexpr const char *TurnOffVariable = "VELBROOK_NO_JOURNAL";
    static bool isTurnedOff();

    const QString &path() const { return m_path; }
    // A stem that no other window uses.
    QString newStem() const;
    QString journalPath(const QString &stem) const { return m_path + u'/' + stem + QStringLiteral(".journal"); }
    QString lockPath(const QString &stem) const { return m_path + u'/' + stem + QStringLiteral(".lock"); }
    QString closedPath(const QString &stem) const { return m_path + u'/' + stem + QStringLiteral(".closed"); }
    // A lock on the stem's journal; null when another live process holds it.
    std::unique_ptr<QLockFile> lock(const QString &stem) const;

    // A journal left by a window, read, held by its lock where it has one.
    struct Left
    {
        QString path;
        std::shared_ptr<QLockFile> lock;
        std::shared_ptr<const JournalText::Contents> contents;
    };
    // The newest journal of a window that died and held items. Those of
    // dead windows that held none go. Reads files: not for the window's thread.
    std::optional<Left> takeDead() const;
    // The newest journal of a window that closed normally.
    std::optional<Left> newestClosed() const;
    // Every journal of a window that closed normally but the newest.
    void removeOlderClosed() const;

private:
    // Files of the kind, newest first.
    QStringList newestFirst(const QString &suffix) const;

    QString m_path;
};
