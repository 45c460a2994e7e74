#include "about/ReleaseDownload.h"

#include "about/AboutSettings.h"
#include "about/HttpTransfer.h"
#include "about/Minisign.h"
#include "about/UpdateAddresses.h"

namespace ReleaseDownload {

namespace {

// A signature is a few lines; a release may be large and slow, so only a
// stall ends its transfer.
HttpTransfer::Limits signatureLimits()
{
    const auto timeout = aboutSettings().transferTimeout;
    return {timeout, timeout, 64 << 10};
}

HttpTransfer::Limits releaseLimits()
{
    return {aboutSettings().transferTimeout, std::chrono::milliseconds::zero(), qint64(4) << 30};
}

} // namespace

bool downloadSigned(const QUrl &address, const QString &localPath, const QString &publicKey)
{
    const std::optional<Minisign::PublicKey> key = Minisign::parsePublicKey(publicKey);
    if (!key)
        return false;
    // The signature comes first: without one the release is not worth fetching.
    const std::optional<QByteArray> signatureText
        = HttpTransfer::fetch(UpdateAddresses::signatureUrl(address), signatureLimits());
    if (!signatureText)
        return false;
    const std::optional<Minisign::Signature> signature = Minisign::parseSignature(*signatureText);
    if (!signature)
        return false;
    return HttpTransfer::DownloadToFile(address, localPath, releaseLimits(), [&](const QString &downloaded) {
        return Minisign::verifyFile(*key, *signature, downloaded);
    });
}

} // namespace ReleaseDownload
