#pragma once

#include "document/JournalText.h"

#include <QString>
#include <optional>

// Keeps one journal file in step with the tree it is given, on whatever
// thread calls it. It appends what changed since the last call, and writes
// the whole tree anew through a QSaveFile when there is no file yet, after
// a failure, and once the appended records outgrow what a whole write
// takes: a crash while writing leaves the previous journal readable.
class JournalWriter
{
public:
    explicit JournalWriter(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    // Without entries the tree is unchanged, and so are panes without text. Throws AppError naming the file and
    // the reason when it cannot be written; the next call then writes whole.
    void write(std::optional<JournalEntries> entries, const JournalText::Panes &panes);

    // Records appended before a whole write is due, whatever their size.
    static constexpr int MostRecords = 1000;

private:
    void writeWhole();
    void append(const QByteArray &records);

    QString m_path;
    // As the file holds them.
    JournalEntries m_entries;
    JournalText::Panes m_panes;
    bool m_inStep = false;
    qint64 m_wholeBytes = 0;
    qint64 m_appendedBytes = 0;
    int m_records = 0;
};
