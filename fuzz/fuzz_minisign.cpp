// Any bytes as a downloaded .minisig file and as a configured public key.
#include "FuzzSupport.h"

#include "about/Minisign.h"

// Both parsers get the same input, whether or not the other accepts it. Input that a parser
// rejects passes; a returned value with a part of the wrong length aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto signature = Minisign::parseSignature(bytes)) {
        fuzzCheck(signature->keyId.size() == 8 && signature->signature.size() == 64
                      && signature->globalSignature.size() == 64,
                  "a parsed signature has its parts' sizes");
    }
    // The key is parsed from text, so broken UTF-8 reaches it as replacement characters.
    if (const auto key = Minisign::parsePublicKey(fuzzText(data, size)))
        fuzzCheck(key->keyId.size() == 8 && key->key.size() == 32, "a parsed key has its parts' sizes");
    return 0;
}
