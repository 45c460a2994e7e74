#include "document/BatchConversion.h"

#include "document/ScriptDocument.h"
#include "document/SilentPrompts.h"
#include "base/AppError.h"
#include "inf/InfScanner.h"
#include "inf/InfStepBuilder.h"
#include "items/GridLayouts.h"

#include <QStringEncoder>

namespace {

// Gathers text as UTF-8 and hands it on in blocks of a fixed size, so that
// a group's text never stands whole in memory, however many steps it holds.
class Utf8Blocks
{
public:
    explicit Utf8Blocks(const std::function<void(QByteArrayView)> &write)
        : m_write(write), m_block(BlockSize, Qt::Uninitialized)
    {
    }

    void add(QStringView text)
    {
        const qsizetype room = m_utf8.requiredSpace(text.size());
        if (m_used + room > m_block.size()) {
            flush();
            if (room > m_block.size())
                m_block.resize(room);
        }
        m_used = m_utf8.appendToBuffer(m_block.data() + m_used, text) - m_block.constData();
    }

    void flush()
    {
        if (m_used > 0)
            m_write(QByteArrayView(m_block.constData(), m_used));
        m_used = 0;
    }

private:
    static constexpr qsizetype BlockSize = 64 * 1024;

    const std::function<void(QByteArrayView)> &m_write;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
    QByteArray m_block;
    qsizetype m_used = 0;
};

} // namespace

namespace BatchConversion {

CrLfPaneText wholeText(const QString &text)
{
    const QString pane = asPaneText(text);
    CrLfPaneText crLf = toCrLfPaneText(pane, 0, pane.size());
    // What the window would convert only in part is refused whole.
    if (const qsizetype lines = LinesBeyondScan(crLf.text, crLf.selectionStart, crLf.selectionLength))
        throw AppError(LinesBeyondScanText(lines));
    return crLf;
}

void convert(const QString &text, Options options, const std::function<void(QByteArrayView)> &write)
{
    // What the window would only report does not stop its conversion either.
    SilentPrompts prompts;
    ScriptDocument document(prompts);
    // Nothing made here is ever undone.
    TreeHistory::Unrecorded unrecorded(document.tree().history());
    // The grid as the window starts with it.
    GridLayouts::applyStepLayout(document.grid());
    const CrLfPaneText crLf = wholeText(text);
    document.setPellMode(options.krx);
    document.convertInf(crLf.text, crLf.selectionStart, crLf.selectionLength,
                        options.write ? BuildWriteStep : BuildReadStep);

    // Each clicked, then copied, as in the window: the copy's walk moves the
    // selection, never a node. Nothing here cancels.
    Utf8Blocks output(write);
    const auto add = [&output](QStringView piece) { output.add(piece); };
    ScriptTree &tree = document.tree();
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        document.editor().selectOnly(tree.topLevel(row));
        if (document.copySelected(add))
            output.add(u"\n");
    }
    output.flush();
}

} // namespace BatchConversion
