// Any text read as item XML both ways: the light reading that the load, the
// copy and the paste use, and the DOM's. They agree on every node, text, XML
// text and error.
#include "FuzzSupport.h"
#include "ItemReaderAgreement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString xml = fuzzText(data, size);
    const QString disagreement = itemTreeDisagreement(xml);
    fuzzCheck(disagreement.isEmpty(), "both readings of item XML agree", disagreement);
    return 0;
}
