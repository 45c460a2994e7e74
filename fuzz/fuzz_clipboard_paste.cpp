// Clipboard text as the station's editor or anything else may leave it,
// pasted twice into a small tree through the paste walk with the tree's real
// outdent. Whatever the input, nothing that was in the tree is lost, every
// node keeps its parent links, and every pasted item parses again.
#include "FuzzSupport.h"
#include "document/SilentPrompts.h"

#include "base/AppError.h"
#include "items/ItemReader.h"

#include <QDomDocument>

namespace {

void checkLinks(const ScriptTree &tree)
{
    int walked = 0;
    for (TreeNode *node = tree.isEmpty() ? nullptr : tree.topLevel(0); node; node = tree.next(node)) {
        ++walked;
        for (int row = 0; row < node->childCount(); ++row) {
            fuzzCheck(node->child(row)->parent() == node && node->child(row)->row() == row,
                      "children link back to their parent");
        }
        if (!node->payload.XML_insdie.isEmpty()) {
            try {
                ItemReader::parseDom(node->payload.XML_insdie.toString());
            } catch (const AppError &) {
                // Only a node whose load failed keeps its pasted text unnormalised.
                fuzzCheck(node->caption.startsWith(QLatin1String("Node_")), "a written item parses",
                          node->payload.XML_insdie.toString());
            }
        }
    }
    fuzzCheck(walked == tree.count(), "every node is reached once");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompts prompts;
    ScriptDocument document(prompts);
    ScriptTree &tree = document.tree();
    ScriptEditor &editor = document.editor();
    TreeHistory::Unrecorded unrecorded(tree.history());

    editor.addGroup();
    TreeNode *group = tree.selected();
    editor.addChildNode();
    TreeNode *step = tree.selected();
    const QString text = fuzzText(data, size);
    for (int round = 0; round < 2; ++round) {
        try {
            document.paste(text);
        } catch (const AppError &) {
            // Shown in the error box; what was inserted stays.
        }
        checkLinks(tree);
        fuzzCheck(step->isInSubtreeOf(group) && group->parent() == nullptr && tree.topLevel(0) == group,
                  "nodes that were in the tree stay where they were");
    }
    return 0;
}
