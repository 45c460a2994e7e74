#include "document/TopLevelItems.h"

#include "base/AppError.h"

#include <QXmlStreamReader>

namespace {

// The reader takes the elements as the content of one element of its own.
const QLatin1String OpenWrapper("<items>");
const QLatin1String CloseWrapper("</items>");

// Turns a leading XML declaration into blanks, which keep the lines: the
// declaration may only open a document.
void blankDeclaration(QString &text)
{
    if (!text.startsWith(QLatin1String("<?xml")))
        return;
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (end < 0)
        return;
    for (qsizetype at = 0; at < end + 2; ++at) {
        if (text[at] != u'\n' && text[at] != u'\r')
            text[at] = u' ';
    }
}

AppError errorAt(const QXmlStreamReader &reader, const QString &message)
{
    return AppError(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(message));
}

} // namespace

std::vector<TopLevelItem> splitTopLevelItems(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'&', QLatin1String("&amp;"));
    blankDeclaration(escaped);
    const QString wrapped = OpenWrapper + escaped + CloseWrapper;

    std::vector<TopLevelItem> items;
    QXmlStreamReader reader(wrapped);
    int depth = 0;
    qsizetype elementStart = 0;
    qsizetype linesCounted = 0; // up to the element's start
    qsizetype breaksBefore = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth == 2) {
                // The reader is exact at the end of a tag, and no "<" stands inside one.
                elementStart = wrapped.lastIndexOf(u'<', reader.characterOffset() - 1);
                breaksBefore += QStringView(wrapped).sliced(linesCounted, elementStart - linesCounted).count(u'\n');
                linesCounted = elementStart;
                items.push_back({QString(), breaksBefore + 1});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (--depth == 1) {
                items.back().text = wrapped.sliced(elementStart, reader.characterOffset() - elementStart);
                items.back().text.replace(QLatin1String("&amp;"), QLatin1String("&"));
            }
        } else if (token == QXmlStreamReader::Characters && depth == 1 && !reader.isWhitespace()) {
            throw errorAt(reader, QStringLiteral("text outside an item"));
        }
    }
    if (reader.hasError())
        throw errorAt(reader, reader.errorString());
    return items;
}
