// The search on the plain script tree, without the window: what matches,
// the order of matches, what a filter hides, and values read again after a
// node changes.
#include "base/AppError.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptTree.h"
#include "tree/TreeSearch.h"

#include <QtTest>

namespace {

// A step's item as the conversion writes one for the key.
QString convertedStep(const QString &key)
{
    // The key lands in three places: the Text field, the Description after "read ", and slot 6. A
    // search for the key can therefore match through more than one cell, and an edit meant for one
    // of them has to name the markup around it.
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    GridLayouts::applyInfStepTemplate(grid, false);
    grid.setField(FieldRow::Text, key);
    grid.setField(FieldRow::Description, QStringLiteral("read ") + key);
    grid.setSlotContent(6, key);
    return GridCodec::write(grid).xml;
}

// A step's item whose P6 Item slot holds the value.
QString stepItem(const QString &value)
{
    // Only slot 6 is set on top of the layout, so a text found in such an item comes either from
    // the value or from the layout itself.
    PropertyGrid grid;
    GridLayouts::applyKindLayout(grid, ItemKind::Step);
    grid.setSlotContent(6, value);
    return GridCodec::write(grid).xml;
}

// G1(alpha beta) G2(gamma), each step's caption its name and its item's slot
// "key_" and its name; G2 is collapsed.
struct Tree
{
    // Members are initialised in the order they are declared, and the rest depends on it: the tree
    // comes first, recording is off before the first append, and each group exists before its
    // steps. The same order gives the rows G1, alpha, beta, G2, gamma that the tests count on.
    ScriptTree tree;
    // Nothing here is undone.
    TreeHistory::Unrecorded unrecorded{tree.history()};
    TreeNode *g1 = tree.append(nullptr, QStringLiteral("G1"));
    TreeNode *alpha = step(g1, QStringLiteral("alpha"));
    TreeNode *beta = step(g1, QStringLiteral("beta"));
    TreeNode *g2 = tree.append(nullptr, QStringLiteral("G2"));
    TreeNode *gamma = step(g2, QStringLiteral("gamma"));

    // The item is written straight into the node without a call to changed(). A test that adds a
    // step while a search is already running has to make that call itself.
    TreeNode *step(TreeNode *group, const QString &name)
    {
        TreeNode *node = tree.append(group, name);
        node->payload.XML_insdie = stepItem(QStringLiteral("key_") + name);
        return node;
    }
    QStringList captions(const std::vector<int> &indexes) const
    {
        QStringList result;
        for (const int index : indexes)
            result << tree.nodeAt(index)->caption;
        return result;
    }
};

// Whether the node's caption, or a value its grid shows after a click, holds the text.
bool showsText(const TreeNode *node, const QString &text)
{
    // The caption is checked first, so it counts even when the item cannot be read.
    if (node->caption.contains(text, Qt::CaseInsensitive))
        return true;
    PropertyGrid grid;
    try {
        // An item that does not load, or that throws while loading, shows no value at all. Such a
        // node can match by its caption only.
        if (!GridCodec::loadLaidOut(grid, node->payload.XML_insdie.toString()))
            return false;
    } catch (const AppError &) {
        return false;
    }
    // Rows above Text, the parameter row and columns other than value and content are left out, so
    // a label does not count as shown.
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        for (const int column : {PropertyGrid::ValueColumn, PropertyGrid::ContentColumn}) {
            if (row != PropertyGrid::ParameterRow && grid.cell(column, row).contains(text, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// The captions, top to bottom, of the nodes the search matches for the text
// and of those that show it.
std::pair<QStringList, QStringList> foundAndShown(const ScriptTree &tree, TreeSearch &search, const QString &text)
{
    // The text must be non-empty: showsText() finds an empty string in every caption, while the
    // search is expected to match nothing for it. The text stays set in the search after the
    // return.
    search.setText(text);
    QStringList found;
    QStringList shown;
    // The expectation is worked out from the node alone and takes nothing from the search, so the
    // two lists can really disagree.
    for (TreeNode *node = tree.topLevel(0); node; node = tree.next(node)) {
        if (search.isMatch(node))
            found << node->caption;
        if (showsText(node, text))
            shown << node->caption;
    }
    return {found, shown};
}

} // namespace

// The class has no fields. Each test builds its own tree and search, so none depends on what
// another left behind. Qt Test runs a slot ending in _data first, to fill the table for the slot
// of the same name.
class TestTreeSearch : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void nextAndPreviousWrapAround();
    void filterHidesRunsWithoutMatchOrKeptNode();
    void changedNodeIsReadAgain();
    void manyItemsOfEveryFormMatchAsTheGridShows();
    void itemsKeptAgainstAReferenceMatchAsTheGridShows_data();
    void itemsKeptAgainstAReferenceMatchAsTheGridShows();
};

void TestTreeSearch::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matched");
    QTest::newRow("caption, any case") << "ALPHA" << QStringList{"alpha"};
    // Beta's caption lacks "key_b"; only its slot value "key_beta" holds it.
    QTest::newRow("grid value only") << "key_b" << QStringList{"beta"};
    QTest::newRow("inside a collapsed group") << "gam" << QStringList{"gamma"};
    // The groups were given no item, so they are absent here and in the layout value row.
    QTest::newRow("several, top to bottom") << "key_" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("a layout value every step shows") << "MIN" << QStringList{"alpha", "beta", "gamma"};
    QTest::newRow("labels are not values") << "FieldName" << QStringList();
    QTest::newRow("no match") << "zz" << QStringList();
    QTest::newRow("empty text") << "" << QStringList();
}

void TestTreeSearch::matches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, matched);
    Tree t;
    TreeSearch search(t.tree);
    search.setText(text);
    QStringList found;
    for (TreeNode *node = t.tree.topLevel(0); node; node = t.tree.next(node)) {
        if (search.isMatch(node))
            found << node->caption;
    }
    QCOMPARE(found, matched);
    // The count is checked apart from the walk with isMatch(), so both answers have to agree.
    QCOMPARE(search.matchCount(), int(matched.size()));
}

void TestTreeSearch::nextAndPreviousWrapAround()
{
    Tree t;
    TreeSearch search(t.tree);
    search.setText(QStringLiteral("key_"));
    // The matches are alpha, beta and gamma. firstFrom() may return the node it starts at, as for
    // beta below, while next() and previous() move off it.
    QCOMPARE(search.firstFrom(t.g1), t.alpha);
    QCOMPARE(search.firstFrom(t.beta), t.beta);
    QCOMPARE(search.firstFrom(t.g2), t.gamma);
    QCOMPARE(search.next(t.gamma), t.alpha);
    QCOMPARE(search.previous(t.alpha), t.gamma);
    // The start need not be a match: going up from G2, the nearest one is beta.
    QCOMPARE(search.previous(t.g2), t.beta);
    // Numbers start at 1, and 0 stands for a node that is no match.
    QCOMPARE(search.matchNumber(t.beta), 2);
    QCOMPARE(search.matchNumber(t.g1), 0);
    search.setText(QStringLiteral("zz"));
    QCOMPARE(search.next(t.alpha), nullptr);
    QCOMPARE(search.previous(t.alpha), nullptr);
}

void TestTreeSearch::filterHidesRunsWithoutMatchOrKeptNode()
{
    Tree t;
    TreeSearch search(t.tree);
    search.setText(QStringLiteral("key_b"));
    // G2 goes with its subtree; alpha is hidden among shown siblings.
    QCOMPARE(t.captions(search.filteredOut(nullptr)), (QStringList{"alpha", "G2"}));
    // Keeping gamma keeps its group too, so G2 drops out of the list.
    QCOMPARE(t.captions(search.filteredOut(t.gamma)), QStringList{"alpha"});
    QVERIFY(search.isFilteredOut(t.gamma, t.beta));
    QVERIFY(!search.isFilteredOut(t.gamma, t.gamma));
    QVERIFY(!search.isFilteredOut(t.g1, nullptr));
}

void TestTreeSearch::changedNodeIsReadAgain()
{
    Tree t;
    TreeSearch search(t.tree);
    search.setText(QStringLiteral("renamed"));
    QCOMPARE(search.matchCount(), 0);
    t.beta->payload.XML_insdie = stepItem(QStringLiteral("renamed"));
    // The text is not set again: changed() alone has to make the search read the new item.
    t.tree.changed(t.beta);
    QVERIFY(search.isMatch(t.beta));
    t.tree.remove(t.beta);
    QCOMPARE(search.matchCount(), 0);
    TreeNode *added = t.step(t.g2, QStringLiteral("delta"));
    // The slot holds "key_delta", so only the caption can match "renamed", and only without regard
    // to case.
    added->caption = QStringLiteral("Renamed too");
    t.tree.changed(added);
    QCOMPARE(search.firstFrom(nullptr), added);
    // Every node changed, again and again: what was read of them before goes.
    for (const QString mark : {"first round ", "second round ", "third round "}) {
        // Five nodes are left: G1, alpha, G2, gamma and delta. Each round puts a new mark in front
        // of all their captions, so the match count has to equal the node count, groups included.
        for (TreeNode *node = t.tree.topLevel(0); node; node = t.tree.next(node)) {
            node->caption.prepend(mark);
            t.tree.changed(node);
        }
        search.setText(mark);
        QCOMPARE(search.matchCount(), t.tree.count());
        // This text sits in gamma's item, which the caption changes did not touch, so its values
        // must still be found after each round.
        search.setText(QStringLiteral("key_gamma"));
        QCOMPARE(search.firstFrom(nullptr), t.gamma);
    }
    // One node changed among others kept as they were read.
    t.gamma->payload.XML_insdie = stepItem(QStringLiteral("key_renamed"));
    t.tree.changed(t.gamma);
    // The text is still "key_gamma", which no item holds any more.
    QCOMPARE(search.matchCount(), 0);
    search.setText(QStringLiteral("key_alpha"));
    QCOMPARE(search.firstFrom(nullptr), t.alpha);
    QCOMPARE(search.matchCount(), 1);
}

void TestTreeSearch::manyItemsOfEveryFormMatchAsTheGridShows()
{
    // Enough nodes to be read in many runs at once.
    Tree t;
    for (int i = 0; i < 500; ++i) {
        TreeNode *node = t.step(t.g2, QString("n%1").arg(i));
        const QString name = QString::number(i);
        // A remainder of 0 keeps the item from step(). The others are a short handwritten item,
        // one whose end tag does not fit its start tag, and one of two values shared by many
        // nodes: "early" for 3 to 247, "late" for 251 to 499.
        switch (i % 4) {
        case 1:
            node->payload.XML_insdie = "<Item><Description>hand_" + name + "</Description><ItemType>2</ItemType>"
                                     + "<Text>Text_" + name + "</Text></Item>";
            break;
        case 2:
            node->payload.XML_insdie = "<Item><Text>broken_" + name + "</Txet></Item>";
            break;
        case 3:
            node->payload.XML_insdie = stepItem(i < 250 ? QString("early") : QString("late"));
            break;
        }
    }
    // The search is made after the last item is written, so no changed() is needed for them.
    TreeSearch search(t.tree);
    for (const QString text : {"key_1", "HAND_2", "text_3", "broken", "early", "late", "min", "n49"}) {
        const auto [found, expected] = foundAndShown(t.tree, search, text);
        QCOMPARE(found, expected);
    }
}

void TestTreeSearch::itemsKeptAgainstAReferenceMatchAsTheGridShows_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("keptWhole");
    QTest::addColumn<QStringList>("texts");
    const QString step = convertedStep(QStringLiteral("item_1"));
    // Every occurrence is replaced, in a copy. If the first string is not found, the step comes
    // back unedited and the row tests nothing, so these strings must follow the form the
    // conversion writes.
    const auto edited = [&step](const QString &from, const QString &to) { return QString(step).replace(from, to); };
    const QStringList common = {"item_1", "read", "voxa", "p6"};
    QTest::newRow("plain texts") << step << convertedStep("item_7") << false
                                 << common + QStringList{"item_7", "ITEM"};
    QTest::newRow("beyond ASCII") << step << convertedStep("Größe 温度") << false
                                  << common + QStringList{"GRÖßE", "größe 温"};
    QTest::newRow("spaces around") << step << convertedStep("  padded  ") << false
                                   << common + QStringList{"  padded  ", " read"};
    // The last two texts occur only in the XML spelling of the value, so a search over the raw XML
    // would wrongly find them.
    QTest::newRow("escapes") << step << convertedStep("a&b<c") << false
                             << common + QStringList{"a&b<c", "amp", "&lt;"};
    // A reading makes a line feed of it.
    QTest::newRow("a raw carriage return") << step << edited("<Text>item_1<", "<Text>a\rb<") << false
                                           << common + QStringList{"a\rb", "a\nb"};
    QTest::newRow("a character XML cannot carry") << step << edited("<Text>item_1<", "<Text>item_9\uffff<") << false
                                                  << common + QStringList{"item_9"};
    QTest::newRow("blank") << step << edited("<Text>item_1<", "<Text>   <") << false << common + QStringList{"   "};
    QTest::newRow("another ItemType") << step << edited("<ItemType>2<", "<ItemType>12<") << false
                                      << common + QStringList{"12", "dll"};
    // Here the edited item is the reference, and the item kept against it has the type 2.
    const QString kindless = edited("<ItemType>2<", "<ItemType>7<");
    QTest::newRow("a kind where the reference has none") << kindless << QString(kindless).replace(">7<", ">2<") << false
                                                         << common;
    QTest::newRow("an emptied element") << step << edited("<Text>item_1<", "<Text><") << false << common;
    QTest::newRow("an attribute") << step << edited("<Text>item_1<", "<Text id=\"t\">item_9<") << false
                                  << common + QStringList{"item_9", "t"};
    QTest::newRow("several pieces at once")
        << step
        << edited("<Text>item_1</Text><Description>read item_1<", "<Text>item_9</Text ><Description>read item_9<")
        << false << common + QStringList{"item_9"};
    QTest::newRow("a renamed element") << step << edited("<Text>item_1</Text>", "<Texts>item_9</Texts>") << false
                                       << common + QStringList{"item_9"};
    // Only the start tag changes, so the end tag no longer fits it; the row above renames both.
    QTest::newRow("a start tag of another name") << step << edited("<Text>item_1<", "<Texy>item_9<") << false
                                                 << common + QStringList{"item_9"};
    QTest::newRow("more after the item") << step << step + "<Extra>item_9</Extra>" << false << common;
    // Seven characters is the length of the end tag "</Item>".
    QTest::newRow("cut short") << step << step.chopped(7) << false << common;
    QTest::newRow("kept whole") << step << convertedStep("item_8") << true << common + QStringList{"item_8"};
    // Only the later of two elements of one name fills its cell.
    const QString twice = edited("<Text>item_1</Text>", "<Text>first_1</Text><Text>item_1</Text>");
    QTest::newRow("the earlier of two elements") << twice << QString(twice).replace("first_1", "first_2") << false
                                                 << common + QStringList{"first", "first_2"};
    // The leading ">" spares the Description, whose text is "read item_1".
    QTest::newRow("the later of two elements") << twice << QString(twice).replace(">item_1<", ">item_2<") << false
                                               << common + QStringList{"first", "item_2"};
}

void TestTreeSearch::itemsKeptAgainstAReferenceMatchAsTheGridShows()
{
    QFETCH(QString, reference);
    QFETCH(QString, item);
    QFETCH(bool, keptWhole);
    QFETCH(QStringList, texts);
    Tree t;
    StoredItemPool &pool = t.tree.textPool();
    const auto stored = [&pool](const QString &xml) {
        return pool.keep(pool.encode(xml, ItemKind::Step), ItemKind::Step);
    };
    // This node must be stored before the next one, so that its item is there to be the reference.
    TreeNode *first = t.tree.append(nullptr, QStringLiteral("first"));
    first->payload.XML_insdie = stored(reference);
    TreeNode *node = t.tree.append(nullptr, QStringLiteral("node"));
    // A whole item bypasses the pool and so shares no reference.
    node->payload.XML_insdie = keptWhole ? StoredItem(item) : stored(item);
    QCOMPARE(node->payload.XML_insdie.toString(), item);
    // The item is kept against the reference, unless it is meant to be whole.
    QVERIFY(first->payload.XML_insdie.reference());
    QCOMPARE(node->payload.XML_insdie.reference() == first->payload.XML_insdie.reference(), !keptWhole);
    TreeSearch search(t.tree);
    // Both nodes are in the tree, so a text that only the reference holds must match "first" and
    // not "node".
    for (const QString &text : texts) {
        const auto [found, expected] = foundAndShown(t.tree, search, text);
        QVERIFY2(found == expected, qPrintable(text + ": " + found.join(',') + " for " + expected.join(',')));
    }
}

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestTreeSearch)
#include "tst_treesearch.moc"
