/*
 * Saves a window's tree and panes in the background without taking much of a core. noteChange arms
 * the timer, start takes the changed data on the window's thread and queues a write, and finished
 * comes back to that thread to book the cost and arm the timer again if more has changed. The
 * bookkeeping fields are touched on the window's thread alone, so they need no lock. close ends
 * the cycle and settles what becomes of the file.
 */
#include "document/TreeJournal.h"

#include "base/AppError.h"
#include "tree/ScriptTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

TreeJournal::TreeJournal(ScriptTree &tree, RecoveryFolder folder, PaneText paneText, QObject *parent)
    : QObject(parent), m_tree(tree), m_folder(std::move(folder)), m_stem(m_folder.newStem()),
      m_paneText(std::move(paneText)), m_writer(std::make_shared<JournalWriter>(path())),
      m_revision(tree.revision())
{
    // One thread runs the jobs one at a time and in order, so two writes never overlap in the
    // shared writer.
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_creditSince.start();
    connect(&m_timer, &QTimer::timeout, this, &TreeJournal::start);
}

TreeJournal::~TreeJournal()
{
    m_pool.waitForDone();
}

double TreeJournal::credit() const
{
    // Credit grows by 80 ms for each second that passes, up to 2000 ms, so a long idle spell
    // cannot pay for endless writing.
    return qMin(MostCreditMs, m_creditMs + CoreShare * double(m_creditSince.elapsed()));
}

int TreeJournal::wait() const
{
    // A write of 2400 ms from a full credit of 2000 leaves -400, and 400 / 0.08 makes the wait
    // 5000 ms. Any credit of 0 or more gives the least wait, and -1200 or below the longest.
    return int(qBound(double(LeastWait), -credit() / CoreShare, double(LongestWait)));
}

void TreeJournal::findDead(std::function<void(const RecoveryFolder::Left &)> found)
{
    m_pool.start([this, folder = m_folder, found = std::move(found)] {
        folder.removeOlderClosed();
        if (std::optional<RecoveryFolder::Left> left = folder.takeDead())
            QMetaObject::invokeMethod(this, [found, left = std::move(*left)] { found(left); }, Qt::QueuedConnection);
    });
}

void TreeJournal::noteChange()
{
    // A running timer is not restarted, so steady typing cannot put the write off. Changes during
    // a write are picked up by finished.
    if (!m_closed && !m_busy && !m_timer.isActive())
        m_timer.start(wait());
}

void TreeJournal::notePaneChange(int pane)
{
    m_paneChanged[size_t(pane)] = true;
    noteChange();
}

bool TreeJournal::hasNews() const
{
    return m_tree.revision() != m_revision || m_paneChanged[0] || m_paneChanged[1];
}

bool TreeJournal::holdLock()
{
    if (m_lock)
        return true;
    // The folder must exist before the lock file can be created in it. Both wait for the first
    // write, so a window that changes nothing leaves no trace.
    if (!QDir().mkpath(m_folder.path())) {
        report(QStringLiteral("Cannot make the folder %1").arg(m_folder.path()));
        return false;
    }
    m_lock = m_folder.lock(m_stem);
    if (!m_lock)
        report(QStringLiteral("Cannot lock %1").arg(m_folder.lockPath(m_stem)));
    return bool(m_lock);
}

void TreeJournal::report(const QString &error)
{
    if (!std::exchange(m_failing, true))
        emit failed(error);
}

void TreeJournal::start()
{
    if (m_busy || !hasNews() || !holdLock())
        return;
    QElapsedTimer taking;
    taking.start();
    // Only typed into a pane: the nodes need not be taken again.
    std::optional<JournalEntries> entries;
    // The constructor takes the tree's revision as already seen, so m_treeTaken makes the first
    // write include the nodes even if only a pane has changed.
    if (m_tree.revision() != m_revision || !m_treeTaken)
        entries = JournalText::entriesOf(m_tree);
    m_treeTaken = true;
    m_revision = m_tree.revision();
    JournalText::Panes panes;
    for (int pane = 0; pane < JournalText::PaneCount; ++pane) {
        if (std::exchange(m_paneChanged[size_t(pane)], false))
            panes[size_t(pane)] = m_paneText(pane);
    }
    const qint64 takenMs = taking.elapsed();
    m_busy = true;
    m_pool.start([this, writer = m_writer, entries = std::move(entries), panes = std::move(panes), takenMs,
                  revision = m_revision]() mutable {
        QElapsedTimer writing;
        writing.start();
        QString error;
        // An exception must not escape a pool job, so it travels back as text.
        try {
            writer->write(std::move(entries), panes);
        } catch (const AppError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        const qint64 costMs = takenMs + writing.elapsed();
        // Dropped, should the journal go meanwhile: its destructor waits for this thread first.
        QMetaObject::invokeMethod(
            this, [this, revision, costMs, error] { finished(revision, costMs, error); }, Qt::QueuedConnection);
    });
}

void TreeJournal::finished(std::uint64_t revision, qint64 costMs, const QString &error)
{
    m_busy = false;
    m_spentMs += costMs;
    // credit() reads m_creditSince, so it must be worked out before the restart, or the time
    // earned since the last write would be lost.
    m_creditMs = credit() - double(costMs);
    m_creditSince.restart();
    if (!error.isEmpty()) {
        // Tried again at the next change.
        report(error);
        return;
    }
    m_failing = false;
    m_everWritten = true;
    m_writtenRevision = revision;
    emit written();
    if (hasNews())
        noteChange();
}

void TreeJournal::writeNow()
{
    // The write under way first, then one of what it did not take.
    for (int round = 0; round < 2; ++round) {
        m_timer.stop();
        if (round == 1)
            start();
        m_pool.waitForDone();
        // Delivers the queued finished() without an event loop. Otherwise m_busy would stay set
        // and start() in the second round would return at once. A result waiting from findDead is
        // handed over here too.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    m_timer.stop();
}

void TreeJournal::close()
{
    if (m_closed)
        return;
    writeNow();
    m_closed = true;
    if (m_everWritten) {
        if (m_tree.isEmpty())
            QFile::remove(path());
        else
            QFile::rename(path(), m_folder.closedPath(m_stem));
    }
    // Released only after the rename or removal; earlier, another window could lock the journal
    // and take it for a dead one's.
    m_lock.reset();
}
