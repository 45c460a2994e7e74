// INF conversion of the selection pane into the document.
#include "app/gui/Unit_velbrook.h"

#include "inf/CrLfPaneText.h"
#include "inf/InfScanner.h"
#include "inf/InfStepBuilder.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

void TForm_Velbrook::ScanInfSelection(ScriptDocument::StepBuilder builder)
{
    QTextCursor cursor = Memo_temp_area->textCursor();
    if (!cursor.hasSelection()) {
        Memo_temp_area->selectAll();
        cursor = Memo_temp_area->textCursor();
    }
    // The raw text keeps no-break spaces, which the plain text turns into
    // blanks; its paragraph separators are the pane's line breaks.
    const QString paneText = Memo_temp_area->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
    const CrLfPaneText pane =
        toCrLfPaneText(paneText, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    m_document.setPellMode(CheckBox_pell->isChecked());
    m_document.convertInf(pane.text, pane.selectionStart, pane.selectionLength, builder);
    // The scanner drops what lies beyond its bounds without a word.
    if (const qsizetype lines = LinesBeyondScan(pane.text, pane.selectionStart, pane.selectionLength))
        m_reportAfterCommand = LinesBeyondScanText(lines) + QStringLiteral(". They were not converted.");
}

void TForm_Velbrook::Action_process_infExecute()
{
    m_boxes.progress().start(QStringLiteral("Converting the INF text..."));
    ScanInfSelection(BuildReadStep);
}

void TForm_Velbrook::Action_process_write_infExecute()
{
    m_boxes.progress().start(QStringLiteral("Converting the INF text..."));
    ScanInfSelection(BuildWriteStep);
}
