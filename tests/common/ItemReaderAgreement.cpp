/*
 * Reads the same item XML with ItemReader's light tree and with the DOM, turns each reading into
 * one text and compares the two. Both trees pass through the same dump() and line(), so a
 * difference in the texts comes from what the trees report and not from how they are printed. A
 * parse that fails gives its error message as the reading, so two failures agree only when their
 * messages match.
 */
#include "ItemReaderAgreement.h"

#include "base/AppError.h"
#include "items/ItemReader.h"
#include "items/ItemWriter.h"

namespace {

// Both trees are walked through the same questions at every node.
template<typename Node, typename Describe>
void dump(const Node &node, int depth, QString &out, Describe describe)
{
    out += QString(depth * 2, QLatin1Char(' ')) + describe(node) + QLatin1Char('\n');
    for (Node child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        dump(child, depth + 1, out, describe);
}

QString line(bool element, QStringView name, const std::optional<QString> &textOnly, bool holdsSubItem,
             const QString &xml)
{
    // A missing text prints as a bare - and an empty one as "", which keeps the two cases apart.
    // One arg() call fills all the places in a single pass, so a "%1" inside the XML is not taken
    // for a place to fill.
    return QStringLiteral("%1 %2 text=%3 subitem=%4 xml=%5")
        .arg(element ? QStringLiteral("element") : QStringLiteral("other"), name,
             textOnly ? QLatin1Char('"') + *textOnly + QLatin1Char('"') : QStringLiteral("-"),
             holdsSubItem ? QStringLiteral("yes") : QStringLiteral("no"), xml);
}

QString lightReading(const QString &xml, ItemReader::Ampersand ampersand)
{
    try {
        const ItemReader tree = ItemReader::parse(xml, ampersand);
        QString out = tree.documentText() + QLatin1Char('\n');
        dump(tree.root(), 0, out, [](const ItemReader::Node &node) {
            return line(node.isElement(), node.name(), node.isElement() ? node.textOnly() : std::nullopt,
                        node.holdsSubItem(), node.toText());
        });
        return out;
    } catch (const AppError &error) {
        return error.message();
    }
}

QString domReading(const QString &xml)
{
    try {
        const QDomDocument document = ItemReader::parseDom(xml);
        QString out = ItemWriter::toText(document) + QLatin1Char('\n');
        dump(QDomNode(document.documentElement()), 0, out, [](const QDomNode &node) {
            std::optional<QString> textOnly;
            // Works out for the DOM what textOnly() gives in the light tree: a childless element
            // has an empty text, a single text or CDATA child gives its value, and anything else
            // gives none. So <a>x</a> yields "x", but <a>x<b/></a> yields nothing.
            if (node.isElement()) {
                const QDomNode first = node.firstChild();
                if (first.isNull())
                    textOnly = QString();
                else if (first.nextSibling().isNull() && (first.isText() || first.isCDATASection()))
                    textOnly = first.nodeValue();
            }
            bool holdsSubItem = false;
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                holdsSubItem = holdsSubItem || (node.isElement() && child.nodeName() == QLatin1String("SubItem"));
            return line(node.isElement(), node.nodeName(), textOnly, holdsSubItem, ItemWriter::toText(node));
        });
        return out;
    } catch (const AppError &error) {
        return error.message();
    }
}

} // namespace

QString itemTreeDisagreement(const QString &xml)
{
    // Read with literal ampersands, the text reads as with each escaped.
    const QString escapedAmpersands = QString(xml).replace(QLatin1Char('&'), QLatin1String("&amp;"));
    // For the literal reading the DOM gets "&lt;" as "&amp;lt;", which it reads back as the four
    // characters "&lt;". The domText references point at the parameter and the local above, which
    // outlive the array.
    const struct
    {
        ItemReader::Ampersand ampersand;
        const QString &domText;
    } readings[] = {{ItemReader::Ampersand::Escape, xml}, {ItemReader::Ampersand::Literal, escapedAmpersands}};
    for (const auto &reading : readings) {
        const QString light = lightReading(xml, reading.ampersand);
        const QString dom = domReading(reading.domText);
        if (light != dom)
            return QStringLiteral("light reading%1:\n%2\nDOM reading:\n%3")
                .arg(reading.ampersand == ItemReader::Ampersand::Literal ? QStringLiteral(" with literal \"&\"")
                                                                       : QString(),
                     light, dom);
    }
    return QString();
}
