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
    if (length <= 0)
        return {0, textSize};
    start = qBound<qsizetype>(0, start, textSize);
    return {start, qMin(length, textSize - start)};
}

QString nameAfterHeaderOpen(QStringView text, qsizetype open)
{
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
        m_target.commitPendingEdits();
        m_state.SectionName = FindFirstSectionName(text, selection.start, selection.length);
        addFirstGroup();

        // The remaining text is a view that moves forward: nothing is copied.
        const QStringView selected = text.sliced(selection.start, selection.length);
        QStringView rest = selected;
        for (qsizetype lineEnd = rest.indexOf(LineBreak); lineEnd >= 0; lineEnd = rest.indexOf(LineBreak)) {
            m_target.advance(rest.data() - selected.data(), selected.size());
            const QString line = InfText::trimmed(rest.first(lineEnd)).toString();
            buildStepFrom(line);
            if (line.startsWith(u'['))
                startSectionIfNew(line);
            rest = rest.sliced(lineEnd + LineBreak.size()).left(KeptAfterLineBreak);
        }
        // The last line is never a header.
        buildStepFrom(InfText::trimmed(rest.left(LastLineLimit)).toString());
    }

private:
    void putGroupName(const QString &name)
    {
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
        const QString name = header.size() < 2 ? QString() : header.sliced(1, header.size() - 2);
        if (InfText::trimmed(name) == m_state.SectionName)
            return;
        m_state.SectionName = name;
        putGroupName(name);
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
    if (open >= 0 && equals > open) {
        const qsizetype close = selected.indexOf(u']');
        return close > open ? selected.sliced(open + 1, close - open - 1).toString() : QString();
    }
    qsizetype header = text.lastIndexOf(u'[', qMin(selection.start, text.size() - 1));
    if (header < 0 && open >= 0)
        header = selection.start + open;
    return header < 0 ? QString() : nameAfterHeaderOpen(text, header);
}

void ScanInfSelection(QStringView text, qsizetype selectionStart, qsizetype selectionLength,
                      InfScanTarget &target, const InfLineHandler &buildStep)
{
    if (text.isEmpty())
        return;
    SectionScanner(target, buildStep).run(text, effectiveSelection(text.size(), selectionStart, selectionLength));
}
