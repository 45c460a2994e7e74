#include "items/ReferenceValues.h"

#include "base/AppError.h"
#include "items/GridCodec.h"

#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace {

using Reference = StoredItem::Reference;
using Texts = QVarLengthArray<char16_t, 512>;

QString decoded(QByteArrayView utf8)
{
    // As a stored text decodes: a leading U+FEFF is the text's own.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// Appends the text of the UTF-8 when every reading of an item takes it as it
// stands: not blank, and none of what a reading looks at closely (controls,
// "&", "<", ">", anything from U+D800 on). False, leaving `to` as it was,
// otherwise.
bool appendPlain(QByteArrayView utf8, Texts &to)
{
    const qsizetype at = to.size();
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        to.resize(at + utf8.size());
        std::transform(utf8.begin(), utf8.end(), to.begin() + at, [](char c) { return char16_t(c); });
    } else {
        const QString text = decoded(utf8);
        to.append(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    }
    bool blank = true;
    for (auto c = to.begin() + at; c != to.end(); ++c) {
        if (*c < 0x20 || *c >= 0xd800 || *c == u'&' || *c == u'<' || *c == u'>') {
            to.resize(at);
            return false;
        }
        blank = blank && QChar(*c).isSpace();
    }
    if (blank)
        to.resize(at);
    return !blank;
}

// The length of the start tag a piece opens with, when a plain text follows
// it up to the next piece; 0 otherwise.
qsizetype plainTextTag(QByteArrayView piece)
{
    const qsizetype end = piece.indexOf('>');
    if (end < 2 || piece.front() != '<')
        return 0;
    for (const char c : piece.first(end).sliced(1)) {
        if (QByteArrayView(" \t\r\n/=!?\"'<").contains(c))
            return 0;
    }
    Texts text;
    return appendPlain(piece.sliced(end + 1), text) ? end + 1 : 0;
}

// The grid a click lays out for the reference, with the text of one piece
// (none for -1) replaced; nullopt when that does not load.
std::optional<PropertyGrid> loaded(const Reference &reference, qsizetype replaced, qsizetype tagLength,
                                   const QString &text)
{
    QByteArray xml;
    for (qsizetype index = 0; index < StoredItem::pieceCount(reference); ++index) {
        const QByteArrayView piece = StoredItem::piece(reference, index);
        if (index != replaced) {
            xml += piece;
        } else {
            xml += piece.first(tagLength);
            xml += text.toUtf8();
        }
    }
    PropertyGrid grid;
    try {
        if (!GridCodec::loadLaidOut(grid, decoded(xml)))
            return std::nullopt;
    } catch (const AppError &) {
        return std::nullopt;
    }
    return grid;
}

// The value cells that hold exactly the marker when no other cell differs
// from the reference's grid; nullopt otherwise.
std::optional<quint64> markedCells(const PropertyGrid &grid, const PropertyGrid &reference, const QString &marker)
{
    quint64 marked = 0;
    for (int row = 0; row < PropertyGrid::RowCount; ++row) {
        for (int column = 0; column < PropertyGrid::ColumnCount; ++column) {
            const QString &cell = grid.cell(column, row);
            if (cell == reference.cell(column, row))
                continue;
            if (cell != marker || column == PropertyGrid::LabelColumn || row == 0 || row == PropertyGrid::ParameterRow)
                return std::nullopt;
            marked |= quint64(1) << ReferenceValues::cellNumber(column, row);
        }
    }
    return marked;
}

// The cells a piece's text fills, found by putting markers in its place:
// exactly those cells must take each marker, and no other cell may change.
// The load reads an ItemType text for the code of a kind, which lays the
// grid out anew: a piece's text must not do that whatever code it holds.
std::optional<quint64> cellsOf(const Reference &reference, qsizetype piece, qsizetype tagLength,
                               const PropertyGrid &grid)
{
    static const QString Marker = QStringLiteral(u"\u00a7marker");
    static const std::array<QString, 4> Markers = {Marker, Marker + itemTypeCode(ItemKind::Group),
                                                   Marker + itemTypeCode(ItemKind::Step),
                                                   Marker + itemTypeCode(ItemKind::Type3)};
    std::optional<quint64> cells;
    for (const QString &marker : Markers) {
        const std::optional<PropertyGrid> swapped = loaded(reference, piece, tagLength, marker);
        const std::optional<quint64> marked = swapped ? markedCells(*swapped, grid, marker) : std::nullopt;
        if (!marked || (cells && *cells != *marked))
            return std::nullopt;
        cells = marked;
    }
    return cells;
}

} // namespace

ReferenceValues::ReferenceValues(std::shared_ptr<const StoredItem::Reference> reference)
    : m_reference(std::move(reference))
{
    const Reference &own = *m_reference;
    // Each piece takes a few loads of the whole text: an item far larger than
    // the write makes is left to its own load.
    constexpr qsizetype MostPieces = 256;
    constexpr qsizetype MostBytes = 1 << 16;
    const qsizetype pieces = StoredItem::pieceCount(own);
    if (pieces > MostPieces)
        return;
    qsizetype bytes = 0;
    for (qsizetype index = 0; index < pieces; ++index)
        bytes += StoredItem::piece(own, index).size();
    if (bytes > MostBytes)
        return;
    const std::optional<PropertyGrid> grid = loaded(own, -1, 0, QString());
    if (!grid)
        return;
    m_known = true;
    forEachValue(*grid, [this](int cell, const QString &text) { m_values.push_back({cell, text}); });
    m_pieces.resize(size_t(pieces));
    for (qsizetype index = 0; index < pieces; ++index) {
        const qsizetype tagLength = plainTextTag(StoredItem::piece(own, index));
        if (tagLength == 0)
            continue;
        if (const std::optional<quint64> cells = cellsOf(own, index, tagLength, *grid))
            m_pieces[size_t(index)] = {tagLength, *cells};
    }
}

std::optional<quint64> ReferenceValues::replacedCells(const StoredItem &item,
                                                      const std::function<void(QStringView)> &take) const
{
    if (!m_known || item.reference() != m_reference)
        return std::nullopt;
    Texts texts;
    QVarLengthArray<qsizetype, 16> ends;
    quint64 cells = 0;
    for (const StoredItem::Replacement &replacement : item.replacements()) {
        QByteArrayView rest = replacement.bytes;
        for (qsizetype index = replacement.first; index < replacement.first + replacement.count; ++index) {
            if (index >= qsizetype(m_pieces.size()))
                return std::nullopt;
            const qsizetype next = rest.indexOf('<', 1);
            const QByteArrayView piece = next < 0 ? rest : rest.first(next);
            rest = rest.sliced(piece.size());
            const QByteArrayView own = StoredItem::piece(*m_reference, index);
            if (piece == own)
                continue;
            const Piece &known = m_pieces[size_t(index)];
            if (known.tagLength == 0 || !piece.startsWith(own.first(known.tagLength)))
                return std::nullopt;
            // A text that fills no cell is read all the same; it shows nowhere.
            const qsizetype at = texts.size();
            if (!appendPlain(piece.sliced(known.tagLength), texts))
                return std::nullopt;
            if (known.cells == 0)
                texts.resize(at);
            else
                ends.append(texts.size());
            cells |= known.cells;
        }
        if (!rest.isEmpty())
            return std::nullopt;
    }
    qsizetype begin = 0;
    for (const qsizetype end : ends) {
        take(QStringView(texts.data() + begin, end - begin));
        begin = end;
    }
    return cells;
}
