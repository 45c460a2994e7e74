#pragma once

#include "document/JournalWriter.h"
#include "document/RecoveryFolder.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class ScriptTree;

// Keeps a journal of one window's tree and panes in the recovery folder,
// under a lock of its own. A change starts a short wait, so that a burst of
// changes makes one write; then the window's thread takes the nodes' stored
// texts, and a thread of the journal's own writes them. The writes may take
// a share of a core on average: the wait grows once they have spent more.
class TreeJournal : public QObject
{
    Q_OBJECT
public:
    using PaneText = std::function<QString(int pane)>;

    TreeJournal(ScriptTree &tree, RecoveryFolder folder, PaneText paneText, QObject *parent = nullptr);
    // Waits for the write under way; the journal stays as a dead window's.
    ~TreeJournal() override;

    // After any change of the tree, or of a pane's text.
    void noteChange();
    void notePaneChange(int pane);
    // Writes what is not written yet, then keeps the journal as the last
    // closed tree, or removes it when the tree is empty. Nothing is written after.
    void close();

    QString path() const { return m_folder.journalPath(m_stem); }
    // Looks on the journal's thread for the journal of a window that died
    // holding items, and hands it to found on this one, if there is one.
    // Journals of windows that closed, but the newest, go meanwhile.
    void findDead(std::function<void(const RecoveryFolder::Left &)> found);
    // Starts the write that the wait would start, and waits for it to end.
    void writeNow();
    // Everything changed so far is in the file, and no write is under way or due.
    bool isUpToDate() const { return !m_busy && !m_timer.isActive() && !m_failing && !hasNews(); }
    // The tree's revision that the last write that succeeded took.
    std::uint64_t writtenRevision() const { return m_writtenRevision; }
    // The time its writes have taken so far, on both threads, in milliseconds.
    qint64 spentMs() const { return m_spentMs; }
    // The least wait after a change, in milliseconds.
    static constexpr int LeastWait = 500;
    static constexpr int LongestWait = 15000;
    // The share of a core the writes may take on average, and how much time
    // they may spend at once beyond it, as after a conversion.
    static constexpr double CoreShare = 0.08;
    static constexpr double MostCreditMs = 2000;
    // The wait after the next change.
    int wait() const;

signals:
    // Once until a write succeeds again: work is not being kept, and why.
    void failed(const QString &reason);
    // After each write that succeeded.
    void written();

private:
    void start();
    void finished(std::uint64_t revision, qint64 costMs, const QString &error);
    bool holdLock();
    bool hasNews() const;
    void report(const QString &error);
    // What the writes may still spend now, in milliseconds; below 0 when they have spent too much.
    double credit() const;

    ScriptTree &m_tree;
    const RecoveryFolder m_folder;
    const QString m_stem;
    PaneText m_paneText;
    std::unique_ptr<QLockFile> m_lock;
    std::shared_ptr<JournalWriter> m_writer;
    QTimer m_timer;
    QThreadPool m_pool;
    std::uint64_t m_revision = 0;
    std::uint64_t m_writtenRevision = 0;
    std::array<bool, JournalText::PaneCount> m_paneChanged{};
    bool m_treeTaken = false;
    bool m_busy = false;
    bool m_closed = false;
    bool m_failing = false;
    bool m_everWritten = false;
    double m_creditMs = MostCreditMs;
    QElapsedTimer m_creditSince;
    qint64 m_spentMs = 0;
};
