// A file's bytes as the command line takes INPUT: decoded by its byte-order
// mark (UTF-8, UTF-16 of either order, or the 8-bit fallback, NUL bytes and
// broken sequences included), then converted whole. The first byte chooses
// the options. Only the refusal of text beyond a conversion may fail, before
// anything is written; otherwise the output is the groups' clipboard texts,
// which parse as the paste reads them.
#include "FuzzSupport.h"

#include "base/AppError.h"
#include "base/TextFile.h"
#include "document/BatchConversion.h"
#include "items/ItemReader.h"

#include <QByteArray>
#include <QDomDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    BatchConversion::Options options;
    options.write = data[0] & 1;
    options.krx = data[0] & 2;
    const QString text = TextFile::decode(QByteArrayView(data + 1, qsizetype(size - 1)));
    QByteArray output;
    try {
        BatchConversion::convert(text, options, [&output](QByteArrayView bytes) { output += bytes; });
    } catch (const AppError &error) {
        fuzzCheck(output.isEmpty(), "a refused input writes nothing", error.message());
        return 0;
    }
    fuzzCheck(output.isEmpty() || output.endsWith('\n'), "the output ends a line");
    const QString written = QString::fromUtf8(output);
    fuzzCheck(written.toUtf8() == output, "the output is UTF-8");
    try {
        // As the paste reads clipboard text: every "&" stands for itself. A
        // first section name may run over line breaks, so the groups are
        // read as one text, not line by line.
        ItemReader::parseDom(QLatin1String("<Groups>") + QString(written).replace(u'&', QLatin1String("&amp;"))
                       + QLatin1String("</Groups>"));
    } catch (const AppError &error) {
        fuzzCheck(false, "the groups written parse as the paste reads them", error.message() + u'\n' + written);
    }
    return 0;
}
