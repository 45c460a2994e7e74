#include "items/StoredItem.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

// A text whole. One that other texts are kept against knows where its
// pieces start: at 0, and at every "<" after it. Items of one layout have,
// piece by piece, mostly the same pieces.
struct StoredItem::Reference
{
    QByteArray text; // UTF-8, or the raw UTF-16 of a text that UTF-8 cannot carry
    bool utf16 = false;
    std::vector<qsizetype> starts; // empty but in a reference

    qsizetype end(qsizetype piece) const
    {
        return piece + 1 < qsizetype(starts.size()) ? starts[size_t(piece) + 1] : text.size();
    }
};

namespace {

using Reference = StoredItem::Reference;
using Bytes = QVarLengthArray<char, 1024>;

std::shared_ptr<const Reference> whole(QByteArray text, bool utf16)
{
    auto kept = std::make_shared<Reference>();
    kept->text = std::move(text);
    kept->utf16 = utf16;
    return kept;
}

// The size of the text in UTF-8, valid unless it holds a lone surrogate;
// tells whether it holds any surrogate. Branch-free, so that it runs a
// vector at a time.
qsizetype utf8Size(QStringView text, bool &surrogates)
{
    qsizetype size = 0;
    unsigned seen = 0;
    for (const char16_t *at = text.utf16(), *end = at + text.size(); at != end; ++at) {
        const char16_t c = *at;
        const unsigned surrogate = (c & 0xf800) == 0xd800;
        // A pair takes four bytes, two for each half.
        size += 1 + (c >= 0x80) + (c >= 0x800) - surrogate;
        seen |= surrogate;
    }
    surrogates = seen != 0;
    return size;
}

// Writes the text's UTF-8, exactly utf8Size bytes, through a small buffer:
// the encoder asks for room of three bytes a character.
void encodeUtf8(QStringView text, char *to)
{
    constexpr qsizetype Part = 1024;
    char buffer[3 * Part];
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    while (!text.isEmpty()) {
        qsizetype length = qMin(Part, text.size());
        // A pair stays whole.
        if (length < text.size() && text[length - 1].isHighSurrogate())
            --length;
        const char *end = encoder.appendToBuffer(buffer, text.first(length));
        to = std::copy(static_cast<const char *>(buffer), end, to);
        text = text.sliced(length);
    }
}

void appendNumber(Bytes &to, qsizetype number)
{
    for (; number >= 0x80; number >>= 7)
        to.append(char(0x80 | (number & 0x7f)));
    to.append(char(number));
}

qsizetype readNumber(const char *&at)
{
    qsizetype number = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = static_cast<unsigned char>(*at++);
        number |= qsizetype(byte & 0x7f) << shift;
        if (byte < 0x80)
            return number;
    }
}

// True when the text's piece at `at` is the reference's piece.
bool samePiece(QByteArrayView text, qsizetype at, const Reference &reference, qsizetype piece)
{
    const qsizetype begin = reference.starts[size_t(piece)];
    const qsizetype length = reference.end(piece) - begin;
    return at + length <= text.size()
        && std::memcmp(text.data() + at, reference.text.constData() + begin, size_t(length)) == 0
        && (at + length == text.size() || text[at + length] == '<');
}

qsizetype nextPiece(QByteArrayView text, qsizetype at)
{
    const void *found = std::memchr(text.data() + at + 1, '<', size_t(text.size() - at - 1));
    return found ? static_cast<const char *>(found) - text.data() : text.size();
}

// The delta of text against the reference, as runs of pieces kept and bytes
// replacing a number of pieces; empty for the reference's own text, none
// when it would save little. Read piece by piece alongside the reference.
std::optional<QByteArray> deltaAgainst(const Reference &reference, QByteArrayView text)
{
    // Built on the stack, so that the delta kept takes no more than its size.
    Bytes delta;
    const qsizetype pieces = qsizetype(reference.starts.size());
    qsizetype at = 0;
    qsizetype piece = 0;
    qsizetype kept = 0;
    while (piece < pieces || at < text.size()) {
        if (piece < pieces && samePiece(text, at, reference, piece)) {
            at += reference.end(piece) - reference.starts[size_t(piece)];
            ++piece;
            ++kept;
            continue;
        }
        const qsizetype from = at;
        const qsizetype firstReplaced = piece;
        do {
            at = at < text.size() ? nextPiece(text, at) : at;
            ++piece;
        } while (piece < pieces && at < text.size() && !samePiece(text, at, reference, piece));
        // The text ends, or the reference: the rest of the other goes.
        if (at == text.size())
            piece = pieces;
        else if (piece >= pieces)
            at = text.size();
        // Checked before the bytes too, so that a long piece is not copied for nothing.
        if (delta.size() + (at - from) > text.size() / 2)
            return std::nullopt;
        appendNumber(delta, kept);
        appendNumber(delta, qMin(piece, pieces) - firstReplaced);
        appendNumber(delta, at - from);
        delta.append(text.data() + from, at - from);
        if (delta.size() > text.size() / 2)
            return std::nullopt;
        kept = 0;
    }
    return QByteArray(delta.constData(), delta.size());
}

} // namespace

StoredItem::StoredItem(QStringView xml, const std::shared_ptr<const Reference> &reference)
{
    if (xml.isEmpty())
        return;
    // Most texts are short and not kept whole: encoded at once on the stack,
    // in room for three bytes a character. A long one is measured first and
    // encoded straight into the bytes it would be kept in.
    constexpr qsizetype OnStack = 4096;
    char small[OnStack];
    QByteArray large;
    QByteArrayView text;
    bool surrogates = false;
    if (3 * xml.size() <= OnStack) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        text = QByteArrayView(small, encoder.appendToBuffer(small, xml) - small);
        // A lone surrogate is encoded as U+FFFD.
        surrogates = std::string_view(text.data(), size_t(text.size())).find("\xEF\xBF\xBD") != std::string_view::npos;
    } else {
        const qsizetype size = utf8Size(xml, surrogates);
        if (!surrogates || xml.isValidUtf16()) {
            large = QByteArray(size, Qt::Uninitialized);
            encodeUtf8(xml, large.data());
            text = large;
        }
    }
    // UTF-8 cannot carry a lone surrogate: such a text is kept as it is.
    if (surrogates && !xml.isValidUtf16()) {
        m_reference = whole(
            QByteArray(reinterpret_cast<const char *>(xml.data()), xml.size() * qsizetype(sizeof(QChar))), true);
        return;
    }
    // A short text would keep a long reference alive for a few bytes of its own.
    if (reference && reference->text.size() <= 2 * text.size()) {
        if (std::optional<QByteArray> delta = deltaAgainst(*reference, text)) {
            m_reference = reference;
            m_delta = std::move(*delta);
            return;
        }
    }
    m_reference = whole(large.isNull() ? text.toByteArray() : std::move(large), false);
}

std::shared_ptr<const StoredItem::Reference> StoredItem::asReference() const
{
    if (!m_reference || m_reference->utf16 || !m_delta.isEmpty())
        return nullptr;
    if (!m_reference->starts.empty())
        return m_reference;
    auto reference = std::make_shared<Reference>();
    reference->text = m_reference->text;
    reference->starts.push_back(0);
    const QByteArrayView text(reference->text);
    for (qsizetype at = nextPiece(text, 0); at < text.size(); at = nextPiece(text, at))
        reference->starts.push_back(at);
    return reference;
}

qsizetype StoredItem::ownBytes() const
{
    if (!m_reference)
        return 0;
    return m_delta.isEmpty() ? m_reference->text.size() : m_delta.size();
}

template <class TakeRun>
void StoredItem::forEachRun(const TakeRun &take) const
{
    const Reference &reference = *m_reference;
    if (m_delta.isEmpty()) {
        take(QByteArrayView(reference.text));
        return;
    }
    qsizetype piece = 0;
    const auto keep = [&](qsizetype count) {
        if (count == 0)
            return;
        const qsizetype begin = reference.starts[size_t(piece)];
        piece += count;
        take(QByteArrayView(reference.text.constData() + begin, reference.end(piece - 1) - begin));
    };
    const char *at = m_delta.constData();
    const char *const end = at + m_delta.size();
    while (at < end) {
        keep(readNumber(at));
        const qsizetype replaced = readNumber(at);
        const qsizetype length = readNumber(at);
        take(QByteArrayView(at, length));
        at += length;
        piece += replaced;
    }
    keep(qsizetype(reference.starts.size()) - piece);
}

qsizetype StoredItem::lengthBound() const
{
    if (!m_reference)
        return 0;
    // A character takes at least as many bytes in UTF-8 as code units in UTF-16.
    return m_reference->utf16 ? m_reference->text.size() / qsizetype(sizeof(QChar)) : utf8Bound();
}

qsizetype StoredItem::utf8Bound() const
{
    return m_reference->text.size() + m_delta.size();
}

QByteArray StoredItem::utf8() const
{
    if (!m_reference)
        return {};
    if (m_delta.isEmpty())
        return m_reference->text;
    QByteArray text;
    text.reserve(utf8Bound());
    forEachRun([&](QByteArrayView run) { text.append(run); });
    return text;
}

QString StoredItem::toString() const
{
    if (!m_reference)
        return {};
    if (m_reference->utf16) {
        return QString(reinterpret_cast<const QChar *>(m_reference->text.constData()),
                       m_reference->text.size() / qsizetype(sizeof(QChar)));
    }
    // Decoded run by run, as runs start at "<" and so at a character. A
    // leading U+FEFF is the text's own, not a byte order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text(decoder.requiredSpace(utf8Bound()), Qt::Uninitialized);
    QChar *at = text.data();
    forEachRun([&](QByteArrayView run) { at = decoder.appendToBuffer(at, run); });
    text.truncate(at - text.constData());
    return text;
}

QByteArray StoredItem::toUtf8() const
{
    if (m_reference && m_reference->utf16)
        return toString().toUtf8();
    return utf8();
}

bool StoredItem::operator==(const StoredItem &other) const
{
    // Against one reference, one text has one delta.
    if (m_reference == other.m_reference)
        return m_delta == other.m_delta;
    if (!m_reference || !other.m_reference || m_reference->utf16 != other.m_reference->utf16)
        return false;
    return utf8() == other.utf8();
}
