// Any value text through the classifier, with both decimal separators.
// Two things must hold whatever the text: leading blanks change nothing, and
// the separator matters only when the text holds it.
#include "FuzzSupport.h"

#include "inf/ValueClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = fuzzText(data, size);
    const ValueClass withStop = ClassifyValue(value, u'.');
    const ValueClass withComma = ClassifyValue(value, u',');
    fuzzCheck(ClassifyValue(QLatin1String("  ") + value, u'.') == withStop, "leading blanks change nothing", value);
    if (!value.contains(u'.') && !value.contains(u','))
        fuzzCheck(withStop == withComma, "a separator the text lacks changes nothing", value);
    return 0;
}
