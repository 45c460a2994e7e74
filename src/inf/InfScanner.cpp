/*
 * Walks the selected part of a CR LF text once, front to back, driving a target window and a line
 * handler. It opens a group for the starting section, hands on each non-empty trimmed line, and
 * opens another group when a header names a different section. Scanner and handler share one
 * state, through which the scanner asks for the next step to go inside the new group.
 * LinesBeyondScan works out what the scan's cuts drop without running it, so both go through the
 * same cutting helpers.
 */
#include "inf/InfScanner.h"

#include "inf/InfScanTarget.h"
#include "inf/InfText.h"
#include "items/PropertyGrid.h"

namespace {

// The "]" of a header found outside the selection must lie within this many
// characters, counted from its "[".
constexpr qsizetype HeaderCloseWindow = 1000000;
// After each line break, this much of the remaining selection stays in play.
constexpr qsizetype KeptAfterLineBreak = 10000000;
// The text after the last line break is taken up to this length.
constexpr qsizetype LastLineLimit = 100000;

constexpr QStringView LineBreak = u"\r\n";

struct Span
{
    qsizetype start;
    qsizetype length;
};

Span effectiveSelection(qsizetype textSize, qsizetype start, qsizetype length)
{
    // Without a length the start is ignored too.
    if (length <= 0)
        return {0, textSize};
    start = qBound<qsizetype>(0, start, textSize);
    // Comparing with the room left, not adding start and length, keeps a huge length from
    // overflowing.
    return {start, qMin(length, textSize - start)};
}

// The rest of the selection after a line break that ends at lineEnd.
QStringView afterLineBreak(QStringView rest, qsizetype lineEnd)
{
    return rest.sliced(lineEnd + LineBreak.size()).left(KeptAfterLineBreak);
}

QStringView lastLineTaken(QStringView rest)
{
    return rest.left(LastLineLimit);
}

QString nameAfterHeaderOpen(QStringView text, qsizetype open)
{
    // The "[" itself is the first character of the window, hence one less after it.
    const QStringView window = text.sliced(open + 1).left(HeaderCloseWindow - 1);
    const qsizetype close = window.indexOf(u']');
    return close < 0 ? QString() : window.first(close).toString();
}

class SectionScanner
{
public:
    SectionScanner(InfScanTarget &target, const InfLineHandler &buildStep)
        : m_target(target), m_buildStep(buildStep) {}

    void run(QStringView text, Span selection)
    {
        // Must come first: the grid still shows the selected node, and addFirstGroup overwrites
        // its cells.
        m_target.commitPendingEdits();
        m_state.SectionName = FindFirstSectionName(text, selection.start, selection.length);
        addFirstGroup();

        // The remaining text is a view that moves forward: nothing is copied.
        const QStringView selected = text.sliced(selection.start, selection.length);
        QStringView rest = selected;
        for (qsizetype lineEnd = rest.indexOf(LineBreak); lineEnd >= 0; lineEnd = rest.indexOf(LineBreak)) {
            // Both views look into the same characters, so the pointer difference is the line's
            // offset in the selection.
            m_target.advance(rest.data() - selected.data(), selected.size());
            const QString line = InfText::trimmed(rest.first(lineEnd)).toString();
            // The line goes to the handler before it is tested as a header, so a header is handed
            // on as well, still under the previous section.
            buildStepFrom(line);
            if (line.startsWith(u'['))
                startSectionIfNew(line);
            rest = afterLineBreak(rest, lineEnd);
        }
        // The last line is never a header.
        buildStepFrom(InfText::trimmed(lastLineTaken(rest)).toString());
    }

private:
    void putGroupName(const QString &name)
    {
        // The name has to be in the grid before addGroup, which takes the group's name from there.
        m_target.grid().setField(FieldRow::Text, name);
        m_target.grid().setField(FieldRow::Description, name);
        m_target.addGroup();
    }

    void addFirstGroup()
    {
        putGroupName(m_state.SectionName);
        m_target.writeGridToNode();
        m_state.NextStepAsChild = true;
    }

    void buildStepFrom(const QString &line)
    {
        if (line.isEmpty())
            return;
        m_buildStep(m_state.SectionName, line, m_state);
        m_target.updateNodeIcon();
    }

    void startSectionIfNew(const QString &header)
    {
        // A lone "[" would give a negative length here, so it counts as an empty name. "[Main]"
        // has 6 characters and yields the 4 from index 1.
        const QString name = header.size() < 2 ? QString() : header.sliced(1, header.size() - 2);
        // The header that named the first group comes by again in the walk; returning here keeps
        // it from opening a second one.
        if (InfText::trimmed(name) == m_state.SectionName)
            return;
        m_state.SectionName = name;
        putGroupName(name);
        // When a step of the previous group is selected, addGroup puts the new group beside that
        // step, so it has to move one level out to stand beside the previous group.
        m_target.outdent();
        m_state.NextStepAsChild = true;
        m_target.grid().setField(FieldRow::Text, name);
        m_target.writeGridToNode();
        m_target.updateNodeIcon();
    }

    InfScanTarget &m_target;
    const InfLineHandler &m_buildStep;
    InfScanState m_state;
};

} // namespace

QString FindFirstSectionName(QStringView text, qsizetype selectionStart, qsizetype selectionLength)
{
    if (text.isEmpty())
        return QString();
    const Span selection = effectiveSelection(text.size(), selectionStart, selectionLength);
    const QStringView selected = text.sliced(selection.start, selection.length);
    const qsizetype open = selected.indexOf(u'[');
    const qsizetype equals = selected.indexOf(u'=');
    // An "=" before the first "[" means the selection begins inside a section. With "[A]", "x=1",
    // "[B]" as lines and a selection from "x", the search runs backwards from there and finds "A".
    if (open >= 0 && equals > open) {
        const qsizetype close = selected.indexOf(u']');
        return close > open ? selected.sliced(open + 1, close - open - 1).toString() : QString();
    }
    // The start may equal the text size, where there is no character to search from.
    qsizetype header = text.lastIndexOf(u'[', qMin(selection.start, text.size() - 1));
    // With no header at or before the start, the first one inside the selection serves.
    if (header < 0 && open >= 0)
        header = selection.start + open;
    return header < 0 ? QString() : nameAfterHeaderOpen(text, header);
}

void ScanInfSelection(QStringView text, qsizetype selectionStart, qsizetype selectionLength,
                      InfScanTarget &target, const InfLineHandler &buildStep)
{
    // An empty text leaves the target untouched; any other text gets at least one group, even with
    // an empty name.
    if (text.isEmpty())
        return;
    SectionScanner(target, buildStep).run(text, effectiveSelection(text.size(), selectionStart, selectionLength));
}

qsizetype LinesBeyondScan(QStringView text, qsizetype selectionStart, qsizetype selectionLength)
{
    const Span selection = effectiveSelection(text.size(), selectionStart, selectionLength);
    const QStringView selected = text.sliced(selection.start, selection.length);
    // Past the first line break, each later one only shortens what is kept:
    // the scan ends where the last line kept after the first one ends.
    const qsizetype firstLineEnd = selected.indexOf(LineBreak);
    // Without a line break the first cut never applies, and the limit on the last line alone
    // decides.
    const QStringView rest = firstLineEnd < 0 ? selected : afterLineBreak(selected, firstLineEnd);
    const qsizetype lastLineEnd = rest.lastIndexOf(LineBreak);
    const QStringView lastLine = lastLineEnd < 0 ? rest : rest.sliced(lastLineEnd + LineBreak.size());
    const QStringView taken = lastLineTaken(lastLine);
    // Everything behind the last character taken, found by pointer because all these views share
    // the selection's characters.
    const QStringView dropped = selected.sliced(taken.data() + taken.size() - selected.data());
    const QStringView lost = InfText::trimmed(dropped);
    if (lost.isEmpty())
        return 0;
    const QStringView fromLost = selected.sliced(lost.data() - selected.data());
    // Counts from the first non-blank character lost. "a\r\nb\r\n" gives 1 + 2 - 1 = 2: the
    // closing break ends line b and starts no further one.
    return 1 + fromLost.count(LineBreak) - (fromLost.endsWith(LineBreak) ? 1 : 0);
}

QString LinesBeyondScanText(qsizetype lines)
{
    // The two limits fill the second literal alone, since the arg calls bind before the "+".
    return (lines == 1 ? QStringLiteral("1 line lies") : QStringLiteral("%L1 lines lie").arg(lines))
        + QStringLiteral(" beyond what a conversion takes: at most %L1 characters after the first line break, "
                         "and a last line of at most %L2 characters")
              .arg(KeptAfterLineBreak)
              .arg(LastLineLimit);
}
