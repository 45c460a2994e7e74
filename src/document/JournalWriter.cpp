/*
 * Finds what differs between the entries last written and those now given, and brings the file up
 * to date by appending records or by replacing it whole. The stored entries and panes are updated
 * before the file is touched, so a whole write needs nothing but them. A flag is lowered before
 * each attempt and raised only on success; while it is down, the next call writes whole.
 */
#include "document/JournalWriter.h"

#include "base/AppError.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool sameEntry(const JournalEntry &a, const JournalEntry &b)
{
    return a.depth == b.depth && a.text.sharesBytesWith(b.text);
}

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw AppError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

} // namespace

void JournalWriter::write(std::optional<JournalEntries> taken, const JournalText::Panes &panes)
{
    // Without new entries the old ones are compared with themselves, so only panes can yield
    // records.
    JournalEntries entries = taken ? std::move(*taken) : m_entries;
    QByteArray records;
    for (int pane = 0; pane < JournalText::PaneCount; ++pane) {
        if (panes[size_t(pane)] && panes[size_t(pane)] != m_panes[size_t(pane)]) {
            m_panes[size_t(pane)] = panes[size_t(pane)];
            JournalText::appendPane(records, pane, *panes[size_t(pane)]);
        }
    }
    // The runs that changed: each command changes nodes next to one another,
    // and those between two writes keep their number unless one of them
    // added or removed nodes.
    const size_t oldSize = m_entries.size();
    const size_t newSize = entries.size();
    size_t head = 0;
    while (head < oldSize && head < newSize && sameEntry(m_entries[head], entries[head]))
        ++head;
    size_t tail = 0;
    // The bounds keep the tail from overlapping the head. From a, b to a, b, b the head is 2 and
    // the tail stays 0, which gives one insertion at 2.
    while (tail < oldSize - head && tail < newSize - head
           && sameEntry(m_entries[oldSize - 1 - tail], entries[newSize - 1 - tail]))
        ++tail;
    size_t changed = 0;
    const auto splice = [&](size_t from, size_t count, size_t to) {
        JournalText::appendSplice(records, qsizetype(from), qsizetype(count), qsizetype(to - from));
        JournalText::appendEntries(records, entries.data() + from, entries.data() + to);
        changed += to - from;
    };
    if (oldSize != newSize) {
        splice(head, oldSize - head - tail, newSize - tail);
    } else {
        // With equal counts no index shifts, so each run gets its own record: if entries 2 and 7
        // of 10 differ, two are written, not the six from 2 to 7.
        for (size_t at = head; at < newSize - tail;) {
            size_t end = at + 1;
            while (end < newSize - tail && !sameEntry(m_entries[end], entries[end]))
                ++end;
            splice(at, end - at, end);
            at = end;
            while (at < newSize - tail && sameEntry(m_entries[at], entries[at]))
                ++at;
        }
    }
    m_entries = std::move(entries);
    if (changed == 0 && oldSize == newSize && records.isEmpty() && m_inStep)
        return;
    // Appending must stay cheaper than starting anew: of 10 entries 5 may have changed, but not 6,
    // and the appended bytes may reach the last whole size or 1 MiB, whichever is larger.
    if (m_inStep && m_records < MostRecords && 2 * changed <= newSize
        && m_appendedBytes + records.size() <= qMax<qint64>(m_wholeBytes, 1 << 20)) {
        append(records);
        return;
    }
    writeWhole();
}

void JournalWriter::append(const QByteArray &records)
{
    m_inStep = false;
    QFile file(m_path);
    if (!file.open(QIODevice::Append))
        refuse(m_path, file.errorString());
    // QFile buffers, so a full disk may show only at the flush.
    if (file.write(records) != records.size() || !file.flush())
        refuse(m_path, file.errorString());
    m_appendedBytes += records.size();
    // Counts one for each append, however many records it held.
    ++m_records;
    m_inStep = true;
}

void JournalWriter::writeWhole()
{
    m_inStep = false;
    // The old file stays in place until commit, so a refusal before that leaves it as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        refuse(m_path, file.errorString());
    QByteArray bytes = JournalText::header();
    for (int pane = 0; pane < JournalText::PaneCount; ++pane) {
        if (m_panes[size_t(pane)])
            JournalText::appendPane(bytes, pane, *m_panes[size_t(pane)]);
    }
    JournalText::appendSplice(bytes, 0, 0, qsizetype(m_entries.size()));
    // In pieces, so that no copy of the whole file is held.
    constexpr size_t PieceEntries = 1024;
    qint64 written = 0;
    size_t from = 0;
    // Runs once even for an empty tree, so that the header and panes are still written.
    do {
        const size_t to = qMin(from + PieceEntries, m_entries.size());
        JournalText::appendEntries(bytes, m_entries.data() + from, m_entries.data() + to);
        if (file.write(bytes) != bytes.size())
            refuse(m_path, file.errorString());
        written += bytes.size();
        bytes.clear();
        from = to;
    } while (from < m_entries.size());
    if (!file.commit())
        refuse(m_path, file.errorString());
    m_wholeBytes = written;
    m_appendedBytes = 0;
    m_records = 0;
    m_inStep = true;
}
