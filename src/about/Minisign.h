#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Detached Ed25519 signatures in the minisign format.
namespace Minisign {

struct PublicKey
{
    QByteArray keyId; // 8 bytes
    QByteArray key;   // 32 bytes
};

struct Signature
{
    bool prehashed = true; // "ED": the signature covers the BLAKE2b-512 hash of the file
    QByteArray keyId;
    QByteArray signature;
    QByteArray trustedComment;
    QByteArray globalSignature; // covers the signature and the trusted comment
};

// A public key: its base64 line, alone or after its untrusted comment line.
std::optional<PublicKey> parsePublicKey(const QString &text);

// The text of a .minisig file.
std::optional<Signature> parseSignature(const QByteArray &text);

// True when the signature was made with the key and its trusted comment is
// the signer's: all that can be checked before the file is at hand.
bool verifyTrustedComment(const PublicKey &key, const Signature &signature);

// True when, beyond that, the signature covers the file's bytes.
bool verifyFile(const PublicKey &key, const Signature &signature, const QString &path);

} // namespace Minisign
