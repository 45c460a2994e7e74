/*
 * Parses minisign keys and signatures and checks them with libsodium. The parsers return nothing
 * unless the decoded parts have their exact lengths, which the verify functions rely on when they
 * pass bare pointers to the library. A file is checked in two steps: first the key id and the
 * signature over the trusted comment, then the signature over the file's content or hash.
 */
#include "about/Minisign.h"

#include <QFile>
#include <QList>
#include <sodium.h>

namespace Minisign {

namespace {

constexpr int AlgorithmBytes = 2;
constexpr int KeyIdBytes = 8;
constexpr QByteArrayView UntrustedPrefix = "untrusted comment: ";
constexpr QByteArrayView TrustedPrefix = "trusted comment: ";

// Accepts both line endings. Text that ends in a newline yields an empty last line.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

std::optional<QByteArray> base64(const QByteArray &line, qsizetype size)
{
    // Aborting on errors rejects stray characters, which the decoder would otherwise skip.
    const auto decoded = QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

// Reads crypto_sign_BYTES from the signature and crypto_sign_PUBLICKEYBYTES from the key without
// seeing their sizes, so both must come from the parsers.
bool verifyDetached(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
}

// What the file signature covers: the file's bytes, or their hash.
std::optional<QByteArray> signedMessage(const QString &path, bool prehashed)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (!prehashed)
        return file.readAll();
    crypto_generichash_state state;
    QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash_init(&state, nullptr, 0, size_t(hash.size()));
    // Hashes in pieces of 64 KiB, so a large file need not fit in memory.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        // An empty read before the end means an error; going on could loop forever.
        if (chunk.isEmpty())
            return std::nullopt;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(chunk.constData()),
                                  quint64(chunk.size()));
    }
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()));
    return hash;
}

} // namespace

std::optional<PublicKey> parsePublicKey(const QString &text)
{
    // Trimming removes a final newline, which would otherwise count as another line.
    QList<QByteArray> lines = linesOf(text.trimmed().toUtf8());
    if (lines.size() == 2 && lines.first().startsWith(UntrustedPrefix))
        lines.removeFirst();
    if (lines.size() != 1)
        return std::nullopt;
    // 2 bytes of algorithm, 8 of key id and 32 of key make 42. Empty text decodes to 0 bytes and
    // fails here.
    const auto bytes = base64(lines.first(), AlgorithmBytes + KeyIdBytes + crypto_sign_PUBLICKEYBYTES);
    if (!bytes || !bytes->startsWith("Ed"))
        return std::nullopt;
    return PublicKey{bytes->mid(AlgorithmBytes, KeyIdBytes), bytes->mid(AlgorithmBytes + KeyIdBytes)};
}

std::optional<Signature> parseSignature(const QByteArray &text)
{
    const QList<QByteArray> lines = linesOf(text);
    // Lines after the fourth are ignored, so a final newline does no harm.
    if (lines.size() < 4 || !lines[0].startsWith(UntrustedPrefix) || !lines[2].startsWith(TrustedPrefix))
        return std::nullopt;
    const auto bytes = base64(lines[1], AlgorithmBytes + KeyIdBytes + crypto_sign_BYTES);
    const auto global = base64(lines[3], crypto_sign_BYTES);
    if (!bytes || !global)
        return std::nullopt;
    // The case of the second letter decides: "ED" signs the hash, "Ed" the file's bytes.
    const QByteArray algorithm = bytes->left(AlgorithmBytes);
    if (algorithm != "ED" && algorithm != "Ed")
        return std::nullopt;
    Signature signature;
    signature.prehashed = algorithm == "ED";
    signature.keyId = bytes->mid(AlgorithmBytes, KeyIdBytes);
    signature.signature = bytes->mid(AlgorithmBytes + KeyIdBytes);
    // Kept without its prefix but otherwise unchanged, because the global signature covers exactly
    // this text.
    signature.trustedComment = lines[2].mid(TrustedPrefix.size());
    signature.globalSignature = *global;
    return signature;
}

bool verifyTrustedComment(const PublicKey &key, const Signature &signature)
{
    // sodium_init may be called repeatedly and returns a negative value only on failure. It runs
    // here before any other libsodium call, and verifyFile depends on that by calling this
    // function first.
    return sodium_init() >= 0 && signature.keyId == key.keyId
        && verifyDetached(signature.globalSignature, signature.signature + signature.trustedComment, key.key);
}

bool verifyFile(const PublicKey &key, const Signature &signature, const QString &path)
{
    if (!verifyTrustedComment(key, signature))
        return false;
    // The file is read only after the cheaper check has passed; one that cannot be opened fails
    // verification.
    const std::optional<QByteArray> message = signedMessage(path, signature.prehashed);
    return message && verifyDetached(signature.signature, *message, key.key);
}

} // namespace Minisign
