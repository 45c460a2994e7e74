/*
 * Finds and claims the files that windows leave in one folder, so that a later window can pick up
 * a dead one's work. takeDead tries a journal's lock to learn whether its window still lives,
 * whereas closed journals are ranked by time alone, with no lock. Whoever receives a Left from
 * takeDead keeps that journal claimed for as long as the lock in it is held.
 */
#include "document/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::shared_ptr<const JournalText::Contents> readJournal(const QString &path)
{
    QFile file(path);
    return std::make_shared<const JournalText::Contents>(file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                                          : QByteArray());
}

} // namespace

RecoveryFolder::RecoveryFolder()
    : m_path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery"))
{
}

bool RecoveryFolder::isTurnedOff()
{
    return !qEnvironmentVariableIsEmpty(TurnOffVariable);
}

QString RecoveryFolder::newStem() const
{
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

std::unique_ptr<QLockFile> RecoveryFolder::lock(const QString &stem) const
{
    auto lock = std::make_unique<QLockFile>(lockPath(stem));
    // With an age limit, QLockFile could take over the lock of a window that had merely been open
    // for long. At 0 the age never counts, and only a lock whose process is gone can be taken.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QStringList RecoveryFolder::newestFirst(const QString &suffix) const
{
    QStringList paths;
    const QFileInfoList files =
        QDir(m_path).entryInfoList({QStringLiteral("*.") + suffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : files)
        paths << file.absoluteFilePath();
    return paths;
}

std::optional<RecoveryFolder::Left> RecoveryFolder::takeDead() const
{
    for (const QString &path : newestFirst(QStringLiteral("journal"))) {
        std::shared_ptr<QLockFile> held = lock(QFileInfo(path).completeBaseName());
        if (!held)
            continue;
        std::shared_ptr<const JournalText::Contents> contents = readJournal(path);
        if (contents->itemCount() > 0)
            return Left{path, std::move(held), std::move(contents)};
        // Deleted while its lock is still held, so that no other process can claim the journal in
        // between; held lets go at the end of the round.
        QFile::remove(path);
    }
    return std::nullopt;
}

std::optional<RecoveryFolder::Left> RecoveryFolder::newestClosed() const
{
    const QStringList closed = newestFirst(QStringLiteral("closed"));
    if (closed.isEmpty())
        return std::nullopt;
    return Left{closed.first(), nullptr, readJournal(closed.first())};
}

void RecoveryFolder::removeOlderClosed() const
{
    const QStringList closed = newestFirst(QStringLiteral("closed"));
    // Index 0 is the newest: of three files those at 1 and 2 go, and with one or none the loop
    // does nothing.
    for (qsizetype i = 1; i < closed.size(); ++i)
        QFile::remove(closed[i]);
}
