#include "items/ItemText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

// A text whole, with where its pieces start: at 0, and at every "<" after
// it. Items of one layout have, piece by piece, mostly the same pieces.
struct ItemText::Reference
{
    QByteArray text; // UTF-8, or the raw UTF-16 of a text that UTF-8 cannot carry
    bool utf16 = false;
    std::vector<qsizetype> starts;

    qsizetype end(qsizetype piece) const
    {
        return piece + 1 < qsizetype(starts.size()) ? starts[size_t(piece) + 1] : text.size();
    }
};

namespace {

using Reference = ItemText::Reference;
using Bytes = QVarLengthArray<char, 1024>;

std::shared_ptr<const Reference> makeReference(QByteArray text, bool utf16)
{
    auto reference = std::make_shared<Reference>();
    reference->starts.push_back(0);
    if (!utf16) {
        for (qsizetype at = 1; at < text.size(); ++at) {
            if (text[at] == '<')
                reference->starts.push_back(at);
        }
    }
    reference->text = std::move(text);
    reference->utf16 = utf16;
    return reference;
}

using References = std::vector<std::shared_ptr<const Reference>>;
constexpr size_t MostReferences = 8;

// The latest references any thread made, and how many it made.
struct SharedReferences
{
    std::mutex lock;
    References pool;
    std::atomic<quint64> changes{0};
};
SharedReferences &sharedReferences()
{
    static SharedReferences shared;
    return shared;
}

// The references in use, the latest first: a conversion writes items of two
// or three layouts over and over, and a node's first text may be a passing
// one. Each thread keeps its own order of them, so threads writing items at
// once take the lock only for a new reference, and each takes up the
// references the others made since it last looked.
thread_local References threadReferences;
thread_local quint64 threadChangesSeen = 0;

References &references()
{
    SharedReferences &shared = sharedReferences();
    if (shared.changes.load(std::memory_order_acquire) != threadChangesSeen) {
        const std::lock_guard<std::mutex> locked(shared.lock);
        threadReferences = shared.pool;
        threadChangesSeen = shared.changes;
    }
    return threadReferences;
}

// The new reference first, then the thread's in the order it used them, then
// any another thread made meanwhile.
void addReference(std::shared_ptr<const Reference> reference)
{
    SharedReferences &shared = sharedReferences();
    const std::lock_guard<std::mutex> locked(shared.lock);
    References pool{std::move(reference)};
    for (const References *from : {&threadReferences, &shared.pool}) {
        for (const auto &known : *from) {
            if (pool.size() < MostReferences && std::find(pool.begin(), pool.end(), known) == pool.end())
                pool.push_back(known);
        }
    }
    shared.pool = pool;
    threadReferences = std::move(pool);
    threadChangesSeen = ++shared.changes;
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

ItemText::ItemText(QStringView xml)
{
    if (xml.isEmpty())
        return;
    // Encoded on the stack: most texts are not kept whole.
    QVarLengthArray<char, 4096> buffer(xml.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArrayView text(buffer.data(), encoder.appendToBuffer(buffer.data(), xml) - buffer.data());
    // A lone surrogate is encoded as U+FFFD, which would not come back.
    if (std::string_view(text.data(), size_t(text.size())).find("\xEF\xBF\xBD") != std::string_view::npos
        && !xml.isValidUtf16()) {
        m_reference = makeReference(
            QByteArray(reinterpret_cast<const char *>(xml.data()), xml.size() * qsizetype(sizeof(QChar))), true);
        return;
    }
    References &pool = references();
    for (auto candidate = pool.begin(); candidate != pool.end(); ++candidate) {
        // A short text would keep a long reference alive for a few bytes of its own.
        if ((*candidate)->text.size() > 2 * text.size())
            continue;
        if (std::optional<QByteArray> delta = deltaAgainst(**candidate, text)) {
            std::rotate(pool.begin(), candidate, candidate + 1);
            m_reference = pool.front();
            m_delta = std::move(*delta);
            return;
        }
    }
    // The text becomes a reference; the next ones of its layout share it.
    m_reference = makeReference(text.toByteArray(), false);
    addReference(m_reference);
}

qsizetype ItemText::ownBytes() const
{
    if (!m_reference)
        return 0;
    return m_delta.isEmpty() ? m_reference->text.size() : m_delta.size();
}

template <class TakeRun>
void ItemText::forEachRun(const TakeRun &take) const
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

qsizetype ItemText::utf8Bound() const
{
    return m_reference->text.size() + m_delta.size();
}

QByteArray ItemText::utf8() const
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

QString ItemText::toString() const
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

QByteArray ItemText::toUtf8() const
{
    if (m_reference && m_reference->utf16)
        return toString().toUtf8();
    return utf8();
}

bool ItemText::operator==(const ItemText &other) const
{
    // Against one reference, one text has one delta.
    if (m_reference == other.m_reference)
        return m_delta == other.m_delta;
    if (!m_reference || !other.m_reference || m_reference->utf16 != other.m_reference->utf16)
        return false;
    return utf8() == other.utf8();
}
