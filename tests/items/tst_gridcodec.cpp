/*
 * Checks how a property grid becomes the XML text of an item and how that text fills a grid again.
 * The expected text comes from fixed strings, or from a DOM that saves the same cells. Loads go
 * through a callback that lays the grid out for the item's kind while the load is running, as the
 * tree does. The quicker ways, loadValues and writtenStepTexts, are held against the full load and
 * write, so a change to one side shows up as a difference. Grids are built inside the tests, and
 * nothing is shared between them.
 */
#include "base/AppError.h"
#include "items/GridCodec.h"
#include "items/GridLayouts.h"
#include "items/ItemReader.h"
#include "items/ItemWriter.h"
#include "items/PropertyGrid.h"

#include <QtTest>

namespace {

// A grid laid out the way the tree's type changes lay it out for each kind.
void retypeLikeTheTree(PropertyGrid &grid, ItemKind kind)
{
    grid.setField(FieldRow::ItemType, kind == ItemKind::Group ? "1" : kind == ItemKind::Step ? "2" : "3");
    if (kind == ItemKind::Step)
        GridLayouts::applyStepLayout(grid);
    else
        GridLayouts::applyGroupLayout(grid);
}

void load(PropertyGrid &grid, const QString &xml)
{
    // The codes the load hands over aren't needed here; the kind alone picks the layout.
    GridCodec::load(grid, xml, [&grid](ItemKind kind, const GridCodec::ItemCodes &) { retypeLikeTheTree(grid, kind); });
}

// The given fields stand before ItemType and the parameters after it, which matters to the rows
// that test the order of elements.
QString stepXml(const QString &fields, const QString &parameter = QString())
{
    return "<Item>" + fields + "<ItemType>2</ItemType>" + parameter + "</Item>";
}

// The step item as a DOM builds and saves it from the grid, whose cells hold
// only characters XML can carry: what the write must produce byte for byte,
// since stored scripts and the station compare text.
QString domSavedStep(const PropertyGrid &grid)
{
    QDomDocument document;
    QDomElement root = document.createElement("Item");
    document.appendChild(root);
    // Empty text adds no text node, so the element is saved in its short form, such as <Text/>,
    // which is what the write gives too.
    auto add = [&document](QDomElement parent, const QString &name, const QString &text) {
        QDomElement element = document.createElement(name);
        if (!text.isEmpty())
            element.appendChild(document.createTextNode(text));
        parent.appendChild(element);
    };
    // Element names are taken from the grid's label column, so the grid must have the step layout;
    // a group layout leaves some of these labels empty.
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        add(root, grid.cell(PropertyGrid::LabelColumn, row), grid.field(row));
    QDomElement parameter = document.createElement("Parameter");
    root.appendChild(parameter);
    // Slots count from 1, as their element names do: i1, i2 and so on.
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        QDomElement slotElement = document.createElement(QString("i%1").arg(slot));
        parameter.appendChild(slotElement);
        add(slotElement, "Content", grid.slotContent(slot));
        add(slotElement, "Description", grid.slotDescription(slot));
    }
    return ItemWriter::toText(document);
}

} // namespace

// Qt Test calls a _data function once to collect its rows and then runs the test of the same name
// for each row.
class TestGridCodec : public QObject
{
    Q_OBJECT
private slots:
    void writesTemplateGridExactly();
    void writeByKind_data();
    void writeByKind();
    void writeWithEmptyMarkerAndGroup();
    void loadChoosesLayout_data();
    void loadChoosesLayout();
    void loadCells_data();
    void loadCells();
    void loadDoesNotLeakPreviousItem();
    void loadAndWriteNormalise();
    void loadValuesAsTheLoadLaidOut_data();
    void loadValuesAsTheLoadLaidOut();
    void writtenStepTextsAreWhatTheLoadAndWriteGive_data();
    void writtenStepTextsAreWhatTheLoadAndWriteGive();
    void writeCarriesAnyCellText_data();
    void writeCarriesAnyCellText();
    void parseRules_data();
    void parseRules();
    void errors_data();
    void errors();
};

void TestGridCodec::writesTemplateGridExactly()
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    GridLayouts::applyInfStepTemplate(grid, false);
    const GridCodec::WrittenItem item = GridCodec::write(grid);
    // Compared as one string because order and form count too: all 15 fields in row order, empty
    // ones in short form, and "&" escaped while the apostrophes stay as they are.
    QCOMPARE(item.xml,
             "<Item><Text/><Description>read int</Description><ItemType>2</ItemType><Skip>1</Skip>"
             "<ItemSection1>DLL</ItemSection1><ItemSection2>EXECUTE</ItemSection2><ItemCommand>VOXA_INF.dll</ItemCommand>"
             "<FailAction/><FieldName/><FieldNumber/><ErrorCode>err_inf</ErrorCode><RetryTimes>0</RetryTimes>"
             "<RetryDelay>0</RetryDelay><Process/><FieldType/><Parameter>"
             "<i1><Content/><Description>Min</Description></i1>"
             "<i2><Content/><Description>Max</Description></i2>"
             "<i3><Content>11:ReadInteger</Content><Description>P3 Command</Description></i3>"
             "<i4><Content>['&amp;var:file_name']</Content><Description>P4 FileName</Description></i4>"
             "<i5><Content>Section?</Content><Description>P5 Section Name</Description></i5>"
             "<i6><Content>Ind?</Content><Description>P6 Item</Description></i6>"
             "<i7><Content/><Description>P7 value</Description></i7>"
             "<i8><Content>-1</Content><Description>P8 default_V</Description></i8>"
             "<i9><Content/><Description>P9 StrProc</Description></i9>"
             "</Parameter></Item>");
    // The caption is the text for the item's tree node. For a step it is the description.
    QCOMPARE(item.caption, std::optional<QString>("read int"));
    // Writing clears the grid's change marker.
    QVERIFY(!grid.isDirty());
}

void TestGridCodec::writeByKind_data()
{
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<bool>("hasParameter");
    QTest::addColumn<QString>("caption"); // "-" for no caption change
    QTest::newRow("group") << "1" << false << "text";
    QTest::newRow("step") << "2" << true << "description";
    // The code is read as an integer, not compared as text: a leading blank or a plus sign still
    // gives 2, but a blank after the digit makes it no integer at all.
    QTest::newRow("leading blank step") << " 2" << true << "description";
    QTest::newRow("signed step") << "+2" << true << "description";
    QTest::newRow("trailing blank") << "2 " << false << "-";
    // Type 3 takes its caption from the description, as a step does, but is written without
    // parameters.
    QTest::newRow("type 3") << "3" << false << "description";
    // A valid integer that is no known kind when writing: no parameters and no new caption. The
    // load, in contrast, lays such an item out as a group.
    QTest::newRow("twelve") << "12" << false << "-";
    QTest::newRow("text") << "x" << false << "-";
    QTest::newRow("empty") << "" << false << "-";
}

void TestGridCodec::writeByKind()
{
    QFETCH(QString, itemType);
    QFETCH(bool, hasParameter);
    QFETCH(QString, caption);
    PropertyGrid grid;
    grid.setField(FieldRow::Text, "text");
    grid.setField(FieldRow::Description, "description");
    grid.setField(FieldRow::ItemType, itemType);
    // Slot 1 gets a description other than the standard one, to show that the write puts "Min" in
    // its place.
    grid.setSlotDescription(1, "Low");
    const GridCodec::WrittenItem item = GridCodec::write(grid);
    QCOMPARE(item.xml.contains("<Parameter>"), hasParameter);
    // "-" stands for a write that returns no caption, which is different from an empty caption.
    QCOMPARE(item.caption.value_or("-"), caption);
    if (hasParameter)
        QVERIFY(item.xml.contains("<i1><Content/><Description>Min</Description></i1>"));
}

void TestGridCodec::writeWithEmptyMarkerAndGroup()
{
    // A group laid out by the group layout is still stored with all 15 fields.
    PropertyGrid grid;
    // Set first, so the check at the end shows that the write cleared the marker.
    grid.setDirty();
    GridLayouts::applyGroupLayout(grid);
    grid.setField(FieldRow::ItemType, "1");
    const QString xml = GridCodec::write(grid).xml;
    QVERIFY(xml.startsWith("<Item><Text/><Description/><ItemType>1</ItemType><Skip>1</Skip><ItemSection1/>"));
    QVERIFY(xml.endsWith("<FieldType/></Item>"));
    QVERIFY(!grid.isDirty());
    // The write also changes the grid: the group layout had emptied this label, and the write puts
    // it back so that all fields can be stored.
    QCOMPARE(grid.cell(0, 5), "ItemSection1");
}

void TestGridCodec::loadChoosesLayout_data()
{
    QTest::addColumn<QString>("itemType");
    QTest::addColumn<QString>("row5Label");
    QTest::newRow("twelve is a group") << "12" << "";
    QTest::newRow("twenty-one is a group") << "21" << "";
    QTest::newRow("step") << "2" << "ItemSection1";
    QTest::newRow("type 3") << "3" << "";
}

void TestGridCodec::loadChoosesLayout()
{
    QFETCH(QString, itemType);
    QFETCH(QString, row5Label);
    PropertyGrid grid;
    // Starting from the step layout makes an empty label in row 5 proof that the load changed the
    // layout.
    GridLayouts::applyStepLayout(grid);
    // The empty Skip comes after ItemType, so the group layout has already put its "1" there when
    // Skip is read.
    load(grid, "<Item><Text>T</Text><ItemType>" + itemType + "</ItemType><Skip/></Item>");
    QCOMPARE(grid.cell(0, 5), row5Label);
    QCOMPARE(grid.field(FieldRow::ItemType), itemType);
    QCOMPARE(grid.field(FieldRow::Text), "T");
    if (row5Label.isEmpty())
        QCOMPARE(grid.field(FieldRow::Skip), "1"); // an empty Skip keeps the group layout's "1"
}

void TestGridCodec::loadCells_data()
{
    // Column 1 holds a field's value or a slot's description, column 2 a slot's content. Fields
    // take rows 1 to 15 and slot n takes row 16 + n, so i3 is row 19 and i9 is row 25.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slot description and content")
        << stepXml("", "<Parameter><i1/><i2/><i3><Content>c</Content><Description>d</Description></i3></Parameter>") << 2 << 19
        << "c";
    // A lone i9 leaves its row empty, although the name is a valid slot.
    QTest::newRow("only i9 loads nothing")
        << stepXml("", "<Parameter><i9><Content>c</Content></i9></Parameter>") << 2 << 25 << "";
    // Slots may stand in any order here. This row and the next check both slots of the same text.
    QTest::newRow("i3 then i1 loads i1")
        << stepXml("", "<Parameter><i3><Content>c3</Content></i3><i1><Content>c1</Content></i1></Parameter>") << 2 << 17
        << "c1";
    QTest::newRow("i3 then i1 loads i3")
        << stepXml("", "<Parameter><i3><Content>c3</Content></i3><i1><Content>c1</Content></i1></Parameter>") << 2 << 19
        << "c3";
    QTest::newRow("slot without description")
        << stepXml("", "<Parameter><i1><Content>c</Content></i1></Parameter>") << 1 << 17 << "";
    QTest::newRow("ItemText loads into Text") << stepXml("<ItemText>x</ItemText>") << 1 << 1 << "x";
    // Both elements fill row 1, and they are read in document order, so the second one replaces
    // the first.
    QTest::newRow("later element wins") << stepXml("<ItemText>x</ItemText><Text>t</Text>") << 1 << 1 << "t";
    // The nested item has a Text of its own, which must not replace the "g" of the item being
    // loaded.
    QTest::newRow("SubItem loads nothing")
        << "<Item><Text>g</Text><ItemType>1</ItemType><SubItem><Item><Text>s</Text></Item></SubItem></Item>" << 1 << 1
        << "g";
    QTest::newRow("CDATA text") << stepXml("<Process><![CDATA[a<b]]></Process>") << 1 << 14 << "a<b";
    // The load reads Skip only through its field, which skips an element of several nodes.
    QTest::newRow("Skip holding a comment, unknown kind")
        << "<Item><Text>t</Text><ItemType>5</ItemType><Skip>1<!--x--></Skip></Item>" << 1 << 1 << "t";
}

void TestGridCodec::loadCells()
{
    QFETCH(QString, xml);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expected);
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    // Set by hand, so the last check shows that the load doesn't clear the marker.
    grid.setDirty();
    load(grid, xml);
    QCOMPARE(grid.cell(column, row), expected);
    QVERIFY(grid.isDirty()); // the load never touches the marker
}

void TestGridCodec::loadDoesNotLeakPreviousItem()
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    // The first item fills a field and a slot that the second item doesn't mention. If the layout
    // didn't empty them, they would be written into the second item.
    load(grid, stepXml("<FailAction>stop</FailAction>", "<Parameter><i5><Content>s</Content></i5></Parameter>"));
    QCOMPARE(grid.field(FieldRow::FailAction), "stop");
    load(grid, stepXml("<Text>second</Text>"));
    const QString xml = GridCodec::write(grid).xml;
    QVERIFY(xml.contains("<FailAction/>"));
    QVERIFY(xml.contains("<i5><Content/>"));
}

namespace {

// A step as the write gives it, a distinct value in every field and slot.
QString writtenStep(const QString &itemType = "2")
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    // The "<&>" makes sure the text holds escapes. The number keeps the values apart, so two
    // swapped rows can't pass unseen.
    for (int row = FieldRow::Text; row <= PropertyGrid::LastFieldRow; ++row)
        grid.setField(row, QString("f%1 <&>").arg(row));
    for (int slot = 1; slot <= PropertyGrid::SlotCount; ++slot) {
        grid.setSlotContent(slot, QString("C%1").arg(slot));
        grid.setSlotDescription(slot, QString("D%1").arg(slot));
    }
    // Has to follow the loop, which has just put "f3 <&>" into this row.
    grid.setField(FieldRow::ItemType, itemType);
    return GridCodec::write(grid).xml;
}

} // namespace

void TestGridCodec::loadValuesAsTheLoadLaidOut_data()
{
    QTest::addColumn<QString>("xml");
    // The rows below edit this text by exact matches. A match that no longer fits leaves the text
    // unchanged, and the row then repeats the first one without failing, so a change in the
    // written form needs a look here.
    const QString step = writtenStep();
    QTest::newRow("written step") << step;
    QTest::newRow("written step of a signed code") << writtenStep("+2");
    QTest::newRow("written group") << writtenStep("1");
    QTest::newRow("written type 3") << writtenStep("3");
    // The text keeps the exact shape of a written step, but its code asks for the group layout, so
    // the shape alone must not decide.
    QTest::newRow("step's text with a group's code") << QString(step).replace("<ItemType>2<", "<ItemType>12<");
    QTest::newRow("slot missing") << QString(step).replace(QRegularExpression("<i9>.*</i9>"), "");
    QTest::newRow("fields swapped")
        << QString(step).replace("<Text>f1 &lt;&amp;></Text><Description>f2 &lt;&amp;></Description>",
                                 "<Description>f2</Description><Text>f1</Text>");
    // The second Text comes last and wins over the first, so a reader that stops at the parameters
    // would give another value.
    QTest::newRow("element after the parameters") << QString(step).replace("</Parameter>", "</Parameter><Text>t</Text>");
    QTest::newRow("field holding a comment") << QString(step).replace("</Process>", "<!--c--></Process>");
    QTest::newRow("white space between elements") << QString(step).replace("<Parameter>", "\n<Parameter>");
    QTest::newRow("slots out of order")
        << stepXml("", "<Parameter><i3><Content>c3</Content></i3><i1><Content>c1</Content></i1></Parameter>");
}

void TestGridCodec::loadValuesAsTheLoadLaidOut()
{
    QFETCH(QString, xml);
    PropertyGrid laidOut;
    QVERIFY(GridCodec::loadLaidOut(laidOut, xml));
    PropertyGrid values;
    QVERIFY(GridCodec::loadValues(values, xml));
    // Labels aren't compared, only values and contents, because loadValues is asked for the values
    // and not for the layout. The parameter row is a heading and is left out.
    for (int row = FieldRow::Text; row < PropertyGrid::RowCount; ++row) {
        if (row == PropertyGrid::ParameterRow)
            continue;
        for (const int column : {PropertyGrid::ValueColumn, PropertyGrid::ContentColumn})
            QCOMPARE(values.cell(column, row), laidOut.cell(column, row));
    }
}

void TestGridCodec::writtenStepTextsAreWhatTheLoadAndWriteGive_data()
{
    QTest::addColumn<QString>("xml");
    // Tells whether the texts can be taken straight from the item, without a load into a grid.
    QTest::addColumn<bool>("readOff");
    const QString step = writtenStep();
    QTest::newRow("written step") << step << true;
    // Empty cells are saved as short elements without a text node, so this step differs in form
    // from the filled one and must be accepted as well.
    PropertyGrid empty;
    GridLayouts::applyStepLayout(empty);
    empty.setField(FieldRow::ItemType, "2");
    QTest::newRow("written step of empty cells") << GridCodec::write(empty).xml << true;
    // The write leaves ">" as it is, so this is a text the write could have given. The last row
    // has the same text with ">" escaped, which the write would not give, and is refused.
    QTest::newRow("\">\" standing as itself") << QString(step).replace("<Text>f1 &lt;&amp;>", "<Text>a>b") << true;
    // "+2" makes a step as well, but only the plain code is read off; other spellings take the
    // full load.
    QTest::newRow("written step of a signed code") << writtenStep("+2") << false;
    QTest::newRow("written group") << writtenStep("1") << false;
    QTest::newRow("slot missing") << QString(step).replace(QRegularExpression("<i9>.*</i9>"), "") << false;
    // The pattern hits both the opening and the closing tag of the root and leaves <ItemType>
    // alone, so the text stays well formed.
    QTest::newRow("root of another name") << QString(step).replace("Item>", "Step>") << false;
    QTest::newRow("slot holding an element") << QString(step).replace("<Content>C2</Content>", "<Content><b/></Content>")
                                             << false;
    QTest::newRow("text in CDATA") << QString(step).replace("<Content>C2</Content>", "<Content><![CDATA[C2]]></Content>")
                                   << false;
    QTest::newRow("\">\" escaped") << QString(step).replace("<Text>f1 &lt;&amp;>", "<Text>a&gt;b") << false;
}

void TestGridCodec::writtenStepTextsAreWhatTheLoadAndWriteGive()
{
    QFETCH(QString, xml);
    QFETCH(bool, readOff);
    for (const ItemReader::Ampersand ampersand : {ItemReader::Ampersand::Escape, ItemReader::Ampersand::Literal}) {
        const ItemReader item = ItemReader::parse(xml, ampersand);
        // The form is checked first, and the texts are asked for only when it holds.
        const std::optional<GridCodec::WrittenStepTexts> texts =
            item.root().isInWriteForm() ? GridCodec::writtenStepTexts(item.root()) : std::nullopt;
        // The expected answer applies to the normal reading of "&". With the literal reading
        // either answer is fine, but any texts it gives still have to match the load below.
        if (ampersand == ItemReader::Ampersand::Escape)
            QCOMPARE(texts.has_value(), readOff);
        if (!texts)
            continue;
        // As a node's add lays the grid out before the load.
        PropertyGrid grid;
        GridLayouts::applyStepLayout(grid);
        QVERIFY(GridCodec::loadLaidOut(grid, item.root()));
        QCOMPARE(texts->description, grid.field(FieldRow::Description));
        QCOMPARE(texts->itemType, grid.field(FieldRow::ItemType));
        QCOMPARE(texts->skip, grid.field(FieldRow::Skip));
        // Reading the texts off skips both the load and the write, so the item's own text must
        // already be what they would have produced.
        QCOMPARE(GridCodec::write(grid).xml, item.root().toText());
    }
}

void TestGridCodec::loadAndWriteNormalise()
{
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    PropertyGrid source;
    GridLayouts::applyStepLayout(source);
    GridLayouts::applyInfStepTemplate(source, true);
    // Lost on purpose: the write stores "Min" for slot 1, so the stored text is in its final form
    // before the round trip.
    source.setSlotDescription(1, "Low");
    const QString stored = GridCodec::write(source).xml;
    load(grid, stored);
    // A text the write has given once must come back unchanged, or a script would change each time
    // it is opened and saved.
    QCOMPARE(GridCodec::write(grid).xml, stored);

    // Loaded over the step that is still in the grid. What a group has no use for is dropped: the
    // "x" in FailAction, the empty Parameter and the SubItem. Skip keeps its own "2" over the
    // layout's "1".
    load(grid, "<Item><Text>g</Text><Description>d</Description><ItemType>1</ItemType><Skip>2</Skip>"
               "<FailAction>x</FailAction><Parameter/><SubItem/></Item>");
    QCOMPARE(GridCodec::write(grid).xml,
             "<Item><Text>g</Text><Description>d</Description><ItemType>1</ItemType><Skip>2</Skip><ItemSection1/>"
             "<ItemSection2/><ItemCommand/><FailAction/><FieldName/><FieldNumber/><ErrorCode/><RetryTimes/>"
             "<RetryDelay/><Process/><FieldType/></Item>");
}

void TestGridCodec::writeCarriesAnyCellText_data()
{
    // Cells take whatever a pane or a file brings, such as a stray NUL or an
    // end-of-file mark in an INF line; the item must still parse afterwards.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("loaded");
    // One replacement character stands for each character XML can't carry, so the length and the
    // text around it stay the same.
    const QString replaced = QStringLiteral("a\uFFFDb");
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << replaced;
    // The literal is split because b is a hex digit and would become part of the escape.
    QTest::newRow("end-of-file mark") << "a\x1A" "b" << replaced;
    QTest::newRow("vertical tab") << "a\x0B" "b" << replaced;
    QTest::newRow("U+FFFE") << QString("a") + QChar(0xFFFE) + "b" << replaced;
    QTest::newRow("unpaired high surrogate") << QString("a") + QChar(0xD800) + "b" << replaced;
    QTest::newRow("unpaired low surrogate") << QString("a") + QChar(0xDC00) + "b" << replaced;
    // Two units that together make one valid character, so neither is replaced, unlike the lone
    // halves above.
    QTest::newRow("surrogate pair") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b");
    QTest::newRow("tab and markup") << "a\t<&>b" << "a\t<&>b";
    const QString alone(QChar::ReplacementCharacter);
    QTest::newRow("control character") << QString("a") + QChar(0x1) + "b" << replaced;
    QTest::newRow("escape") << QString("a") + QChar(0x1B) + "[0m" << "a" + alone + "[0m";
    QTest::newRow("U+FFFF at the end") << QString("z") + QChar(0xFFFF) << "z" + alone;
    QTest::newRow("U+FFFE alone") << QString(QChar(0xFFFE)) << alone;
    QTest::newRow("tab, line feed, carriage return") << "t\tl\nc\rx" << "t\tl\nc\rx";
    // An XML parser turns a raw carriage return into a line feed, so it only survives when it is
    // written as a character reference.
    QTest::newRow("CR LF") << "a\r\nb\r" << "a\r\nb\r";
    QTest::newRow("quotes and apostrophes") << "say \"x\" 'y'" << "say \"x\" 'y'";
    // XML doesn't allow "]]>" to stand in plain text, so its ">" needs an escape here, though
    // other ones do not. The text "&amp;" has to come back as those five characters, not as "&".
    QTest::newRow("CDATA end and entities") << "]]> ]> > &amp; &#xd;" << "]]> ]> > &amp; &#xd;";
    // The NUL between the brackets becomes a visible character, so the first part holds no "]]>"
    // and needs no escape. The second part ends in a real one after an extra bracket.
    QTest::newRow("CDATA end broken by a replaced character")
        << QString("]") + QChar(0) + "]> ]]]>" << "]" + alone + "]> ]]]>";
    QTest::newRow("high surrogate at the end") << QString("z") + QChar(0xD800) << "z" + alone;
    // Far more than an item's usual room, escapes and replacements throughout.
    const QString block = QString("<&>\r]]>") + QChar(0x1) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each block is 10 units long, so the cell holds 20000 of them, and the output has to grow
    // many times without losing its place.
    QTest::newRow("long text") << block.repeated(2000) << QString(block).replace(QChar(0x1), alone).repeated(2000);
}

void TestGridCodec::writeCarriesAnyCellText()
{
    QFETCH(QString, cell);
    QFETCH(QString, loaded);
    PropertyGrid source;
    GridLayouts::applyStepLayout(source);
    source.setField(FieldRow::ItemType, "2");
    source.setField(FieldRow::Description, cell);
    // The same text goes through a field and through a slot, as each has to escape and replace it.
    source.setSlotContent(7, cell);
    const QString xml = GridCodec::write(source).xml;
    // A copy with the replacements already made, because the DOM helper expects only characters
    // that XML can carry.
    PropertyGrid storable = source;
    storable.setField(FieldRow::Description, loaded);
    storable.setSlotContent(7, loaded);
    // The round trip below would also accept another spelling of the same text; this check fixes
    // the spelling itself.
    QCOMPARE(xml, domSavedStep(storable));
    PropertyGrid grid;
    load(grid, xml);
    QCOMPARE(grid.field(FieldRow::Description), loaded);
    QCOMPARE(grid.slotContent(7), loaded);
}

void TestGridCodec::parseRules_data()
{
    QTest::addColumn<QString>("xml");
    // A mark left at the start of an already decoded text must not count as content before the
    // root.
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "<Item><Text>t</Text></Item>";
    // The text is already a QString, so the encoding it declares no longer applies and must not
    // cause an error.
    QTest::newRow("declared encoding") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Item><Text>t</Text></Item>";
    QTest::newRow("white space between elements") << "<Item>\r\n  <Text>t</Text>\r\n</Item>";
}

void TestGridCodec::parseRules()
{
    QFETCH(QString, xml);
    const ItemReader item = ItemReader::parse(xml);
    const ItemReader::Node root = item.root();
    // The blanks and line ends between elements don't count as children, so each row has one
    // child.
    QCOMPARE(root.childCount(), 1);
    QCOMPARE(root.find(u"Text").text(), "t");
    // Looking for an absent element gives a node with empty text, so callers can read it without a
    // check.
    QCOMPARE(root.find(u"Missing").text(), "");
}

void TestGridCodec::errors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("message");
    // The closing tag that doesn't match stands on the second line, and the message has to say so.
    QTest::newRow("malformed") << "<Item>\n<Text>t</Txet></Item>" << "line 2";
    // ItemType decides the layout, so a code that isn't plain text stops the load.
    QTest::newRow("ItemType holds an element") << "<Item><ItemType><b/></ItemType></Item>" << "ItemType";
    QTest::newRow("field holds an element") << stepXml("<Process><b/></Process>") << "Process";
    // In a slot, text followed by a comment is an error. A field with several nodes is passed over
    // instead, as the Skip row in loadCells_data shows.
    QTest::newRow("slot content holds two nodes")
        << stepXml("", "<Parameter><i1><Content>a<!--c--></Content></i1></Parameter>") << "Content";
}

void TestGridCodec::errors()
{
    QFETCH(QString, xml);
    QFETCH(QString, message);
    PropertyGrid grid;
    GridLayouts::applyStepLayout(grid);
    try {
        load(grid, xml);
        // Reached only when the load accepted the text, which is the failure this test looks for.
        QFAIL("no error");
    } catch (const AppError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// No application object is created, so the grid, the layouts and the codec have to work without
// one.
QTEST_APPLESS_MAIN(TestGridCodec)
#include "tst_gridcodec.moc"
