/*
 * Turns a tree into a flat list of depths and texts, writes such lists and pane texts as records
 * with a length before each text, and reads them back. The reader replays the splices in file
 * order over a list of offsets into the kept bytes, so item texts are decoded only when they are
 * asked for. It stops at the first line or length that does not fit and keeps what was built so
 * far. The nested XML is rebuilt from the depths alone when the top-level items are handed out.
 */
#include "document/JournalText.h"

#include "tree/ClipboardCopy.h"
#include "tree/ScriptTree.h"

#include <QList>
#include <algorithm>

namespace JournalText {

namespace {

const QByteArray Header = QByteArrayLiteral("VelbrookJournal 1\n");

void appendNumbers(QByteArray &out, char kind, std::initializer_list<qint64> numbers)
{
    out += kind;
    for (const qint64 number : numbers) {
        out += ' ';
        out += QByteArray::number(number);
    }
    out += '\n';
}

void appendBytes(QByteArray &out, const QByteArray &bytes)
{
    out += bytes;
    out += '\n';
}

// Where the root's closing tag begins in an item's text; -1 when the text
// does not end in one, as a root written "<Item/>".
qsizetype closingTagAt(QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (!text.endsWith(u'>') || text.endsWith(u"/>"))
        return -1;
    // The tag counts only if no other "<" follows it. For an opening tag of 6 characters and one
    // character of text the result is 7, the place where the children can be put in.
    const qsizetype at = text.lastIndexOf(u"</");
    return at > 0 && text.indexOf(u'<', at + 1) < 0 ? at : -1;
}

} // namespace

JournalEntries entriesOf(const ScriptTree &tree)
{
    JournalEntries entries;
    entries.reserve(size_t(tree.count()));
    // By hand rather than by recursion: trees nest a thousand levels deep.
    struct Level
    {
        const TreeNode *parent;
        int next;
    };
    std::vector<Level> levels;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const TreeNode *top = tree.topLevel(row);
        entries.push_back({1, top->payload.XML_insdie});
        levels.push_back({top, 0});
        while (!levels.empty()) {
            Level &level = levels.back();
            if (level.next == level.parent->childCount()) {
                levels.pop_back();
                continue;
            }
            const TreeNode *child = level.parent->child(level.next++);
            // The stack gives the depth: with only the top node on it, the child gets 1 + 1 = 2.
            // The push below may move the vector's storage, so level is not used after it.
            entries.push_back({int(levels.size()) + 1, child->payload.XML_insdie});
            if (child->hasChildren())
                levels.push_back({child, 0});
        }
    }
    return entries;
}

QByteArray header()
{
    return Header;
}

void appendSplice(QByteArray &out, qsizetype from, qsizetype count, qsizetype n)
{
    appendNumbers(out, 'E', {from, count, n});
}

void appendEntries(QByteArray &out, const JournalEntry *begin, const JournalEntry *end)
{
    for (const JournalEntry *entry = begin; entry != end; ++entry) {
        // The length is counted in UTF-8 bytes, not characters, because the reader steps over
        // exactly that many.
        const QByteArray text = entry->text.toUtf8();
        // Set apart from a record's line by its leading blank.
        out += ' ' + QByteArray::number(entry->depth) + ' ' + QByteArray::number(text.size()) + '\n';
        appendBytes(out, text);
    }
}

void appendPane(QByteArray &out, int pane, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    appendNumbers(out, 'P', {pane, bytes.size()});
    appendBytes(out, bytes);
}

Contents::Contents(QByteArray bytes) : m_bytes(std::move(bytes))
{
    if (!m_bytes.startsWith(Header))
        return;
    qsizetype at = Header.size();
    while (at < m_bytes.size() && readRecord(at)) {
    }
}

bool Contents::readLine(qsizetype &at, QList<QByteArrayView> &fields) const
{
    const qsizetype end = m_bytes.indexOf('\n', at);
    if (end < 0)
        return false;
    fields.clear();
    const QByteArrayView line = QByteArrayView(m_bytes).sliced(at, end - at);
    qsizetype from = 0;
    // A leading blank yields an empty first field: " 2 14" splits into an empty field, 2 and 14,
    // which is how an entry's line is recognised.
    for (qsizetype blank = line.indexOf(' '); blank >= 0; blank = line.indexOf(' ', from)) {
        fields << line.sliced(from, blank - from);
        from = blank + 1;
    }
    fields << line.sliced(from);
    at = end + 1;
    return true;
}

bool Contents::readBytes(qsizetype &at, qsizetype size, Span &span) const
{
    // The size must leave one byte for the line feed: with 10 bytes left, 9 passes and 10 does
    // not. Comparing with the remainder also keeps a huge size from overflowing the index.
    if (size < 0 || size >= m_bytes.size() - at || m_bytes.at(at + size) != '\n')
        return false;
    span.at = at;
    span.size = size;
    at += size + 1;
    return true;
}

bool Contents::readRecord(qsizetype &at)
{
    QList<QByteArrayView> fields;
    if (!readLine(at, fields) || fields.isEmpty() || fields.first().size() != 1)
        return false;
    std::vector<qint64> numbers;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        bool ok = false;
        numbers.push_back(fields[i].toLongLong(&ok));
        if (!ok || numbers.back() < 0)
            return false;
    }
    const char kind = fields.first().front();
    if (kind == 'P' && numbers.size() == 2 && numbers[0] < PaneCount) {
        Span span{0, 0, 0};
        if (!readBytes(at, numbers[1], span))
            return false;
        m_panes[size_t(numbers[0])] = textOf(span);
        return true;
    }
    const qint64 known = qint64(m_entries.size());
    // The start is tested first so that the subtraction cannot go negative. With 5 entries known
    // and a start of 3, at most 2 can be replaced.
    if (kind != 'E' || numbers.size() != 3 || numbers[0] > known || numbers[1] > known - numbers[0])
        return false;
    std::vector<Span> added;
    bool whole = true;
    for (qint64 i = 0; i < numbers[2] && whole; ++i) {
        // Each entry takes a line of its own: a count beyond the bytes left is damage.
        QList<QByteArrayView> entry;
        bool depthOk = false;
        bool sizeOk = false;
        Span span{0, 0, 0};
        whole = readLine(at, entry) && entry.size() == 3 && entry[0].isEmpty();
        if (whole)
            span.depth = entry[1].toInt(&depthOk);
        // The size is converted while readBytes gets its arguments, so sizeOk can be tested only
        // afterwards.
        whole = whole && depthOk && span.depth >= 1 && readBytes(at, entry[2].toLongLong(&sizeOk), span) && sizeOk;
        if (whole)
            added.push_back(span);
    }
    // A record cut short still gives the entries read up to the damage.
    const auto first = m_entries.begin() + qsizetype(numbers[0]);
    // Goes by the entries really read, not the number announced. If a record that replaces 3
    // entries with 3 breaks off after one, the 3 go and the one comes in. Equal counts are
    // overwritten in place, which spares shifting the rest.
    if (numbers[1] == qint64(added.size())) {
        std::copy(added.begin(), added.end(), first);
    } else {
        const auto rest = m_entries.erase(first, first + qsizetype(numbers[1]));
        m_entries.insert(rest, added.begin(), added.end());
    }
    return whole;
}

QString Contents::textOf(const Span &span) const
{
    return QString::fromUtf8(m_bytes.constData() + span.at, span.size);
}

qsizetype Contents::itemCount() const
{
    return std::count_if(m_entries.begin(), m_entries.end(), [](const Span &span) { return span.size > 0; });
}

void Contents::forEachTopLevel(const std::function<void(const QString &)> &take) const
{
    QString current;
    const ClipboardCopy::Sink sink = [&current](QStringView piece) { current += piece; };
    // The items whose SubItem is open, outermost first, with what follows it.
    struct Open
    {
        int depth;
        QString tail;
    };
    std::vector<Open> open;
    const auto closeFrom = [&](int depth) {
        while (!open.empty() && open.back().depth >= depth) {
            current += u"</SubItem>";
            ClipboardCopy::handOverRaw(sink, open.back().tail);
            open.pop_back();
        }
    };
    int previous = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // A level may rise by one at a time only.
        const int depth = std::min(m_entries[i].depth, previous + 1);
        // Set even for an entry without text, so that its children keep their level: at depths 1,
        // 2, 3 with the second empty, the third lands in the SubItem of the first.
        previous = depth;
        closeFrom(depth);
        // With nothing open, the gathered item is finished. closeFrom has to run first, as it
        // writes the end tags still owed.
        if (open.empty() && !current.isEmpty())
            take(std::exchange(current, {}));
        if (m_entries[i].size == 0)
            continue;
        const QString text = textOf(m_entries[i]);
        const bool hasChildren = i + 1 < m_entries.size() && m_entries[i + 1].depth > depth;
        const qsizetype closing = hasChildren ? closingTagAt(text) : -1;
        // Without a closing tag to split at, the item goes out whole, and its children join the
        // item still open above or stand alone.
        if (closing < 0) {
            ClipboardCopy::handOverRaw(sink, text);
            continue;
        }
        ClipboardCopy::handOverRaw(sink, QStringView(text).first(closing));
        current += u"<SubItem>";
        open.push_back({depth, text.sliced(closing)});
    }
    // No entry follows the last item, so it is closed and handed over here.
    closeFrom(1);
    if (!current.isEmpty())
        take(current);
}

} // namespace JournalText
