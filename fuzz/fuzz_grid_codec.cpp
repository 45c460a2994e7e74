// Item XML as a paste or a stored node may bring it: loaded into the grid by
// the selection-change path (with the tree's retyping and icon refresh), then
// written, and the written item loaded and written again. Whatever the input,
// every stored text reads back exactly, every written item loads without
// error, and one such round settles it: the next round writes it back unchanged.
#include "FuzzSupport.h"

#include "base/AppError.h"
#include "items/PropertyGrid.h"
#include "tree/ScriptEditor.h"
#include "tree/ScriptTree.h"

namespace {

// Loads the node's written item and writes it again; returns the new text.
QString roundTrip(ScriptEditor &editor, TreeNode &node)
{
    const QString written = node.payload.XML_insdie.toString();
    try {
        editor.load();
    } catch (const AppError &error) {
        fuzzCheck(false, "a written item loads again", error.message() + QLatin1Char('\n') + written);
    }
    editor.writeGridToNode();
    return node.payload.XML_insdie.toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ScriptTree tree;
    PropertyGrid grid;
    ScriptEditor editor(tree, grid);
    TreeHistory::Unrecorded unrecorded(tree.history());
    TreeNode *node = tree.append(nullptr, QStringLiteral("item"));
    const QString text = fuzzText(data, size);
    node->payload.XML_insdie = text;
    // Kept against whatever texts came before: it comes back exactly.
    fuzzCheck(node->payload.XML_insdie.toString() == text, "a stored text reads back as stored", text);
    try {
        editor.select(node);
    } catch (const AppError &) {
        // Refused in the error box; the grid keeps what the load had filled.
    }
    editor.writeGridToNode();

    const QString settled = roundTrip(editor, *node);
    const QString again = roundTrip(editor, *node);
    fuzzCheck(again == settled, "a settled item writes back unchanged", settled + QLatin1Char('\n') + again);
    return 0;
}
