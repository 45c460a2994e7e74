/*
 * Drives the whole window: a text is put into the pane, a button or action starts the conversion,
 * and the tree is read back. Steps and groups are judged by the XML stored in their nodes, so the
 * checks cover scanner, step builder and the writing of the grid together. rowsOf flattens the
 * tree into rows of caption, type, parent and command for comparison. Message boxes are collected
 * by a MessageBoxAnswers object, which has to exist before the conversion starts.
 */
#include "ModalAnswer.h"
#include "TreeWalk.h"
#include "app/SampleInfText.h"
#include "app/gui/Unit_velbrook.h"
#include "items/ItemReader.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// One tree node reduced to what the tests compare. The parent is given by its caption, and the
// command is filled in only for type "2", the steps.
struct Row
{
    QString caption;
    QString kind; // the item's ItemType
    QString parent;
    QString command; // content of slot i3
    // QCOMPARE on two QList<Row> needs this to compare the elements.
    bool operator==(const Row &other) const
    {
        return caption == other.caption && kind == other.kind && parent == other.parent && command == other.command;
    }
};

QString slotContent(const QString &itemXml, const QString &slot)
{
    const ItemReader item = ItemReader::parse(itemXml);
    // A slot lies at Parameter, then its name such as i3, then Content.
    return item.root().find(u"Parameter").find(slot).find(u"Content").text();
}

QString itemField(const QString &itemXml, const QString &field)
{
    const ItemReader item = ItemReader::parse(itemXml);
    // Looks directly below the root, so it serves for item fields but not for slots.
    return item.root().find(field).text();
}

QList<Row> rowsOf(ScriptTree &tree)
{
    QList<Row> rows;
    for (const TreeNode *node : TreeWalk::nodes(tree)) {
        const QString xml = node->payload.XML_insdie.toString();
        const QString kind = itemField(xml, "ItemType");
        // A top-level node has no parent and gets an empty string; a group gets an empty command,
        // as slots are read for steps only.
        rows.append({node->caption, kind, node->parent() ? node->parent()->caption : QString(),
                     kind == "2" ? slotContent(xml, "i3") : QString()});
    }
    return rows;
}

// Found by QCOMPARE for a row that differs.
char *toString(const Row &row)
{
    // QtTest frees the returned text with delete[], so it has to be a qstrdup copy. The four
    // captions go in with one arg call, so a "%1" within a caption is not replaced in turn.
    return qstrdup(qPrintable(QStringLiteral("%1 | %2 | %3 | %4").arg(row.caption, row.kind, row.parent, row.command)));
}

} // namespace

class TestInfWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void sampleText_data();
    void sampleText();
    void selectionInsideASection();
    void stationModeNamesTheKrxLibrary();
    void pendingEditsStayWithTheirNode();
    void emptyPaneDoesNothing();
    void secondTopLevelGroupCannotMoveOut();
    void stepsCarryTheirItemXml();
    void noBreakSpacesStayInTheValue();
    void linesBeyondAConversionAreReported();

private:
    std::unique_ptr<TForm_Velbrook> m_form;
};

void TestInfWindow::init()
{
    // Qt runs init before each test and each data row, so each starts with a new form, an empty
    // tree and the sample text. The new form is built before the old one is destroyed.
    m_form = std::make_unique<TForm_Velbrook>();
    m_form->show();
    m_form->Memo_temp_area->setPlainText(sampleInfText());
}

void TestInfWindow::sampleText_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("commands");
    // Both buttons run on the same sample, so the lists differ only in the command names; the
    // class of each value is the same.
    QTest::newRow("read") << "Button1"
                          << QStringList{"11:ReadInteger", "12:ReadFloat", "13:ReadString", "11:ReadInteger",
                                         "12:ReadFloat", "11:ReadInteger", "12:ReadFloat", "11:ReadInteger"};
    QTest::newRow("write") << "Button2"
                           << QStringList{"01:WriteInteger", "02:WriteFloat", "03:WriteString", "01:WriteInteger",
                                          "02:WriteFloat", "01:WriteInteger", "02:WriteFloat", "01:WriteInteger"};
}

void TestInfWindow::sampleText()
{
    QFETCH(QString, button);
    QFETCH(QStringList, commands);
    // The window takes its separator from the system, and with another one "222.456" would be read
    // as a string.
    if (QLocale::system().decimalPoint() != ".")
        QSKIP("the example reads numbers with a decimal full stop");
    m_form->findChild<QPushButton *>(button)->click();
    const QList<Row> expected = {
        {"section 1", "1", "", ""},
        {"section 1:item_1", "2", "section 1", commands[0]},
        {"section 1:item_2", "2", "section 1", commands[1]},
        {"section 1:item_3", "2", "section 1", commands[2]},
        {"section 1:group_cnt", "2", "section 1", commands[3]},
        {"section 2", "1", "", ""},
        {"section 2:item_21", "2", "section 2", commands[4]},
        {"section 2:item_22", "2", "section 2", commands[5]},
        {"section 2:item_23", "2", "section 2", commands[6]},
        {"section 2:group_cnt", "2", "section 2", commands[7]},
    };
    QCOMPARE(rowsOf(m_form->tree()), expected);
    // The step added last stays selected, and the grid has no edits that still have to be stored.
    QCOMPARE(m_form->tree().selected()->caption, "section 2:group_cnt");
    QVERIFY(!m_form->grid().isDirty());
    // the pane keeps its whole text selected
    QCOMPARE(m_form->Memo_temp_area->textCursor().selectedText().size(), sampleInfText().size());
}

void TestInfWindow::selectionInsideASection()
{
    const QString text = sampleInfText();
    QTextCursor cursor = m_form->Memo_temp_area->textCursor();
    // Positions in the string serve as cursor positions, because a line break counts as one
    // character in both.
    const int start = text.indexOf("item_22");
    const int end = text.indexOf("333.567") + 7;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_form->Memo_temp_area->setTextCursor(cursor);
    m_form->action("Action_process_inf")->trigger();
    const QList<Row> rows = rowsOf(m_form->tree());
    // Stops here if the count is wrong, before the rows are indexed. The group comes from the
    // header above the selection, which was not selected itself.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].caption, "section 2");
    QCOMPARE(rows[1].caption, "section 2:item_22");
    QCOMPARE(rows[2].caption, "section 2:item_23");
    QCOMPARE(rows[2].parent, "section 2");
}

void TestInfWindow::stationModeNamesTheKrxLibrary()
{
    m_form->CheckBox_pell->setChecked(true);
    m_form->action("Action_process_inf")->trigger();
    // Counted so that the test cannot pass on a tree without steps; the sample has eight key
    // lines.
    int steps = 0;
    for (const TreeNode *node : TreeWalk::nodes(m_form->tree())) {
        if (itemField(node->payload.XML_insdie.toString(), "ItemType") == "2") {
            QCOMPARE(itemField(node->payload.XML_insdie.toString(), "ItemCommand"), "KRX_INF.dll");
            ++steps;
        }
    }
    QCOMPARE(steps, 8);
}

void TestInfWindow::pendingEditsStayWithTheirNode()
{
    m_form->action("Action_Add_Node")->trigger();
    TreeNode *before = m_form->tree().selected();
    QAbstractItemModel *grid = m_form->StringGrid1->model();
    // The edit goes into the grid's model only and is not yet stored in the node. The conversion
    // must store it in the selected node first, before it fills the same grid with its group.
    grid->setData(grid->index(FieldRow::FailAction, PropertyGrid::ValueColumn), "edited", Qt::EditRole);
    m_form->action("Action_process_inf")->trigger();
    const QString stored = before->payload.XML_insdie.toString();
    QVERIFY(stored.contains("<FailAction>edited</FailAction>"));
    QVERIFY(!stored.contains("section 1"));
    // Index 1, because the node added by hand stays at index 0.
    QCOMPARE(m_form->tree().topLevel(1)->caption, "section 1");
    QCOMPARE(itemField(m_form->tree().topLevel(1)->payload.XML_insdie.toString(), "Text"), "section 1");
}

void TestInfWindow::emptyPaneDoesNothing()
{
    m_form->Memo_temp_area->clear();
    m_form->action("Action_process_inf")->trigger();
    QVERIFY(m_form->tree().isEmpty());
}

void TestInfWindow::secondTopLevelGroupCannotMoveOut()
{
    // Neither header makes a step, so b is added while group a is selected and already stands at
    // the top level. The scanner still asks for the outdent due to every group after the first,
    // which brings up the message; the conversion then goes on with "x=1".
    m_form->Memo_temp_area->setPlainText("[a]\n[b]\nx=1");
    // Has to be in place before the trigger, as the box opens during it.
    MessageBoxAnswers answers;
    m_form->action("Action_process_inf")->trigger();
    QCOMPARE(answers.texts, QStringList{"this item is already fully outdented"});
    const QList<Row> expected = {
        {"a", "1", "", ""},
        {"b", "1", "", ""},
        {"b:x", "2", "b", "11:ReadInteger"},
    };
    QCOMPARE(rowsOf(m_form->tree()), expected);
    QCOMPARE(m_form->focusWidget(), static_cast<QWidget *>(m_form->TreeView1));
}

void TestInfWindow::stepsCarryTheirItemXml()
{
    m_form->Memo_temp_area->setPlainText("[section 1]\nitem_3= this is a string\n");
    m_form->action("Action_process_inf")->trigger();
    const QString xml = m_form->tree().selected()->payload.XML_insdie.toString();
    QCOMPARE(itemField(xml, "Description"), "section 1:item_3");
    QCOMPARE(itemField(xml, "FieldName"), "section1_item_3");
    QCOMPARE(slotContent(xml, "i1"), "[\"this is a string\"]");
    QCOMPARE(slotContent(xml, "i4"), "['&var:file_name']");
    QCOMPARE(slotContent(xml, "i5"), "section 1");
    QCOMPARE(slotContent(xml, "i8"), "-1");
    // An empty slot is still written, with an empty Content element and its description.
    QVERIFY(xml.contains("<i2><Content/><Description>Max</Description></i2>"));
}

void TestInfWindow::noBreakSpacesStayInTheValue()
{
    // Only characters up to the blank are trimmed; a selection of the second line maps onto the raw text.
    m_form->Memo_temp_area->setPlainText("[section 1]\nitem_3=\u00a0a b\u00a0\n");
    QTextCursor cursor = m_form->Memo_temp_area->textCursor();
    // "[section 1]" and its break take 12 characters, so 12 is the "i" of item_3. The second line
    // has 12 more, which makes 25 the position after its break.
    cursor.setPosition(12);
    cursor.setPosition(25, QTextCursor::KeepAnchor);
    m_form->Memo_temp_area->setTextCursor(cursor);
    m_form->action("Action_process_inf")->trigger();
    // QPlainTextEdit::toPlainText() returns no-break spaces as ordinary blanks, and those would be
    // trimmed; the expected value therefore depends on the pane's text being read without that
    // change.
    QCOMPARE(slotContent(m_form->tree().selected()->payload.XML_insdie.toString(), "i1"), "[\"\u00a0a b\u00a0\"]");
}

// The form is a widget, so the test needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestInfWindow)
#include "tst_infwindow.moc"

void TestInfWindow::linesBeyondAConversionAreReported()
{
    // The part of the last line the scanner keeps becomes a step, as ever;
    // the box says how many lines it left. In words: a pane lays out a
    // line that never breaks in time that grows with its square.
    m_form->Memo_temp_area->setPlainText(QStringLiteral("[s]\na=1\nk=") + QStringLiteral("vvvvvvvvv ").repeated(15000));
    MessageBoxAnswers answers;
    // The last line has 2 + 15,000 * 10 = 150,002 characters, 50,002 over its limit, while the
    // text after the first break is far below ten million. So just one line is reported.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(answers.texts,
             QStringList{"1 line lies beyond what a conversion takes: at most 10,000,000 characters after the first "
                         "line break, and a last line of at most 100,000 characters. They were not converted."});
    QStringList captions;
    for (const TreeNode *node : TreeWalk::nodes(m_form->tree()))
        captions << node->caption;
    // s:k is there although its line was reported: the first 100,000 characters were converted and
    // only the rest was left out.
    QCOMPARE(captions, (QStringList{"s", "s:a", "s:k"}));
}
