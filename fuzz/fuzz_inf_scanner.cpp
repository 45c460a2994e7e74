// Any INF text with any selection start and length through the section
// scanner and a read or write step builder, on the plain script tree. The
// input's last bytes choose the selection and the options, the rest is the
// text. No tree or XML operation may fail, and every item the run stores
// must load again.
#include "FuzzSupport.h"
#include "document/SilentPrompts.h"

#include "base/AppError.h"
#include "inf/CrLfPaneText.h"
#include "inf/InfStepBuilder.h"
#include "items/GridCodec.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

enum Option : uint8_t {
    WriteSteps = 1,
    DecimalComma = 2,
    PellMode = 4,
    FromPane = 8, // the text is a pane's "\n" text, turned into CR LF text the way the window does
};

void checkEveryItemLoads(const ScriptTree &tree)
{
    PropertyGrid grid;
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node)) {
        try {
            GridCodec::load(grid, node->payload.XML_insdie.toString(), [](ItemKind, const GridCodec::ItemCodes &) {});
        } catch (const AppError &error) {
            fuzzCheck(false, "every stored item loads again", error.message() + QLatin1Char('\n') + node->payload.XML_insdie.toString());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t options = input.ConsumeIntegral<uint8_t>();
    qsizetype start = input.ConsumeIntegral<int64_t>();
    qsizetype length = input.ConsumeIntegral<int64_t>();
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    QString text = fuzzText(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    if (options & FromPane) {
        CrLfPaneText pane = toCrLfPaneText(text, start, length);
        text = std::move(pane.text);
        start = pane.selectionStart;
        length = pane.selectionLength;
    }

    SilentPrompts prompts;
    ScriptDocument document(prompts, options & DecimalComma ? u',' : u'.');
    document.setPellMode(options & PellMode);
    TreeHistory::Unrecorded unrecorded(document.tree().history());
    try {
        document.convertInf(text, start, length, options & WriteSteps ? BuildWriteStep : BuildReadStep);
    } catch (const AppError &error) {
        fuzzCheck(false, "a scan raises no error", error.message());
    }
    fuzzCheck(text.isEmpty() || !document.tree().isEmpty(), "a scan of some text adds a group");
    checkEveryItemLoads(document.tree());
    return 0;
}
