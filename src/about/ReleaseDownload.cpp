#include "about/ReleaseDownload.h"

#include "about/Minisign.h"
#include "about/ReleaseComment.h"
#include "about/UpdateAddresses.h"

namespace ReleaseDownload {

namespace {

// A signature is a few lines; a release may be large and slow, so only a
// stall or the user ends its transfer.
HttpTransfer::Limits signatureLimits(std::chrono::milliseconds timeout)
{
    return {timeout, timeout, 64 << 10};
}

HttpTransfer::Limits releaseLimits(std::chrono::milliseconds timeout)
{
    return {timeout, std::chrono::milliseconds::zero(), qint64(4) << 30};
}

// The release's signature when it is the key's and names the release: all
// this is known from one small request, before the release is asked for.
std::optional<Minisign::Signature> signatureOf(const Release &release, const Minisign::PublicKey &key,
                                               std::chrono::milliseconds timeout)
{
    const std::optional<QByteArray> text
        = HttpTransfer::fetch(UpdateAddresses::signatureUrl(release.address), signatureLimits(timeout));
    if (!text)
        return std::nullopt;
    std::optional<Minisign::Signature> signature = Minisign::parseSignature(*text);
    if (!signature || !Minisign::verifyTrustedComment(key, *signature)
        || !ReleaseComment::namesRelease(signature->trustedComment, release.fileName, release.version))
        return std::nullopt;
    return signature;
}

} // namespace

HttpTransfer::Outcome downloadSigned(const Release &release, const QString &publicKey,
                                     std::chrono::milliseconds timeout, HttpTransfer::Watcher &watcher)
{
    const std::optional<Minisign::PublicKey> key = Minisign::parsePublicKey(publicKey);
    if (!key)
        return HttpTransfer::Outcome::Failed;
    const std::optional<Minisign::Signature> signature = signatureOf(release, *key, timeout);
    if (!signature)
        return HttpTransfer::Outcome::Failed;
    return HttpTransfer::DownloadToFile(
        release.address, release.localPath, releaseLimits(timeout),
        [&](const QString &downloaded) { return Minisign::verifyFile(*key, *signature, downloaded); }, &watcher);
}

} // namespace ReleaseDownload
