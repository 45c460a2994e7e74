#include "items/ItemText.h"

#include <QHash>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Where the text's pieces start: at 0, and at every "<" after it. Items of
// one layout have as many pieces, piece by piece the same tags.
using Starts = QVarLengthArray<qsizetype, 128>;

Starts pieceStarts(QByteArrayView text)
{
    Starts starts{0};
    const char *const data = text.data();
    for (const char *at = data + 1; at < data + text.size();) {
        const void *found = std::memchr(at, '<', size_t(data + text.size() - at));
        if (!found)
            break;
        at = static_cast<const char *>(found);
        starts.push_back(at - data);
        ++at;
    }
    return starts;
}

struct Reference
{
    QByteArray text;
    std::vector<qsizetype> starts;
};

// The references in use, by number of pieces, the latest first: a
// conversion writes items of two or three layouts over and over, and a
// node's first text may be a passing one of the same number of pieces.
QHash<qsizetype, std::vector<Reference>> &references()
{
    static QHash<qsizetype, std::vector<Reference>> pool;
    return pool;
}
constexpr size_t ReferencesPerCount = 4;
constexpr qsizetype MostCounts = 256;

using Bytes = QVarLengthArray<char, 1024>;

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

template <typename List>
qsizetype pieceEnd(const List &starts, qsizetype piece, qsizetype textSize)
{
    return piece + 1 < qsizetype(starts.size()) ? starts[piece + 1] : textSize;
}

bool samePiece(QByteArrayView text, const Starts &starts, const Reference &reference, qsizetype piece)
{
    const qsizetype begin = starts[piece];
    const qsizetype length = pieceEnd(starts, piece, text.size()) - begin;
    const qsizetype referenceBegin = reference.starts[size_t(piece)];
    return length == pieceEnd(reference.starts, piece, reference.text.size()) - referenceBegin
        && std::memcmp(text.data() + begin, reference.text.constData() + referenceBegin, size_t(length)) == 0;
}

// The delta of text against the reference, as runs of pieces kept and
// bytes replacing as many pieces: empty for the reference's own text, none
// when it would save little.
std::optional<QByteArray> deltaAgainst(const Reference &reference, QByteArrayView text, const Starts &starts)
{
    // Built on the stack, so that the delta kept takes no more than its size.
    Bytes delta;
    qsizetype kept = 0;
    for (qsizetype piece = 0; piece < starts.size();) {
        if (samePiece(text, starts, reference, piece)) {
            ++kept;
            ++piece;
            continue;
        }
        qsizetype replaced = piece + 1;
        while (replaced < starts.size() && !samePiece(text, starts, reference, replaced))
            ++replaced;
        const qsizetype begin = starts[piece];
        const qsizetype length = pieceEnd(starts, replaced - 1, text.size()) - begin;
        appendNumber(delta, kept);
        appendNumber(delta, replaced - piece);
        appendNumber(delta, length);
        delta.append(text.data() + begin, length);
        if (delta.size() > text.size() / 2)
            return std::nullopt;
        kept = 0;
        piece = replaced;
    }
    return QByteArray(delta.constData(), delta.size());
}

} // namespace

ItemText::ItemText(const QString &xml)
{
    if (xml.isEmpty())
        return;
    // Encoded on the stack: most texts are not kept whole.
    QVarLengthArray<char, 4096> buffer(xml.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArrayView text(buffer.data(), encoder.appendToBuffer(buffer.data(), xml) - buffer.data());
    // A lone surrogate is encoded as U+FFFD, which would not come back.
    if (std::string_view(text.data(), size_t(text.size())).find("\xEF\xBF\xBD") != std::string_view::npos
        && !QStringView(xml).isValidUtf16()) {
        m_reference = QByteArray(reinterpret_cast<const char *>(xml.constData()), xml.size() * qsizetype(sizeof(QChar)));
        m_utf16 = true;
        return;
    }
    const Starts starts = pieceStarts(text);
    auto &pool = references();
    if (pool.size() >= MostCounts && !pool.contains(qsizetype(starts.size())))
        pool.clear();
    std::vector<Reference> &candidates = pool[qsizetype(starts.size())];
    for (const Reference &reference : candidates) {
        if (std::optional<QByteArray> delta = deltaAgainst(reference, text, starts)) {
            m_reference = reference.text;
            m_delta = std::move(*delta);
            return;
        }
    }
    // The text becomes a reference of its layout; the next ones share it.
    if (candidates.size() >= ReferencesPerCount)
        candidates.pop_back();
    m_reference = text.toByteArray();
    candidates.insert(candidates.begin(), Reference{m_reference, {starts.begin(), starts.end()}});
}

QByteArray ItemText::utf8() const
{
    if (m_delta.isEmpty())
        return m_reference;
    const Starts starts = pieceStarts(m_reference);
    QByteArray text;
    text.reserve(m_reference.size() + m_delta.size());
    qsizetype piece = 0;
    const auto keep = [&](qsizetype count) {
        if (count == 0)
            return;
        const qsizetype begin = starts[piece];
        piece += count;
        text.append(m_reference.constData() + begin, pieceEnd(starts, piece - 1, m_reference.size()) - begin);
    };
    const char *at = m_delta.constData();
    const char *const end = at + m_delta.size();
    while (at < end) {
        keep(readNumber(at));
        if (at == end)
            break;
        const qsizetype replaced = readNumber(at);
        const qsizetype length = readNumber(at);
        text.append(at, length);
        at += length;
        piece += replaced;
    }
    keep(starts.size() - piece);
    return text;
}

QString ItemText::toString() const
{
    if (m_utf16)
        return QString(reinterpret_cast<const QChar *>(m_reference.constData()), m_reference.size() / qsizetype(sizeof(QChar)));
    return QString::fromUtf8(utf8());
}

bool ItemText::sharesReferenceWith(const ItemText &other) const
{
    return m_reference.isSharedWith(other.m_reference);
}

bool ItemText::operator==(const ItemText &other) const
{
    if (m_utf16 != other.m_utf16)
        return false;
    if (m_delta == other.m_delta && (sharesReferenceWith(other) || m_reference == other.m_reference))
        return true;
    return utf8() == other.utf8();
}
