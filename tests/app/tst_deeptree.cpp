// Trees nested deeper than any script needs, reached as an engineer reaches
// them: clipboard text from another program, and the keys that nest a node.
#include "ModalAnswer.h"
#include "TreeState.h"
#include "app/gui/Unit_velbrook.h"
#include "items/ItemNesting.h"
#include "tree/gui/ScriptTreeModel.h"
#include "tree/gui/ScriptTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Groups each holding the next in its SubItem, "L0" outermost. The deepest
// one's SubItem is left empty when asked, a form only the DOM reads.
QString nestedGroups(int depth, bool emptyInnermost = false)
{
    QString text;
    for (int level = 0; level < depth; ++level) {
        const QString name = QStringLiteral("L%1").arg(level);
        text += "<Item><Text>" + name + "</Text><Description>" + name + "</Description><ItemType>1</ItemType>";
        if (level + 1 < depth)
            text += QLatin1String("<SubItem>");
    }
    if (emptyInnermost)
        text += QLatin1String("<SubItem></SubItem>");
    text += QLatin1String("</Item>");
    for (int level = 1; level < depth; ++level)
        text += QLatin1String("</SubItem></Item>");
    return text;
}

int depthOf(const TreeNode *node)
{
    int depth = 0;
    for (; node; node = node->parent())
        ++depth;
    return depth;
}

} // namespace

class TestDeepTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tooDeepPasteChangesNothing_data();
    void tooDeepPasteChangesNothing();
    void deepestPasteFits_data();
    void deepestPasteFits();
    void deepestTreeTakesEveryCommand();
    void keysNestNoDeeperThanAllowed();

private:
    void pressOnTree(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        if (QApplication::activeWindow() != m_window.get()) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        m_window->TreeView1->setFocus();
        QTest::keyClick(m_window->TreeView1, key, modifiers);
    }
    void clickToolButton(const char *name)
    {
        QTest::mouseClick(m_window->ToolBar1->findChild<QToolButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    void clickNode(const TreeNode *node)
    {
        const QModelIndex index = m_window->treeModel()->indexOf(node);
        m_window->TreeView1->scrollTo(index);
        QTest::mouseClick(m_window->TreeView1->viewport(), Qt::LeftButton, {},
                          m_window->TreeView1->visualRect(index).center());
    }
    // Pastes the deepest chain that fits after the top-level nodes; its
    // innermost step ends selected.
    void pasteDeepestChain()
    {
        clickNode(m_window->tree().topLevel(0));
        QApplication::clipboard()->setText(nestedGroups(ItemNesting::DeepestItem));
        MessageBoxAnswers boxes;
        pressOnTree(Qt::Key_V);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(depthOf(m_window->tree().selected()), ItemNesting::DeepestItem);
    }
    TreeState treeState() const { return TreeState::of(m_window->tree()); }

    std::unique_ptr<TForm_Velbrook> m_window;
};

void TestDeepTree::init()
{
    m_window = std::make_unique<TForm_Velbrook>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->Memo_temp_area->setPlainText(QStringLiteral("[first]\nalpha=1\n[second]\nbeta=2\n"));
    QTest::mouseClick(m_window->Button1, Qt::LeftButton);
}

void TestDeepTree::cleanup()
{
    m_window.reset();
}

void TestDeepTree::tooDeepPasteChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("written form") << nestedGroups(60000) << ItemNesting::tooDeepXml();
    QTest::newRow("read by the DOM") << nestedGroups(60000, true) << ItemNesting::tooDeepXml();
    // The selected node is a step one level down.
    QTest::newRow("one level too deep") << nestedGroups(ItemNesting::DeepestItem) << ItemNesting::tooDeepItems();
    QTest::newRow("in a container") << "<Script><SubItem>" + nestedGroups(ItemNesting::DeepestItem - 1)
                                               + "</SubItem></Script>"
                                    << ItemNesting::tooDeepItems();
    // Each block's SubItems end together and move the next block out by one
    // level only: items nested three deep in the text climb past the limit.
    QString climbing;
    for (int block = 0; block < ItemNesting::DeepestItem; ++block)
        climbing += "<Item><ItemType>2</ItemType><SubItem>" + nestedGroups(2) + "</SubItem></Item>";
    QTest::newRow("SubItems that end together")
        << "<Script><SubItem>" + climbing + "</SubItem></Script>" << ItemNesting::tooDeepItems();
}

void TestDeepTree::deepestPasteFits_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("an item at the root") << nestedGroups(ItemNesting::DeepestItem);
    QTest::newRow("in a container") << "<Script><SubItem>" + nestedGroups(ItemNesting::DeepestItem)
                                               + "</SubItem></Script>";
}

void TestDeepTree::deepestPasteFits()
{
    QFETCH(QString, text);
    // Every step of the chain's deepest item holds its parameter slots.
    text.replace(QLatin1String("<ItemType>1</ItemType></Item>"),
                 QLatin1String("<ItemType>2</ItemType><Parameter><i1><Content>c</Content></i1></Parameter></Item>"));
    m_window->action(QStringLiteral("Action_TreeView_Clear"))->trigger();
    QVERIFY(m_window->tree().isEmpty());
    QApplication::clipboard()->setText(text);
    MessageBoxAnswers boxes;
    pressOnTree(Qt::Key_V);
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(m_window->tree().count(), ItemNesting::DeepestItem);
    QCOMPARE(depthOf(m_window->tree().selected()), ItemNesting::DeepestItem);
}

void TestDeepTree::tooDeepPasteChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(depthOf(m_window->tree().selected()), 2);
    const TreeState before = treeState();
    const int steps = m_window->tree().history().undoCount();
    QApplication::clipboard()->setText(text);
    MessageBoxAnswers boxes;
    pressOnTree(Qt::Key_V);
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    QCOMPARE(treeState().differenceFrom(before), QString());
    QCOMPARE(m_window->tree().history().undoCount(), steps);
}

void TestDeepTree::deepestTreeTakesEveryCommand()
{
    clickNode(m_window->tree().topLevel(0));
    const TreeState before = treeState();
    pasteDeepestChain();
    const TreeState pasted = treeState();
    QCOMPARE(pasted.nodes.size(), before.nodes.size() + ItemNesting::DeepestItem);
    // The nodes that stood before are still there, in order, ahead of the chain.
    for (int i = 0; i < before.nodes.size(); ++i)
        QCOMPARE(pasted.nodes.at(i).node, before.nodes.at(i).node);

    // A copy of the chain's top takes the whole chain, each level in the SubItem of the one above.
    TreeNode *top = m_window->tree().topLevel(m_window->tree().topLevelCount() - 1);
    clickNode(top);
    pressOnTree(Qt::Key_C);
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count(QLatin1String("<Item>")), ItemNesting::DeepestItem);
    QCOMPARE(copied.count(QLatin1String("<SubItem>")), ItemNesting::DeepestItem - 1);
    const QString deepest = QStringLiteral("<Text>L%1</Text>").arg(ItemNesting::DeepestItem - 1);
    QVERIFY(copied.indexOf(deepest) > copied.lastIndexOf(QLatin1String("<SubItem>")));
    QCOMPARE(depthOf(m_window->tree().selected()), ItemNesting::DeepestItem);

    clickNode(top);
    {
        MessageBoxAnswers boxes({QMessageBox::Yes});
        clickToolButton("ToolButton3");
    }
    QCOMPARE(m_window->tree().count(), before.nodes.size());
    pressOnTree(Qt::Key_Z);
    QCOMPARE(m_window->tree().count(), pasted.nodes.size());
    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
    pressOnTree(Qt::Key_Y);
    // The redone paste selects as the undo found it.
    TreeState redone = pasted;
    redone.selected = m_window->tree().selected();
    redone.selectionList = m_window->tree().selectionList();
    QCOMPARE(treeState().differenceFrom(redone), QString());
    m_window->TreeView1->repaint();
}

void TestDeepTree::keysNestNoDeeperThanAllowed()
{
    pasteDeepestChain();
    // A sibling of the deepest step, at the deepest level.
    clickToolButton("ToolButton2");
    TreeNode *added = m_window->tree().selected();
    QCOMPARE(depthOf(added), ItemNesting::DeepestItem);
    const TreeState before = treeState();
    const int steps = m_window->tree().history().undoCount();
    {
        MessageBoxAnswers boxes;
        pressOnTree(Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(boxes.texts, QStringList{ItemNesting::tooDeepItems()});
    }
    QCOMPARE(treeState().differenceFrom(before), QString());
    QCOMPARE(m_window->tree().history().undoCount(), steps);

    // One level out, the node nests again.
    pressOnTree(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(depthOf(added), ItemNesting::DeepestItem - 1);
    pressOnTree(Qt::Key_Z);
    QCOMPARE(treeState().differenceFrom(before), QString());
}

QTEST_MAIN(TestDeepTree)
#include "tst_deeptree.moc"
