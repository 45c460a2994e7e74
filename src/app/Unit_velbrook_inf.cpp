// INF conversion: the window drives the scanner and the step builders
// through its own handlers.
#include "app/Unit_velbrook.h"

#include "inf/CrLfPaneText.h"
#include "inf/InfScanTarget.h"
#include "inf/InfScanner.h"
#include "inf/InfStepBuilder.h"
#include "inf/InfStepTarget.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Lets the scanner and the step builders act on the window: calls are forwarded to the form's
// grid, editor and action handlers, so a conversion takes the same route as those actions. It
// keeps a reference to the form and must not outlive it.
class WindowInfTarget : public InfScanTarget, public InfStepTarget
{
public:
    explicit WindowInfTarget(TForm_Velbrook &form) : m_form(form) {}

    PropertyGrid &grid() override { return m_form.grid(); }
    void commitPendingEdits() override { m_form.editor().TreeView1Changing(); }
    void addGroup() override { m_form.Action_Add_GroupExecute(); }
    void outdent() override { m_form.Action_OutdentExecute(); }
    void writeGridToNode() override { m_form.Action_create_node_from_table_to_xmlExecute(); }
    void updateNodeIcon() override { m_form.Action_update_node_iconExecute(); }
    void addNode() override { m_form.Action_Add_NodeExecute(); }
    void addChildNode() override { m_form.Action_Add_child_NodeExecute(); }
    void applyStepLayout() override { m_form.Action_Build_basic_nodeExecute(); }
    void applyInfStepTemplate() override { m_form.Action_build_inf_node_tmpExecute(); }
    QChar decimalSeparator() const override { return m_decimalSeparator; }

private:
    TForm_Velbrook &m_form;
    // Read once per target, so a whole run uses one separator. at(0) needs a non-empty string.
    const QChar m_decimalSeparator = QLocale::system().decimalPoint().at(0);
};

} // namespace

void TForm_Velbrook::ScanInfSelection(StepBuilder builder)
{
    QTextCursor cursor = Memo_temp_area->textCursor();
    if (!cursor.hasSelection()) {
        // textCursor() returns a copy, so it is fetched again after selectAll(); the old copy
        // would still have no selection.
        Memo_temp_area->selectAll();
        cursor = Memo_temp_area->textCursor();
    }
    // The raw text keeps no-break spaces, which the plain text turns into
    // blanks; its paragraph separators are the pane's line breaks.
    const QString paneText = Memo_temp_area->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    // Both offsets count a paragraph break as one character, as paneText does. A selection from 4
    // to 10 is passed as start 4 and length 6; selectionStart() is the lower end whichever way the
    // text was dragged over, so the length is never negative.
    const CrLfPaneText pane =
        toCrLfPaneText(paneText, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    // The :: in the call below picks the free function; the bare name would find this member
    // instead.
    WindowInfTarget target(*this);
    ::ScanInfSelection(pane.text, pane.selectionStart, pane.selectionLength, target,
                       [&](const QString &sectionName, const QString &line, InfScanState &state) {
                           builder(target, sectionName, line, state);
                       });
}

// Reading and writing share the selection and scanning code and differ only in the builder passed.
void TForm_Velbrook::Action_process_infExecute()
{
    ScanInfSelection(BuildReadStep);
}

void TForm_Velbrook::Action_process_write_infExecute()
{
    ScanInfSelection(BuildWriteStep);
}
