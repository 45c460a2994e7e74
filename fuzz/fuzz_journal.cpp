// A journal file as a crash, a full disk or anything else may leave it,
// read and restored into a small tree. Whatever the bytes, the reading ends,
// nothing that was in the tree is lost, and the restore adds only nodes
// that the paste's rules and limits allow.
#include "FuzzSupport.h"
#include "document/SilentPrompts.h"

#include "base/AppError.h"
#include "document/JournalText.h"
#include "items/ItemNesting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SilentPrompts prompts;
    ScriptDocument document(prompts);
    ScriptTree &tree = document.tree();
    TreeHistory::Unrecorded unrecorded(tree.history());
    document.editor().addGroup();
    TreeNode *group = tree.selected();

    const JournalText::Contents journal(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    fuzzCheck(journal.itemCount() >= 0, "items are counted");
    try {
        document.restoreJournal(journal);
    } catch (const AppError &) {
        // Shown in the error box; what was restored stays.
    }
    fuzzCheck(tree.topLevel(0) == group && group->parent() == nullptr, "the tree's first node stays first");
    for (TreeNode *node = tree.topLevel(0); node; node = tree.next(node))
        fuzzCheck(ScriptTree::depthOf(node) <= ItemNesting::DeepestItem, "nodes nest no deeper than items may");
    return 0;
}
