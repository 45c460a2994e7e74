// Clipboard exchange: each of the two commands serves the focused control.
#include "app/gui/Unit_velbrook.h"

#include "tree/gui/ScriptTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

namespace {

// The focused one of the given text panes, or nullptr.
QPlainTextEdit *focusedPane(std::initializer_list<QPlainTextEdit *> panes)
{
    // Null means that no given pane has the focus; both commands then leave everything as it is.
    for (QPlainTextEdit *pane : panes) {
        if (pane->hasFocus())
            return pane;
    }
    return nullptr;
}

} // namespace

void TForm_Velbrook::Action_copy_nodeExecute()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (TreeView1->hasFocus()) {
        m_boxes.progress().start(QStringLiteral("Copying the items..."));
        // Without a result from copySelected the clipboard keeps its content.
        if (const std::optional<QString> text = m_document.copySelected())
            clipboard->setText(*text);
    } else if (QPlainTextEdit *pane = focusedPane({Memo1, Memo_temp_area})) {
        // Qt separates the lines of a selection with U+2029, which other programs may not take as
        // a line break, so each becomes a newline.
        clipboard->setText(pane->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    }
}

void TForm_Velbrook::Action_paste_form_testScripExecute()
{
    // The tree gets the text even when it is empty, while a pane takes only non-empty text,
    // appended as a new paragraph at its end and not at the cursor.
    const QString text = QApplication::clipboard()->text();
    if (TreeView1->hasFocus()) {
        m_boxes.progress().start(QStringLiteral("Pasting the items..."));
        m_document.paste(text);
    }
    else if (QPlainTextEdit *pane = focusedPane({Memo1, Memo_temp_area}); pane && !text.isEmpty())
        pane->appendPlainText(text);
}
