// The clipboard's rules on the script document alone, with a host that
// keeps its messages: where a paste puts each item and what a copy writes.
#include "GridCells.h"
#include "ItemTexts.h"
#include "TreeWalk.h"
#include "base/AppError.h"
#include "document/ScriptDocument.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/ItemNesting.h"
#include "items/PropertyGrid.h"
#include "tree/ClipboardPaste.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

#include <QtTest>
#include <functional>
#include <optional>

namespace {

using namespace ItemTexts;

const QString FullyOutdented = QStringLiteral("this item is already fully outdented");

// The tree as captions, children in parentheses: "P(X,G(S1)),Q".
QString shapeOf(const ScriptTree &tree)
{
    return TreeWalk::outline(tree, QStringLiteral(","));
}

// The script document without any widget; its messages are kept.
struct Editing : ScriptDocument::Host
{
    ScriptDocument document{*this};
    PropertyGrid &grid = document.grid();
    ScriptTree &tree = document.tree();
    // Nothing here is undone, unless asked.
    std::optional<TreeHistory::Unrecorded> unrecorded;
    ScriptEditor &editor = document.editor();
    QStringList messages;
    int treeFocused = 0;

    explicit Editing(bool recorded = false)
    {
        if (!recorded)
            unrecorded.emplace(tree.history());
        editor.setClock([] { return QTime(9, 30, 5, 42); });
        GridLayouts::applyStepLayout(grid);
    }

    bool confirmDeleteAll() override { return false; }
    void reportNothingToIndentBeneath() override { messages << QStringLiteral("nothing to indent beneath"); }
    void reportAlreadyFullyOutdented() override { messages << FullyOutdented; }
    void focusTree() override { ++treeFocused; }

    TreeNode *add(TreeNode *parent, const QString &caption, const QString &xml)
    {
        TreeNode *node = tree.append(parent, caption);
        node->payload.XML_insdie = xml;
        return node;
    }

    // P(X) with X, a step one level down, selected.
    void addPanel()
    {
        TreeNode *panel = add(nullptr, "P", group("P"));
        editor.selectOnly(add(panel, "X", step("X")));
    }

    // Nodes from an outline, top to bottom: each entry's leading blanks are
    // its level below the first entry; fill gives the node the rest of it,
    // as its item XML (none for a node never written) unless told otherwise.
    // The last node added.
    using Fill = std::function<void(TreeNode *, const QString &)>;
    TreeNode *addOutline(const QStringList &outline, const Fill &fill = {})
    {
        QList<TreeNode *> levels{nullptr};
        for (const QString &entry : outline) {
            const QString rest = entry.trimmed();
            levels.resize(entry.size() - rest.size() + 1);
            levels << add(levels.last(), QStringLiteral("N%1").arg(tree.count()), rest);
            if (fill)
                fill(levels.last(), rest);
        }
        return levels.last();
    }
};

// Every node top to bottom as its level, caption, picture and item XML: the
// whole shape, read without recursion however deep it nests.
QStringList nodesOf(const ScriptTree &tree)
{
    QStringList nodes;
    for (const TreeNode *node : TreeWalk::nodes(tree)) {
        nodes << QStringLiteral("%1 %2 %3 %4")
                     .arg(QString::number(ScriptTree::depthOf(node)), node->caption,
                          QString::number(node->imageIndex), node->payload.XML_insdie.toString());
    }
    return nodes;
}

// The item text of a node with children, its children's items in a SubItem.
QString withSubItem(const QString &item, const QString &items)
{
    return item.chopped(int(qstrlen("</Item>"))) + subItem({items}) + "</Item>";
}

// The items the children give, as selecting each node in turn and taking
// its item gives them: a node without an item gives its children's.
QString childItems(const TreeNode *node)
{
    QString items;
    for (int row = 0; row < node->childCount(); ++row) {
        const TreeNode *child = node->child(row);
        const QString xml = child->payload.XML_insdie.toString();
        if (xml.isEmpty())
            items += childItems(child);
        else if (child->hasChildren())
            items += withSubItem(xml, childItems(child));
        else
            items += xml;
    }
    return items;
}

// The paste of the text as the walk once added its items, each through
// InsertPastedItem as the walk reached it.
void pasteItemByItem(ClipboardPaste &paste, qint8 &flag, const ItemReader::Node &element)
{
    if (element.name() == u"Item") {
        paste.InsertPastedItem(element, flag);
        flag = 0;
    }
    for (ItemReader::Node child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.name() != u"SubItem")
            continue;
        flag = 1;
        for (ItemReader::Node item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (item.isElement())
                pasteItemByItem(paste, flag, item);
            else
                paste.PasteItemXml(item.toText());
        }
        flag = -1;
    }
}

// An item as the write makes it, as the copy puts it on the clipboard.
QString writtenItem(ItemKind kind, const QString &name)
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    if (kind == ItemKind::Step)
        GridLayouts::applyInfStepTemplate(grid, false);
    else
        GridLayouts::applyKindLayout(grid, kind);
    grid.setField(FieldRow::ItemType, itemTypeCode(kind));
    grid.setField(FieldRow::Text, name);
    grid.setField(FieldRow::Description, "read " + name + " & more");
    return GridCodec::write(grid).xml.replace("&amp;", "&");
}

// Items of every form the paste meets, nested, some hundreds of them; the
// odd one at the given position, when there is one.
QString manyForms(const QString &odd = QString(), int oddAt = -1)
{
    QStringList items;
    for (int i = 0; items.size() < 120; ++i) {
        const QString n = QString::number(i);
        const QString written = writtenItem(ItemKind::Step, "step " + n);
        switch (i % 10) {
        case 0: // a written group of written steps
            items << withSubItem(writtenItem(ItemKind::Group, "group " + n),
                                 written + writtenItem(ItemKind::Step, "next " + n));
            break;
        case 1: // hand-edited: a skipped step, a slot, a field the layout lacks
            items << step("hand " + n, "<Skip>2</Skip><Parameter><i3><Content>c & d</Content></i3><i1>"
                                       "<Description>low</Description></i1></Parameter><Extra>x</Extra>");
            break;
        case 2:
            items << item("3", "type 3 " + n, "<Skip>1</Skip>");
            break;
        case 3: // no kind the write knows: the node keeps its caption
            items << item("7", "unknown " + n);
            break;
        case 4: // nothing to load: the write takes the grid as it stands
            items << "<Item/>";
            break;
        case 5: // a group within a group, both ending together, then a step moved out
            items << group("outer " + n, "<Skip>2</Skip>" + subItem({group("inner " + n, subItem({written}))}))
                  << writtenItem(ItemKind::Step, "after " + n);
            break;
        case 6: // a step holding items, and an empty SubItem
            items << step("holder " + n, subItem({written}) + "<SubItem/>") << item("12", "twelve " + n);
            break;
        default:
            items << written;
            break;
        }
    }
    if (oddAt >= 0)
        items.insert(oddAt, odd);
    // A hundred at the top, then as many one level down.
    return group("root", subItem(items.mid(0, 100) + QStringList{group("deeper", subItem(items.mid(100)))}));
}

// Everything a paste leaves that a person or the next command meets.
QStringList everything(Editing &editing, int flag, const QString &error)
{
    QStringList state;
    const QList<TreeNode *> nodes = TreeWalk::nodes(editing.tree);
    for (const TreeNode *node : nodes) {
        state << QStringLiteral("%1 %2 %3/%4 %5 %6")
                     .arg(QString::number(ScriptTree::depthOf(node)), node->caption,
                          QString::number(node->imageIndex), QString::number(node->selectedImageIndex),
                          node->expanded ? "open" : "closed", node->payload.XML_insdie.toString());
    }
    QStringList listed;
    for (TreeNode *node : editing.tree.selectionList())
        listed << QString::number(nodes.indexOf(node));
    state << "selected " + QString::number(nodes.indexOf(editing.tree.selected())) << "listed " + listed.join(',');
    state << gridCells(editing.grid);
    state << "flag " + QString::number(flag) << "error " + error << editing.messages
          << "focused " + QString::number(editing.treeFocused);
    return state;
}

} // namespace

class TestDocumentClipboard : public QObject
{
    Q_OBJECT
private slots:
    void pasteShapes_data();
    void pasteShapes();
    void pasteLeavesWhatItemByItemLeaves_data();
    void pasteLeavesWhatItemByItemLeaves();
    void pasteNormalisesEachItem();
    void pasteErrors_data();
    void pasteErrors();
    void pasteIgnoresAttributes_data();
    void pasteIgnoresAttributes();
    void copyText_data();
    void copyText();
    void copyTakesTheWholeSubtree_data();
    void copyTakesTheWholeSubtree();
    void copyAndPasteGiveBackTheTree_data();
    void copyAndPasteGiveBackTheTree();
    void copyTakesGroupTextBeforeCommittingEdits();
    void copyStopsAtUnreadableItem();
    void copyLeavesWhatSelectingEachNodeLeaves_data();
    void copyLeavesWhatSelectingEachNodeLeaves();
};

void TestDocumentClipboard::pasteShapes_data()
{
    QTest::addColumn<QString>("selectedAtStart");
    QTest::addColumn<int>("flagAtStart");
    QTest::addColumn<QStringList>("pastes");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("flagAfter");
    QTest::addColumn<QStringList>("messages");

    const QString groupOfSteps = group("G", subItem({step("S1"), step("S2"), step("S3")}));
    QTest::newRow("single item") << "X" << 0 << QStringList{step("A")} << "P(X,A)" << 0 << QStringList();
    QTest::newRow("group of steps") << "X" << 0 << QStringList{groupOfSteps} << "P(X,G(S1,S2,S3))" << -1
                                    << QStringList();
    QTest::newRow("group holding a group")
        << "X" << 0 << QStringList{group("G", subItem({step("S1"), group("H", subItem({step("T1")})), step("S2")}))}
        << "P(X,G(S1,H(T1),S2))" << -1 << QStringList();
    QTest::newRow("two levels ending together move one level out")
        << "X" << 0
        << QStringList{group(
               "G", subItem({group("H", subItem({group("K", subItem({step("T")}))})), step("S2")}))}
        << "P(X,G(H(K(T),S2)))" << -1 << QStringList();
    QTest::newRow("step carrying items") << "X" << 0 << QStringList{step("A", subItem({step("B"), step("C")}))}
                                         << "P(X,A(B,C))" << -1 << QStringList();
    QTest::newRow("other root is only a container")
        << "X" << 0 << QStringList{"<Steps><Other/>" + subItem({step("B"), step("C")}) + "</Steps>"}
        << "P(X(B,C))" << -1 << QStringList();
    QTest::newRow("empty SubItem") << "X" << 0 << QStringList{step("A", "<SubItem/>")} << "P(X,A)" << -1
                                   << QStringList();
    // The walk goes by the DOM's node names, which name an instruction by its target.
    QTest::newRow("instruction named SubItem") << "X" << 0 << QStringList{step("A", "<?SubItem x?>")} << "P(X,A)"
                                               << -1 << QStringList();
    QTest::newRow("group after group") << "X" << 0 << QStringList{groupOfSteps, group("H", subItem({step("T")}))}
                                       << "P(X,G(S1,S2,S3),H(T))" << -1 << QStringList();
    QTest::newRow("step after group") << "X" << 0 << QStringList{groupOfSteps, step("A")}
                                      << "P(X,G(S1,S2,S3),A)" << 0 << QStringList();
    QTest::newRow("carried -1 moves the first item out")
        << "X" << -1 << QStringList{step("A")} << "P(X),A" << 0 << QStringList();
    QTest::newRow("carried -1 beside a top-level node")
        << "P" << -1 << QStringList{step("A")} << "P(X),A" << 0 << QStringList{FullyOutdented};
    QTest::newRow("carried 1 adds a child") << "X" << 1 << QStringList{step("A")} << "P(X(A))" << 0 << QStringList();
    QTest::newRow("nothing selected") << "" << 0 << QStringList{group("G", subItem({step("S1")}))} << "P(X),G(S1)"
                                      << -1 << QStringList();
    QTest::newRow("laid out with line breaks")
        << "X" << 0
        << QStringList{"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Item>\r\n  <Text>G</Text>\r\n"
                       "  <ItemType>1</ItemType>\r\n  <SubItem>\r\n    " + step("S1") + "\r\n    " + step("S2")
                       + "\r\n  </SubItem>\r\n</Item>\r\n"}
        << "P(X,G(S1,S2))" << -1 << QStringList();
}

void TestDocumentClipboard::pasteShapes()
{
    QFETCH(QString, selectedAtStart);
    QFETCH(int, flagAtStart);
    QFETCH(QStringList, pastes);
    Editing editing;
    editing.addPanel();
    editing.editor.selectOnly(TreeWalk::find(editing.tree, selectedAtStart));
    editing.document.setPasteDepth(qint8(flagAtStart));

    for (const QString &text : pastes)
        editing.document.paste(text);

    QTEST(shapeOf(editing.tree), "shape");
    QTEST(int(editing.document.pasteDepth()), "flagAfter");
    QTEST(editing.messages, "messages");
}

void TestDocumentClipboard::pasteLeavesWhatItemByItemLeaves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selectedAtStart");
    QTest::addColumn<int>("flagAtStart");
    QTest::addColumn<bool>("edited"); // the grid holds an edit not yet stored

    QTest::newRow("every form") << manyForms() << "X" << 0 << false;
    QTest::newRow("into an empty tree") << manyForms() << "" << 0 << false;
    QTest::newRow("an item failing part-way")
        << manyForms(step("broken", "<Skip>1</Skip><FailAction><b/></FailAction>"), 110) << "X" << 0 << false;
    QTest::newRow("an item without a picture to read")
        << manyForms(group("blind", "<Skip><b/></Skip>"), 40) << "X" << 0 << false;
    QTest::newRow("text in a SubItem") << manyForms("loose", 90) << "X" << 0 << false;
    QTest::newRow("edits pending, carried -1 beside a top-level node") << manyForms() << "P" << -1 << true;
    QTest::newRow("carried -1 out of a closed group") << manyForms() << "X" << -1 << false;
    QTest::newRow("carried 1") << manyForms() << "X" << 1 << true;
    // A text in CDATA reads as the write's text, but saves as it stands.
    QTest::newRow("read through the DOM")
        << "<?xml version=\"1.0\"?>\n"
               + manyForms()
                     .replace("</Item><Item>", "</Item>\n  <Item k=\"v\">")
                     .replace("<Content>11:ReadInteger</Content>", "<Content><![CDATA[11:ReadInteger]]></Content>")
        << "X" << 0 << false;
}

void TestDocumentClipboard::pasteLeavesWhatItemByItemLeaves()
{
    QFETCH(QString, text);
    QFETCH(QString, selectedAtStart);
    QFETCH(int, flagAtStart);
    QFETCH(bool, edited);
    // The paste, then its undo and its redo, as each leaves the document.
    const auto run = [&](const std::function<void(Editing &)> &paste) {
        Editing editing(true);
        editing.document.runCommand([&] {
            editing.addPanel();
        });
        editing.editor.selectOnly(TreeWalk::find(editing.tree, selectedAtStart));
        if (selectedAtStart.isEmpty())
            editing.document.runCommand([&] { editing.tree.clear(); });
        editing.document.setPasteDepth(qint8(flagAtStart));
        if (edited) {
            editing.grid.setField(FieldRow::Text, "edited");
            editing.grid.setDirty();
        }
        // The state after the command, with its error: the reload after an
        // undo or a redo fails too on an item that does not load.
        const auto after = [&editing](const std::function<void()> &command) {
            QString error;
            try {
                command();
            } catch (const AppError &e) {
                error = e.message();
            }
            return everything(editing, editing.document.pasteDepth(), error);
        };
        QStringList states = after([&] { editing.document.runCommand([&] { paste(editing); }); });
        states << "undone" << after([&] { editing.document.undo(); });
        states << "done again" << after([&] { editing.document.redo(); });
        return states;
    };

    const QStringList pasted = run([&](Editing &editing) { editing.document.paste(text); });
    const QStringList itemByItem = run([&](Editing &editing) {
        qint8 flag = editing.document.pasteDepth();
        ClipboardPaste paste(editing.editor, flag, [&] { editing.document.outdent(); },
                             [&] { editing.focusTree(); }, editing);
        try {
            const ItemReader document = ItemReader::parse(text, ItemReader::Ampersand::Literal);
            pasteItemByItem(paste, flag, document.root());
        } catch (...) {
            editing.document.setPasteDepth(flag);
            throw;
        }
        editing.document.setPasteDepth(flag);
    });

    QCOMPARE(pasted.size(), itemByItem.size());
    for (qsizetype at = 0; at < pasted.size(); ++at)
        QCOMPARE(pasted.at(at), itemByItem.at(at));
    // Many items were pasted before any error.
    QVERIFY(pasted.indexOf("undone") > 120);
}

void TestDocumentClipboard::pasteNormalisesEachItem()
{
    Editing editing;
    editing.addPanel();
    const QString pastedStepXml = "<Item><Text>a &lt; b</Text><Description>Tom & Jerry</Description>"
                                  "<ItemType>2</ItemType><Skip>1</Skip><Parameter><i1/><i2/><i3/>"
                                  "<i4><Content>['&var:file_name']</Content></i4></Parameter></Item>";
    editing.document.paste(group("G", "<Skip>2</Skip><ItemCommand>dropped</ItemCommand>"
                                    "<Parameter><i1><Content>c</Content></i1></Parameter>"
                                    + subItem({pastedStepXml})));

    const TreeNode *pastedGroup = TreeWalk::find(editing.tree, "G");
    QVERIFY(pastedGroup);
    QCOMPARE(pastedGroup->payload.XML_insdie.toString(),
             "<Item><Text>G</Text><Description>G</Description><ItemType>1</ItemType><Skip>2</Skip><ItemSection1/>"
             "<ItemSection2/><ItemCommand/><FailAction/><FieldName/><FieldNumber/><ErrorCode/><RetryTimes/>"
             "<RetryDelay/><Process/><FieldType/></Item>");
    QCOMPARE(pastedGroup->imageIndex, 1);
    const TreeNode *pastedStep = pastedGroup->child(0);
    QCOMPARE(pastedStep->caption, "Tom & Jerry");
    QVERIFY(pastedStep->payload.XML_insdie.toString().contains("<Description>Tom &amp; Jerry</Description>"));
    // a reference on the clipboard stands for its own characters
    QVERIFY(pastedStep->payload.XML_insdie.toString().contains("<Text>a &amp;lt; b</Text>"));
    QVERIFY(pastedStep->payload.XML_insdie.toString().contains("<i4><Content>['&amp;var:file_name']</Content>"));
    QVERIFY(pastedStep->payload.XML_insdie.toString().contains("<i1><Content/><Description>Min</Description></i1>"));
    QCOMPARE(pastedStep->imageIndex, 2);
    QCOMPARE(editing.tree.selected(), pastedStep);
    QCOMPARE(editing.grid.field(FieldRow::Description), "Tom & Jerry");
    QVERIFY(!editing.grid.isDirty());
}

void TestDocumentClipboard::pasteErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("lastNodeXml"); // null: the last node is not checked

    QTest::newRow("not well-formed") << "<Item><Text>a</Item>" << "P(X)" << QString();
    QTest::newRow("text in SubItem") << group("G", "<SubItem>" + step("S1") + "loose" + step("S2") + "</SubItem>")
                                     << "P(X,G(S1))" << QString();
    QTest::newRow("comment in SubItem") << group("G", "<SubItem>" + step("S1") + "<!--c-->" + "</SubItem>")
                                        << "P(X,G(S1))" << QString();
    const QString unreadable = "<Item><ItemType><b/></ItemType></Item>";
    QTest::newRow("item the load cannot read") << group("G", subItem({step("S1"), unreadable}))
                                               << "P(X,G(S1,Node_093005.042))" << unreadable;
    // A group's text is stored as pasted, its SubItem and "&" escape included,
    // when the load fails on its fields or on its picture.
    const QString unreadableGroup = group("G&H", "<Description><b/></Description>" + subItem({step("S1")}));
    QTest::newRow("group the load cannot read")
        << unreadableGroup << "P(X,Node_093005.042)" << QString(unreadableGroup).replace("&", "&amp;");
    const QString unreadableSkip = group("G", "<Skip><b/></Skip>" + subItem({step("S1")}));
    QTest::newRow("group without a picture to read") << unreadableSkip << "P(X,Node_093005.042)" << unreadableSkip;
}

void TestDocumentClipboard::pasteErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, lastNodeXml);
    Editing editing;
    editing.addPanel();

    QVERIFY_THROWS_EXCEPTION(AppError, editing.document.paste(text));

    QTEST(shapeOf(editing.tree), "shape");
    QCOMPARE(TreeWalk::find(editing.tree, "P")->payload.XML_insdie.toString(), group("P"));
    QCOMPARE(TreeWalk::find(editing.tree, "X")->payload.XML_insdie.toString(), step("X"));
    if (!lastNodeXml.isNull())
        QCOMPARE(editing.tree.nodeAt(editing.tree.count() - 1)->payload.XML_insdie.toString(), lastNodeXml);
}

namespace {

// The paste's nodes, or its error after the nodes added before it.
QStringList pasted(const QString &text)
{
    Editing editing;
    editing.addPanel();
    QStringList result;
    try {
        editing.document.paste(text);
    } catch (const AppError &error) {
        result << error.message();
    }
    return nodesOf(editing.tree) + result;
}

} // namespace

void TestDocumentClipboard::pasteIgnoresAttributes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("withoutAttributes"); // null: an error, the same as before
    QTest::addColumn<QString>("error");

    const QString steps = subItem({step("S1", "<Parameter><i3 n=\"3\"><Content c='x'>c</Content></i3></Parameter>"),
                                   "<Item z=\"&lt;&#65;&#x42;&amp;&quot;&apos;&gt;\"><Text>S2</Text>"
                                   "<ItemType\n\tt = \"2\"\r\n>2</ItemType></Item>"});
    QTest::newRow("on items, fields and slots")
        << "<Item kind=\"1\" a='&'><Text x=\"\">G</Text><ItemType>1</ItemType><Skip s=\"2\"/>" + steps + "</Item>"
        << "<Item><Text>G</Text><ItemType>1</ItemType><Skip/>"
               + subItem({step("S1", "<Parameter><i3><Content>c</Content></i3></Parameter>"),
                          "<Item><Text>S2</Text><ItemType>2</ItemType></Item>"})
               + "</Item>"
        << QString();
    QString many = "<Item";
    for (int i = 0; i < 2000; ++i)
        many += QString(" a%1=\"%1\"").arg(i);
    QTest::newRow("many on one item") << many + ">" + step("S").mid(6) << step("S") << QString();
    QTest::newRow("on a container") << "<Steps v=\"1\">" + subItem({step("B")}) + "</Steps>"
                                    << "<Steps>" + subItem({step("B")}) + "</Steps>" << QString();
    QTest::newRow("through the DOM") << "<?xml version=\"1.0\"?><!-- c -->\n<Item k=\"v\"><Text>A</Text></Item>"
                                     << "<?xml version=\"1.0\"?><!-- c -->\n<Item><Text>A</Text></Item>" << QString();
    QTest::newRow("twice the same") << many + " a7=\"again\">" + step("S").mid(6) << QString()
                                    << "XML error: Attribute 'a7' redefined. at line 1: "
                                       "><Text>S</Text><Description>S</Descripti";
    QTest::newRow("value without quotes") << "<Item a=1><Text>t</Text></Item>" << QString()
                                          << "XML error: Expected ''' or '\"', but got '[0-9]'. at line 1: "
                                             "1><Text>t</Text></Item>";
    QTest::newRow("markup in a value") << "<Item>\n<Text a=\"<\">t</Text></Item>" << QString()
                                       << "XML error: Unexpected '<'. at line 2: <\">t</Text></Item>";
    QTest::newRow("no space between") << "<Item a=\"1\"b=\"2\"><Text>t</Text></Item>" << QString()
                                      << "XML error: Expected '>' or '/', but got '[a-zA-Z]'. at line 1: "
                                         "b=\"2\"><Text>t</Text></Item>";
}

void TestDocumentClipboard::pasteIgnoresAttributes()
{
    QFETCH(QString, text);
    QFETCH(QString, withoutAttributes);
    QFETCH(QString, error);
    const QStringList result = pasted(text);
    if (withoutAttributes.isNull()) {
        QCOMPARE(result.mid(0, 2), pasted(step("none")).mid(0, 2));
        QCOMPARE(result.size(), 3);
        QCOMPARE(result.last(), error);
    } else {
        QCOMPARE(result, pasted(withoutAttributes));
    }
}

void TestDocumentClipboard::copyText_data()
{
    QTest::addColumn<QString>("selectedXml");
    QTest::addColumn<QStringList>("childXmls");
    QTest::addColumn<QString>("expected"); // null: the clipboard is left alone

    const QString storedStep = "<Item><Description>a &amp; b</Description><ItemType>2</ItemType><Parameter><i4>"
                               "<Content>['&amp;var:file_name']</Content></i4></Parameter></Item>";
    QTest::newRow("step as stored, raw &")
        << storedStep << QStringList()
        << "<Item><Description>a & b</Description><ItemType>2</ItemType><Parameter><i4>"
           "<Content>['&var:file_name']</Content></i4></Parameter></Item>";
    QTest::newRow("&amp; in any letter case")
        << "<Item><ItemType>2</ItemType><Text><![CDATA[&AMP; &Amp;]]></Text></Item>" << QStringList()
        << "<Item><ItemType>2</ItemType><Text><![CDATA[& &]]></Text></Item>";
    QTest::newRow("&amp; next to other ampersands")
        << "<Item><ItemType>2</ItemType><Text><![CDATA[&amp;amp; &&amp; &amp]]></Text></Item>" << QStringList()
        << "<Item><ItemType>2</ItemType><Text><![CDATA[&amp; && &amp]]></Text></Item>";
    QTest::newRow("group without children written anew")
        << "<Item>\n <Text>G</Text>\n <ItemType>1</ItemType>\n <Skip></Skip>\n</Item>" << QStringList()
        << "<Item><Text>G</Text><ItemType>1</ItemType><Skip/></Item>";
    QTest::newRow("group with steps") << group("G") << QStringList{step("A &amp; B"), step("C")}
                                      << group("G", subItem({step("A & B"), step("C")}));
    QTest::newRow("type 3 never carries SubItem") << item("3", "T") << QStringList{step("A")} << item("3", "T");
    QTest::newRow("12 counts as a group") << item("12", "G") << QStringList{step("A")}
                                          << item("12", "G", subItem({step("A")}));
    // The load of each walked node must not add the elements it finds missing.
    const QString bareStep = "<Item><Text>bare</Text><Parameter><i1/></Parameter></Item>";
    QTest::newRow("walked item copied as stored") << group("G") << QStringList{bareStep}
                                                  << group("G", subItem({bareStep}));
    QTest::newRow("never-written child counts, adds nothing")
        << group("G") << QStringList{step("A"), QString(), step("C")} << group("G", subItem({step("A"), step("C")}));
    QTest::newRow("never-written node") << QString() << QStringList{step("A")} << QString();
    // Texts not in the write's own form are copied as their DOM saves them.
    const QString spaced = "<Item>\n <Text>S</Text>\n <ItemType>2</ItemType>\n</Item>";
    const QString spacedCopy = "<Item><Text>S</Text><ItemType>2</ItemType></Item>";
    QTest::newRow("spaced group with steps")
        << "<?xml version=\"1.0\"?>\n<Item>\n <Text>G</Text>\n <ItemType>1</ItemType>\n</Item>"
        << QStringList{step("A"), spaced}
        << "<?xml version='1.0'?>\n<Item><Text>G</Text><ItemType>1</ItemType>" + subItem({step("A"), spacedCopy})
               + "</Item>";
    QTest::newRow("spaced step in a group") << group("G") << QStringList{spaced} << group("G", subItem({spacedCopy}));
    QTest::newRow("walk finds no item") << group("G") << QStringList{QString()} << group("G", "<SubItem/>");
    QTest::newRow("document type kept")
        << "<!DOCTYPE Item SYSTEM \"x.dtd\"><Item><ItemType>1</ItemType></Item>" << QStringList{step("A")}
        << "<!DOCTYPE Item SYSTEM 'x.dtd'>\n<Item><ItemType>1</ItemType>" + subItem({step("A")}) + "</Item>";
}

void TestDocumentClipboard::copyText()
{
    QFETCH(QString, selectedXml);
    QFETCH(QStringList, childXmls);
    QFETCH(QString, expected);
    Editing editing;
    TreeNode *selected = editing.add(nullptr, "G", selectedXml);
    for (const QString &xml : childXmls)
        editing.add(selected, "child", xml);
    editing.editor.selectOnly(selected);

    const std::optional<QString> text = editing.document.copySelected();

    QCOMPARE(text.has_value(), !expected.isNull());
    if (text)
        QCOMPARE(*text, expected);
}

void TestDocumentClipboard::copyTakesTheWholeSubtree_data()
{
    QTest::addColumn<QStringList>("outline"); // the copied group first
    QTest::addColumn<QString>("expected");

    QTest::newRow("children with children")
        << QStringList{group("G"), " " + group("A"), "  " + step("A1"), "  " + step("A2"), " " + step("B")}
        << group("G", subItem({group("A", subItem({step("A1"), step("A2")})), step("B")}));
    QTest::newRow("steps and type 3 carry their children")
        << QStringList{group("G"), " " + step("S"), "  " + item("3", "T"), "   " + step("T1"), " " + step("B")}
        << group("G", subItem({step("S", subItem({item("3", "T", subItem({step("T1")}))})), step("B")}));
    QTest::newRow("never-written node's children take its place")
        << QStringList{group("G"), " ", "  " + step("A1"), "   " + step("A11"), "  ", " " + step("B")}
        << group("G", subItem({step("A1", subItem({step("A11")})), step("B")}));
    QTest::newRow("nested SubItem with no item")
        << QStringList{group("G"), " " + group("A"), "  ", " " + step("B")}
        << group("G", subItem({group("A", "<SubItem/>"), step("B")}));
    // Texts not in the write's own form, with children, as their DOM saves them.
    QTest::newRow("spaced group inside")
        << QStringList{group("G"), " <Item>\n <Text>H</Text>\n <ItemType>1</ItemType>\n</Item>", "  " + step("H1")}
        << group("G", subItem({"<Item><Text>H</Text><ItemType>1</ItemType>" + subItem({step("H1")}) + "</Item>"}));
    QTest::newRow("comments around the copied group")
        << QStringList{"<!--a--><Item><ItemType>1</ItemType></Item><!--b--><!--c-->", " " + step("A"),
                       "  " + step("A1")}
        << "<!--a-->\n<Item><ItemType>1</ItemType>" + subItem({step("A", subItem({step("A1")}))})
               + "</Item><!--b-->\n<!--c-->\n";
}

void TestDocumentClipboard::copyTakesTheWholeSubtree()
{
    QFETCH(QStringList, outline);
    Editing editing;
    TreeNode *last = editing.addOutline(outline);
    TreeNode *g = editing.tree.topLevel(0);
    editing.editor.selectOnly(g);

    const std::optional<QString> text = editing.document.copySelected();

    QTEST(text.value_or("none"), "expected");
    // The last node of the subtree in top-to-bottom order is the one left selected.
    QCOMPARE(editing.tree.selected(), last);
    QCOMPARE(editing.tree.selectionList(), QList<TreeNode *>{last});
}

void TestDocumentClipboard::copyAndPasteGiveBackTheTree_data()
{
    QTest::addColumn<QStringList>("outline"); // G a group, S a step

    QTest::newRow("groups and steps at several levels")
        << QStringList{"G", " S", " G", "  S", "  G", "   S", "  S", " S", " G", "  G"};
    QTest::newRow("steps holding steps") << QStringList{"G", " S", "  S", "   S", "  S", " S"};
    QStringList chain;
    for (int level = 0; level < ItemNesting::DeepestItem - 1; ++level)
        chain << QString(level, u' ') + "G";
    chain << QString(ItemNesting::DeepestItem - 1, u' ') + "S";
    QTest::newRow("1,000 levels") << chain;
}

void TestDocumentClipboard::copyAndPasteGiveBackTheTree()
{
    QFETCH(QStringList, outline);
    Editing original;
    // Items as the write makes them, each named apart, with an "&" to carry.
    original.addOutline(outline, [&original](TreeNode *node, const QString &kind) {
        const QString name = kind + QString::number(original.tree.count()) + " & co";
        PropertyGrid grid;
        GridLayouts::applyKindLayout(grid, kind == "G" ? ItemKind::Group : ItemKind::Step);
        grid.setField(FieldRow::Text, name);
        grid.setField(FieldRow::Description, name);
        original.editor.writeGridInto(node, grid);
    });
    original.editor.selectOnly(original.tree.topLevel(0));
    const std::optional<QString> text = original.document.copySelected();
    QVERIFY(text);

    Editing pasted;
    pasted.document.paste(*text);

    const QStringList nodes = nodesOf(original.tree);
    QCOMPARE(nodes.size(), outline.size());
    QCOMPARE(nodesOf(pasted.tree), nodes);
}

void TestDocumentClipboard::copyTakesGroupTextBeforeCommittingEdits()
{
    Editing editing;
    TreeNode *g = editing.add(nullptr, "G", group("G"));
    editing.add(g, "S", step("S"));
    editing.editor.selectOnly(g);
    editing.grid.setField(FieldRow::Text, "edited");
    editing.grid.setDirty();

    const std::optional<QString> text = editing.document.copySelected();

    QCOMPARE(text.value_or("none"), group("G", subItem({step("S")})));
    QVERIFY(g->payload.XML_insdie.toString().contains("<Text>edited</Text>"));
    QCOMPARE(g->caption, "edited");
}

void TestDocumentClipboard::copyStopsAtUnreadableItem()
{
    Editing editing;
    TreeNode *g = editing.add(nullptr, "G", group("G"));
    editing.add(g, "A", step("A"));
    TreeNode *broken = editing.add(g, "B", "<Item><Text>");
    editing.add(g, "C", step("C"));
    editing.editor.selectOnly(g);

    QVERIFY_THROWS_EXCEPTION(AppError, editing.document.copySelected());
    QCOMPARE(editing.tree.selected(), broken);
}

void TestDocumentClipboard::copyLeavesWhatSelectingEachNodeLeaves_data()
{
    QTest::addColumn<QStringList>("ending");
    QTest::addColumn<bool>("pendingEdits");
    QTest::addColumn<bool>("neverLaidOutAsStep");

    const QString noKind = item("7", "K");
    QTest::newRow("ends on a step") << QStringList{" " + step("Z")} << true << false;
    QTest::newRow("ends on a group after steps, none shown before")
        << QStringList{" " + group("Z")} << false << true;
    QTest::newRow("ends on an item of no kind") << QStringList{" " + noKind} << true << true;
    QTest::newRow("ends on a node without an item") << QStringList{" "} << true << false;
    QTest::newRow("stops at an item that does not read") << QStringList{" <Item><Text>", " " + step("Z")} << true
                                                          << false;
    QTest::newRow("stops at a load that fails part-way")
        << QStringList{" s:" + item("2", "F").replace("<Text>F</Text>", "<Text><b/></Text>"), " " + step("Z")}
        << true << true;
}

void TestDocumentClipboard::copyLeavesWhatSelectingEachNodeLeaves()
{
    QFETCH(QStringList, ending);
    QFETCH(bool, pendingEdits);
    QFETCH(bool, neverLaidOutAsStep);
    // Items of every form: written through the grid ("w:"), shown before
    // ("s:"), as hand-edited, skipped, of no kind, empty, and nodes without
    // an item.
    const QStringList outline = QStringList{group("G"),
                                            " " + item("7", "K"),
                                            " <Item/>",
                                            " w:" + step("A"),
                                            " s:" + step("B"),
                                            " ",
                                            "  w:" + step("C"),
                                            " " + group("H", "<Skip>0</Skip>"),
                                            "  " + step("D", "<Skip>0</Skip>"),
                                            " w:" + group("E"),
                                            " " + step("F")}
                              + ending;
    // Two documents alike: one copies, the other selects each node in turn.
    const auto prepare = [&](Editing &editing) {
        editing.addOutline(outline, [&](TreeNode *node, const QString &rest) {
            if (!rest.startsWith("w:") && !rest.startsWith("s:"))
                return;
            node->payload.XML_insdie = rest.mid(2);
            try {
                editing.editor.selectOnly(node);
            } catch (const AppError &) {
                // Shown as far as it loads.
            }
            if (rest.startsWith("w:"))
                editing.editor.writeGridToNode();
        });
        for (TreeNode *node : TreeWalk::nodes(editing.tree))
            node->imageIndex = node->selectedImageIndex = 7;
        editing.editor.selectOnly(editing.tree.topLevel(0));
        if (neverLaidOutAsStep) {
            for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
                editing.grid.setCell(column, PropertyGrid::ParameterRow, QString());
        }
        if (pendingEdits) {
            editing.grid.setField(FieldRow::Description, "edited");
            editing.grid.setDirty();
        }
    };
    Editing copying;
    prepare(copying);
    Editing walking;
    prepare(walking);

    QString copied;
    QString copyError;
    try {
        copied = copying.document.copySelected().value_or("none");
    } catch (const AppError &error) {
        copyError = error.message();
    }
    const TreeNode *g = walking.tree.topLevel(0);
    const QString groupXml = g->payload.XML_insdie.toString();
    QString walkError;
    for (TreeNode *node : TreeWalk::nodes(walking.tree).mid(1)) {
        try {
            walking.editor.selectOnly(node);
        } catch (const AppError &error) {
            walkError = error.message();
            break;
        }
    }

    QCOMPARE(copyError, walkError);
    if (walkError.isEmpty())
        QCOMPARE(copied, withSubItem(groupXml, childItems(g)));
    QCOMPARE(nodesOf(copying.tree), nodesOf(walking.tree));
    QCOMPARE(copying.tree.absoluteIndex(copying.tree.selected()), walking.tree.absoluteIndex(walking.tree.selected()));
    for (int row = 0; row < PropertyGrid::RowCount; ++row) {
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column)
            QCOMPARE(copying.grid.cell(column, row), walking.grid.cell(column, row));
    }
}

QTEST_MAIN(TestDocumentClipboard)
#include "tst_documentclipboard.moc"
