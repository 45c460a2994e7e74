#include "inf/InfKeyLines.h"

#include "inf/InfScanTarget.h"
#include "inf/InfScanner.h"
#include "items/PropertyGrid.h"

namespace {

// Plays the window for the scanner and keeps the key lines it hands on. The
// scanner reports where each line starts before it hands the line on, but
// for the last line, which follows the one reported last.
class KeyRecorder : public InfScanTarget
{
public:
    explicit KeyRecorder(QStringView text) : m_text(text) {}

    std::vector<InfKey> keys;

    void take(const QString &section, const QString &line)
    {
        if (std::optional<InfKeyLine> keyLine = InfStepCells::splitKeyLine(line))
            keys.push_back({section, std::move(*keyLine), m_reported ? m_lineNumber : m_lineNumber + 1});
        m_reported = false;
    }

    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override {}
    void addGroup() override {}
    void outdent() override {}
    void writeGridToNode() override {}
    void updateNodeIcon() override {}
    // The scanner reports the start of each line as it comes to it.
    void advance(qint64 lineStart, qint64) override
    {
        m_breaksBefore += m_text.sliced(m_counted, lineStart - m_counted).count(u"\r\n");
        m_counted = lineStart;
        m_lineNumber = m_breaksBefore + 1;
        m_reported = true;
    }

private:
    QStringView m_text;
    PropertyGrid m_grid;
    qsizetype m_counted = 0;
    qsizetype m_breaksBefore = 0;
    qsizetype m_lineNumber = 0; // of the line reported last
    bool m_reported = false;
};

} // namespace

std::vector<InfKey> ReadInfKeys(QStringView crLfText)
{
    KeyRecorder recorder(crLfText);
    ScanInfSelection(crLfText, 0, 0, recorder,
                     [&recorder](const QString &section, const QString &line, InfScanState &) {
                         recorder.take(section, line);
                     });
    return std::move(recorder.keys);
}
