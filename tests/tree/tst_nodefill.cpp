// The fill of one cell over many listed nodes, which loads and writes their
// items on several threads: each node ends as a load, the value and a write
// of its item alone would leave it.
#include "ConvertedDocument.h"
#include "ItemTexts.h"
#include "TreeWalk.h"
#include "base/AppError.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "tree/CellFill.h"
#include "tree/NodeIcon.h"

#include <QtTest>

namespace {

// Sections of keys whose values hold what the write escapes, letters
// beyond Latin-1, numbers and nothing at all.
QString variedInf()
{
    const QStringList values{"1", "-2.5", "a&b", "<tag>", "\"quoted\"", "\u00fc\u4e2d\U0001F600", "", "x]y"};
    QString text;
    for (int section = 0; section < 40; ++section) {
        text += QStringLiteral("[section%1]\n").arg(section);
        for (int key = 0; key < 30; ++key)
            text += QStringLiteral("key%1_%2=%3\n").arg(section).arg(key).arg(values[(section + key) % values.size()]);
    }
    return text;
}

struct Face
{
    QString xml;
    QString caption;
    int picture = -1;

    static Face of(const TreeNode *node)
    {
        return {node->payload.XML_insdie.toString(), node->caption, node->imageIndex};
    }
    bool operator==(const Face &other) const
    {
        return xml == other.xml && caption == other.caption && picture == other.picture;
    }
};

} // namespace

class TestNodeFill : public QObject
{
    Q_OBJECT
private slots:
    void everyNodeAsIfFilledAlone_data();
    void everyNodeAsIfFilledAlone();
};

void TestNodeFill::everyNodeAsIfFilledAlone_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("withoutCell");
    const QString escaped = QStringLiteral("filled & <b>\u00e9</b>");
    QTest::newRow("a field groups and steps share")
        << int(PropertyGrid::ValueColumn) << int(FieldRow::Description) << escaped << 0;
    QTest::newRow("a slot only steps have") << int(PropertyGrid::ContentColumn) << PropertyGrid::slotRow(7) << escaped << 110;
    QTest::newRow("a code that changes pictures") << int(PropertyGrid::ValueColumn) << int(FieldRow::Skip) << "2" << 0;
}

void TestNodeFill::everyNodeAsIfFilledAlone()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(int, withoutCell);
    ConvertedDocument converted;
    converted.convert(variedInf());
    ScriptTree &tree = converted.document.tree();
    ScriptEditor &editor = converted.document.editor();
    {
        // Items that are not the write's own: some read through the DOM, more
        // than one piece of them, one that does not load, and one node without item.
        TreeHistory::Command command(tree.history());
        for (int dom = 0; dom < 70; ++dom) {
            tree.append(nullptr, QStringLiteral("dom"))->payload.XML_insdie =
                QStringLiteral("<?xml version=\"1.0\"?><!-- kept -->") + ItemTexts::group(QString::number(dom));
        }
        tree.append(nullptr, QStringLiteral("unreadable"))->payload.XML_insdie = QStringLiteral("<Item><Text>x</Item>");
        tree.append(nullptr, QStringLiteral("empty"));
    }

    // A step selected, every node listed.
    QList<TreeNode *> nodes = TreeWalk::nodes(tree);
    nodes.move(1, 0);
    editor.selectOnly(nodes.first());
    tree.setSelectionList(nodes);
    editor.grid().setCell(column, row, value);
    editor.grid().setDirty();

    // What each node would get filled alone, over the grid as shown.
    PropertyGrid shown = editor.grid();
    GridLayouts::clearValueCells(shown);
    const QString label = shown.cell(PropertyGrid::LabelColumn, row);
    QHash<TreeNode *, Face> before;
    QHash<TreeNode *, Face> expected;
    for (TreeNode *node : nodes.mid(1)) {
        before[node] = expected[node] = Face::of(node);
        PropertyGrid item = shown;
        try {
            if (!GridCodec::loadLaidOut(item, node->payload.XML_insdie.toString())
                || item.cell(PropertyGrid::LabelColumn, row) != label)
                continue;
        } catch (const AppError &) {
            continue;
        }
        item.setCell(column, row, value);
        const GridCodec::WrittenItem written = GridCodec::write(item);
        expected[node] = {written.xml, written.caption.value_or(node->caption),
                          nodePictureForItem(written.xml).value_or(node->imageIndex)};
    }

    CellFill::Skipped skipped;
    {
        TreeHistory::Command command(tree.history());
        skipped = CellFill::fillSelection(editor, column, row);
    }
    QCOMPARE(skipped.withoutItem, 1);
    QCOMPARE(skipped.unreadable, 1);
    QCOMPARE(skipped.withoutCell, withoutCell);
    for (TreeNode *node : nodes.mid(1))
        QVERIFY2(Face::of(node) == expected[node], qPrintable(node->caption));
    // One step takes every node back.
    QVERIFY(tree.history().undo());
    for (TreeNode *node : nodes.mid(1))
        QVERIFY2(Face::of(node) == before[node], qPrintable(node->caption));
}

QTEST_GUILESS_MAIN(TestNodeFill)
#include "tst_nodefill.moc"
